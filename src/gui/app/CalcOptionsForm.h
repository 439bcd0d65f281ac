#pragma once
// The hot-key dialog of the notification-area menu.
#include <QDialog>

class QKeySequenceEdit;
class QLabel;

namespace zc {

class TCalcOptionsForm : public QDialog {
    Q_OBJECT
public:
    // `available`: whether the desktop offers global keys; when not, the dialog says so.
    TCalcOptionsForm(int virtualKey, int shifts, bool available, QWidget* parent = nullptr);
    // The key chosen; false when the field holds nothing a key code can name (the old key then stays).
    bool Key(int& virtualKey, int& shifts) const;
    QKeySequenceEdit* Editor() const { return edit_; }

private:
    QKeySequenceEdit* edit_;
};

} // namespace zc
