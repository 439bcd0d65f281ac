#pragma once
// The corrosion tab "Пересчеты концентраций агрессивных газов по закону Генри": the direction, P and t,
// the three gases as columns of entries and results, and the side panel of the direction to the gas.
// It scrolls rather than clips at a large scale.
#include "corrosion/HenryPage.h"

#include <QScrollArea>

namespace zc {

class THenryView : public QScrollArea {
    Q_OBJECT
public:
    THenryView(THenryPage& model, QWidget* parent = nullptr);
};

} // namespace zc
