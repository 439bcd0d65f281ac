#pragma once
// Enter in an input of a panel moves the focus to the panel's next input, in tab order, wrapping
// around at the end. Inputs that keep Enter for themselves (buttons, multi-line texts, lists) keep it.
#include <QObject>

class QToolButton;
class QWidget;

namespace zc {

// A flat tool button reached by Tab shows no focus of its own: this frames it while it has the focus.
void FrameFocus(QToolButton* button);

class TEnterNavigator : public QObject {
    Q_OBJECT
public:
    // Watches `panel`; the navigator lives as long as the panel.
    static TEnterNavigator* Install(QWidget* panel);
    // The input after `from` among the panel's descendants that take the focus by Tab, or nullptr.
    static QWidget* NextInput(QWidget* panel, QWidget* from);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TEnterNavigator(QWidget* panel);
    QWidget* panel_;
};

} // namespace zc
