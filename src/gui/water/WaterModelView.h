#pragma once
// The salts tab "Солевой состав и модель воды": the ions in mg/l and mg-eq/l on the left with their
// sums, the water model with its crystal hydrates on the right, Sulin's ratios as fractions and the
// water type under it, and the report button. It scrolls rather than clips at a large scale.
#include "water/WaterModelPage.h"

#include <QScrollArea>
#include <QString>

#include <functional>

namespace zc {

// Opens a file with the desktop's program for it; false when none could be started.
using TDocumentOpener = std::function<bool(const QString& path)>;

class TWaterModelView : public QScrollArea {
    Q_OBJECT
public:
    TWaterModelView(TWaterModelPage& model, QWidget* parent = nullptr);

    // What opens a saved report: the desktop's program unless one was put in its place (tests, so
    // that no program starts). An empty opener restores the desktop's.
    static void SetDocumentOpener(TDocumentOpener opener);
};

} // namespace zc
