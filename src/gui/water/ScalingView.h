#pragma once
// The salts tab "Карбонаты по РД 39-0148070-026 ВНИИ-86 и сульфаты по Оддо-Томсону": the conditions of
// the sample, the ions as columns of concentrations and molalities, and the three assessments on tabs of
// their own. It scrolls rather than clips at a large scale.
#include "water/ScalingPage.h"

#include <QScrollArea>

namespace zc {

class TCarbonatiView : public QScrollArea {
    Q_OBJECT
public:
    TCarbonatiView(TCarbonatiPage& model, QWidget* parent = nullptr);
};

} // namespace zc
