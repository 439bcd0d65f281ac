#pragma once
// The corrosion tab "Оценка МГР": the section's lengths, the wall and the two dates, the table of
// thickness readings with its load and save buttons, the button that estimates the depth (the page's
// default button) and the nine results. Scrolls rather than clips at a large scale.
#include "corrosion/MaxDepthPage.h"

#include <QScrollArea>

namespace zc {

class TMGRView : public QScrollArea {
    Q_OBJECT
public:
    TMGRView(TMGRFrame& model, QWidget* parent = nullptr);
};

} // namespace zc
