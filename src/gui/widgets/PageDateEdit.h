#pragma once
// The date edit of the calculation pages: a date typed as DD.MM.YYYY whatever the locale, and a
// calendar that drops down from the button at its right end. The page model checks the text; the
// edit only keeps out what can never be part of a date.
#include "widgets/PageBinding.h"

#include <QLineEdit>

#include <memory>

class QCalendarWidget;

namespace zc {

class TPageDateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TPageDateEdit(QWidget* parent = nullptr);
    // Opens the calendar at the typed date (today when the text is no date).
    void ShowCalendar();
    QCalendarWidget* Calendar() const { return calendar_; }

signals:
    // A day was picked in the calendar; the text already shows it.
    void Picked();

private:
    QCalendarWidget* calendar_ = nullptr;
    QWidget* popup_ = nullptr;
};

std::unique_ptr<TWidgetAdapter> MakeDateEditAdapter();

} // namespace zc
