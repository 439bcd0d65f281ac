#pragma once
// The tab "Аппроксимация" of the page "Математика": the table of points, the fit and its results, and
// the continuation table, over the page's core model.
#include "math/PolynomPage.h"

#include <QWidget>

namespace zc {

class TPolynomView : public QWidget {
    Q_OBJECT
public:
    TPolynomView(TPolynomPage& model, QWidget* parent = nullptr);
};

} // namespace zc
