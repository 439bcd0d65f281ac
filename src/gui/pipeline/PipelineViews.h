#pragma once
// The tabs of the page "Расчеты для трубопроводов", each the widgets of its core model: heat transfer
// coefficient, water and hydrate dropout, pipe strength and batch pumping. Each scrolls rather than
// clips at a large scale.
#include "pipeline/BatchPumpingPage.h"
#include "pipeline/GasHydratesPage.h"
#include "pipeline/HeatTransferPage.h"
#include "pipeline/PipeStrengthPage.h"

#include <QScrollArea>

namespace zc {

class THeatTransferView : public QScrollArea {
    Q_OBJECT
public:
    THeatTransferView(THeatTransferPage& model, QWidget* parent = nullptr);
};

class TGasHydratesView : public QScrollArea {
    Q_OBJECT
public:
    TGasHydratesView(TGasHydratesPage& model, QWidget* parent = nullptr);
};

class TPipeStrengthView : public QScrollArea {
    Q_OBJECT
public:
    TPipeStrengthView(TPipeStrengthPage& model, QWidget* parent = nullptr);
};

class TBatchPumpingView : public QScrollArea {
    Q_OBJECT
public:
    TBatchPumpingView(TBatchPumpingPage& model, QWidget* parent = nullptr);
};

} // namespace zc
