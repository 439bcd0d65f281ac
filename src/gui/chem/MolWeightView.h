#pragma once
// The tab "Свойства вещества" of the page "Химия": the molecular weight of a typed formula.
#include "chem/MolWeightPage.h"

#include <QWidget>

namespace zc {

class TMolWeightView : public QWidget {
    Q_OBJECT
public:
    TMolWeightView(TMolWeightPage& model, QWidget* parent = nullptr);
};

} // namespace zc
