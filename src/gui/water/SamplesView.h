#pragma once
// The salts tab "Сравнительный расчет": the tool panel with its load and save buttons over the table of
// samples, whose first four columns (sample, field, pad, well) stay while the rest scroll sideways.
#include "water/SamplesPage.h"

#include <QScrollArea>

namespace zc {

class TSolCsvView : public QScrollArea {
    Q_OBJECT
public:
    TSolCsvView(TSolCsvPage& model, QWidget* parent = nullptr);
};

} // namespace zc
