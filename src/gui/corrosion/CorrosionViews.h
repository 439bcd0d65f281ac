#pragma once
// Tabs of the page "Коррозия", each the widgets of its core model: the processing of corrosion
// monitoring results and the CO2 corrosion rate. Each scrolls rather than clips at a large scale.
#include "corrosion/DeWaardPage.h"
#include "corrosion/Gost9514Page.h"

#include <QScrollArea>

namespace zc {

class TGost9514View : public QScrollArea {
    Q_OBJECT
public:
    TGost9514View(TGost9514Page& model, QWidget* parent = nullptr);
};

class TDeWaardView : public QScrollArea {
    Q_OBJECT
public:
    TDeWaardView(TDeWaardPage& model, QWidget* parent = nullptr);
};

} // namespace zc
