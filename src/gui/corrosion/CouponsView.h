#pragma once
// The corrosion tab "Расчет скорости коррозии по образцам": the coupons' area and exposure dates, the
// table of coupons typed into or loaded, the button "Расчет" (the page's default button) and the
// rates. Scrolls rather than clips at a large scale.
#include "corrosion/CouponsPage.h"

#include <QScrollArea>

namespace zc {

class TCorrViewView : public QScrollArea {
    Q_OBJECT
public:
    TCorrViewView(TCorrViewPage& model, QWidget* parent = nullptr);
};

} // namespace zc
