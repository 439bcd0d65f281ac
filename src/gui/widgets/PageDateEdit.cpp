/*
 * Provides a line edit for dates with a drop-down calendar popup, and the adapter that binds it to
 * a page component. Each user keystroke sends the text to the binding. A day picked in the
 * calendar is first written into the text and then sent through the Picked signal. The adapter's
 * Show pushes the component's text, read-only flag and validity colour back into the edit.
 */
#include "widgets/PageDateEdit.h"

#include "app/DecEditRules.h"
#include "widgets/PaintedIcons.h"
#include "widgets/QtText.h"
#include "widgets/ZeltaChemicalPaint.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QDate>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QVBoxLayout>

namespace zc {

TPageDateEdit::TPageDateEdit(QWidget* parent) : QLineEdit(parent) {
    // Digits and dots only, at most a whole date.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]{0,10}")), this));
    setPlaceholderText(QRu("ДД.ММ.ГГГГ"));
    // The minimum width fits a date with one spare digit, plus room for the trailing calendar
    // button.
    setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 40);
    QAction* drop = addAction(PaintedIcon(PaintDropArrow), QLineEdit::TrailingPosition);
    drop->setToolTip(QRu("Календарь (Alt+Вниз)"));
    connect(drop, &QAction::triggered, this, &TPageDateEdit::ShowCalendar);

    // As a Qt::Popup window, the calendar closes by itself on a click outside it.
    popup_ = new QWidget(this, Qt::Popup);
    auto* layout = new QVBoxLayout(popup_);
    layout->setContentsMargins(0, 0, 0, 0);
    calendar_ = new QCalendarWidget(popup_);
    calendar_->setObjectName(QStringLiteral("Calendar"));
    calendar_->setFirstDayOfWeek(Qt::Monday);
    layout->addWidget(calendar_);
    connect(calendar_, &QCalendarWidget::activated, this, [this](QDate date) {
        popup_->hide();
        setText(Qs(DateText(date.year(), date.month(), date.day())));
        setFocus();
        emit Picked();
    });
    // A single click picks a day, just as a double click or Enter does.
    connect(calendar_, &QCalendarWidget::clicked, calendar_, &QCalendarWidget::activated);
}

void TPageDateEdit::ShowCalendar() {
    // A read-only edit never opens the calendar, so its text cannot be changed by picking a day.
    if (isReadOnly()) return;
    int year = 0, month = 0, day = 0;
    const QDate date =
        ParseDateText(FromQs(text()), year, month, day) ? QDate(year, month, day) : QDate::currentDate();
    calendar_->setSelectedDate(date);
    popup_->adjustSize();
    // The popup opens just under the edit's lower left corner.
    popup_->move(mapToGlobal(QPoint(0, height())));
    popup_->show();
    calendar_->setFocus();
}

namespace {

class TDateEditAdapter : public TWidgetAdapter {
public:
    bool Accepts(TComponentKind kind) const override { return kind == TComponentKind::DateEdit; }
    void Connect(TPageBinding& binding, const TPageComponent& c, QWidget* w) const override {
        auto* edit = static_cast<TPageDateEdit*>(w);
        const std::string name = c.Name;
        // textEdited fires only for the user's typing, not for setText, so the page text written
        // by Show does not echo back to the model.
        QObject::connect(edit, &QLineEdit::textEdited, &binding,
                         [&binding, name](const QString& t) { binding.UserEdit(name, FromQs(t)); });
        // setText in the calendar handler raises no textEdited, so the picked date reaches the
        // model only through this connection.
        QObject::connect(edit, &TPageDateEdit::Picked, &binding,
                         [&binding, edit, name] { binding.UserEdit(name, FromQs(edit->text())); });
        // Alt+Down opens the calendar, as a date picker's drop-down does.
        auto* open = new QAction(edit);
        open->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Down));
        open->setShortcutContext(Qt::WidgetShortcut);
        edit->addAction(open);
        QObject::connect(open, &QAction::triggered, edit, &TPageDateEdit::ShowCalendar);
    }
    void Show(TPageBinding&, const TPageComponent& c, QWidget* w) const override {
        auto* edit = static_cast<TPageDateEdit*>(w);
        // setText moves the cursor to the end, so it is called only when the text really differs.
        if (edit->text() != Qs(c.Text)) edit->setText(Qs(c.Text));
        edit->setReadOnly(c.ReadOnly);
        // A date the page could not read is marked as a decimal edit's bad number is.
        QPalette p = edit->palette();
        // A valid date gets this widget's normal base colour back from the application palette,
        // which undoes an earlier invalid mark.
        p.setColor(QPalette::Base, c.Invalid ? ColorFromBgr(kDecEditInvalidColor)
                                             : QApplication::palette(edit).color(QPalette::Base));
        edit->setPalette(p);
    }
};

} // namespace

std::unique_ptr<TWidgetAdapter> MakeDateEditAdapter() {
    return std::make_unique<TDateEditAdapter>();
}

} // namespace zc
