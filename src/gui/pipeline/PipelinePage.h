#pragma once
// The page "Расчеты для трубопроводов": heat transfer coefficient, pipe strength and batch pumping,
// each a tab bound to its core model.
#include "pipeline/BatchPumpingPage.h"
#include "pipeline/HeatTransferPage.h"
#include "pipeline/PipeStrengthPage.h"

#include <QWidget>

class QTabWidget;

namespace zc {

class TPageBinding;

class TPipelinePage : public QWidget {
    Q_OBJECT
public:
    explicit TPipelinePage(QWidget* parent = nullptr);
    ~TPipelinePage() override;

    THeatTransferPage& Heat() { return heat_; }
    TPipeStrengthPage& Strength() { return strength_; }
    TBatchPumpingPage& Batch() { return batch_; }
    QTabWidget* Tabs() const { return tabs_; }

private:
    QWidget* BuildHeat();
    QWidget* BuildStrength();
    QWidget* BuildBatch();

    THeatTransferPage heat_;
    TPipeStrengthPage strength_;
    TBatchPumpingPage batch_;
    QTabWidget* tabs_ = nullptr;
};

} // namespace zc
