#pragma once
// Enter on a page with a table and a default button: in the table it edits the current cell; in a
// decimal edit it moves on, as in every decimal edit; anywhere else (a date, a button) it presses the
// page's default button.
#include <QObject>

class QPushButton;
class QTableView;
class QWidget;

namespace zc {

class TDefaultButton : public QObject {
public:
    // Installed after the page's Enter navigation, so it is asked first.
    TDefaultButton(QWidget* panel, QTableView* table, QPushButton* button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* panel_;
    QTableView* table_;
    QPushButton* button_;
};

} // namespace zc
