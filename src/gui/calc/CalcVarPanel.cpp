/*
 * Builds and refreshes the calculator's variable panel: a scroll area whose content widget holds a
 * grid with one row per variable, with the name label in column 0, the value edit in column 1 and
 * the unit edit in column 2. Show makes rows on demand through MakeRow, refills the first ones
 * with Fill and hides the rest, so the widgets are reused between passes. Each row's handlers hold
 * the row's fixed index and check it against count_ at call time, so a hidden row ignores its
 * events. filling_ is set while Show and UpdateValues write text, so those writes never reach
 * OnValueTyped or OnMeasureTyped. TCalcVarLabel turns hover, focus and keys into underlining and
 * the OnEnter and OnClick callbacks.
 */
#include "calc/CalcVarPanel.h"

#include "widgets/QtText.h"
#include "widgets/ZeltaChemicalEdits.h"
#include "widgets/ZeltaChemicalPaint.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace zc {
namespace {

const QColor kPanelColor(223, 223, 223);
const QColor kOutputColor(221, 220, 255);
const QColor kBadInputColor(255, 153, 153);

QFont LabelFont(const QFont& base) {
    QFont f = base;
    f.setPointSize(10);
    return f;
}

} // namespace

// Returns early when the underline is already as asked, so setFont is not called again on every
// enter, leave or focus change.
void TCalcVarLabel::SetUnderline(bool on) {
    if (font().underline() == on) return;
    QFont f = font();
    f.setUnderline(on);
    setFont(f);
}

void TCalcVarLabel::enterEvent(QEnterEvent* event) {
    QLabel::enterEvent(event);
    SetUnderline(true);
    if (OnEnter) OnEnter();
}

// The underline stays while the label has the focus; focusOutEvent does the same for the mouse, so
// the name is underlined whenever either holds.
void TCalcVarLabel::leaveEvent(QEvent* event) {
    QLabel::leaveEvent(event);
    SetUnderline(hasFocus());
}

void TCalcVarLabel::focusInEvent(QFocusEvent* event) {
    QLabel::focusInEvent(event);
    SetUnderline(true);
    if (OnEnter) OnEnter();
}

void TCalcVarLabel::focusOutEvent(QFocusEvent* event) {
    QLabel::focusOutEvent(event);
    SetUnderline(underMouse());
}

// Shift+F10 counts only with Shift alone. OnEnter runs first so the panel knows which variable the
// menu is for; the emitted position is in the label's own coordinates, as the panel's slot maps it
// with mapToGlobal.
void TCalcVarLabel::keyPressEvent(QKeyEvent* event) {
    const bool menu = event->key() == Qt::Key_Menu ||
                      (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
    if (menu) {
        if (OnEnter) OnEnter();
        emit customContextMenuRequested(rect().bottomLeft());
        return;
    }
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (OnClick) OnClick();
        return;
    }
    QLabel::keyPressEvent(event);
}

// A click counts only when the button is released inside the label, so pressing and dragging off
// the name does not mark it.
void TCalcVarLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick)
        OnClick();
}

// The horizontal scroll bar is off and the content is resizable, so rows always fit the viewport's
// width and only scroll vertically.
TCalcVarPanel::TCalcVarPanel(QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("sbVarList"));
    setWidgetResizable(true);
    setFrameShape(QFrame::StyledPanel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    content_ = new QWidget(this);
    content_->setAutoFillBackground(true);
    QPalette pal = content_->palette();
    pal.setColor(QPalette::Window, kPanelColor);
    content_->setPalette(pal);
    auto* outer = new QVBoxLayout(content_);
    outer->setContentsMargins(3, 0, 4, 0);
    grid_ = new QGridLayout;
    grid_->setHorizontalSpacing(4);
    grid_->setVerticalSpacing(1);
    grid_->setColumnStretch(1, 1);
    outer->addLayout(grid_);
    outer->addStretch(1); // rows stay at the top
    setWidget(content_);
}

// `index` is both the grid row and the row's place in rows_; the handlers below hold it by value
// and read rows_[index] when they run, so a reused row always reports the variable it shows now.
TCalcVarPanel::TRow TCalcVarPanel::MakeRow(int index) {
    TRow row;
    // In the tab order a row's name comes first, then its unit edit, then its value edit.
    row.Label = new TCalcVarLabel(content_);
    row.Label->setFont(LabelFont(row.Label->font()));
    row.Label->setCursor(Qt::PointingHandCursor);
    row.Label->setAutoFillBackground(true);
    row.Label->setContextMenuPolicy(Qt::CustomContextMenu);
    row.Label->setFocusPolicy(Qt::TabFocus);
    row.Measure = new QLineEdit(content_);
    row.Measure->setFrame(false);
    row.Measure->setFixedWidth(70);
    QPalette pal = row.Measure->palette();
    pal.setColor(QPalette::Base, kPanelColor);
    row.Measure->setPalette(pal);
    row.Value = new TChDecEdit(content_);
    row.Value->setFrame(false);
    // The unit edit is made before the value edit but placed after it, in column 2; column 1 is
    // the one that stretches.
    grid_->addWidget(row.Label, index, 0);
    grid_->addWidget(row.Value, index, 1);
    grid_->addWidget(row.Measure, index, 2);

    TCalcVarLabel* label = row.Label;
    TChDecEdit* value = row.Value;
    QLineEdit* measure = row.Measure;
    // Passes the label's caption, not the row's variable name.
    label->OnClick = [this, label] {
        if (OnLabelClicked) OnLabelClicked(FromQs(label->text()));
    };
    label->OnEnter = [this, index] {
        if (OnLabelEntered && index < count_) OnLabelEntered(rows_[index].Name);
    };
    // Records the variable before the menu opens, so the menu's actions work on this row's
    // variable.
    connect(label, &QWidget::customContextMenuRequested, this, [this, label, index](const QPoint& pos) {
        if (OnLabelEntered && index < count_) OnLabelEntered(rows_[index].Name);
        if (LabelMenu) LabelMenu->popup(label->mapToGlobal(pos));
    });
    // Nothing is sent while the panel fills the row, for a hidden row, or for an output; the
    // handler's answer picks the edit's mark: an empty QColor when the text was accepted,
    // kBadInputColor when not.
    connect(value, &TChDecEdit::Changed, this, [this, value, index] {
        if (filling_ || index >= count_ || rows_[index].Assigned || !OnValueTyped) return;
        const bool ok = OnValueTyped(rows_[index].Name, FromQs(value->text()));
        value->SetColor(ok ? QColor() : kBadInputColor);
    });
    connect(measure, &QLineEdit::textChanged, this, [this, measure, index] {
        if (!filling_ && index < count_ && OnMeasureTyped)
            OnMeasureTyped(rows_[index].Name, FromQs(measure->text()));
    });
    return row;
}

// With a mark slot above 0 and Syn set, the colours come from that slot's attribute; a missing
// background falls back to the panel grey and a missing foreground to black. Slot 0 or no Syn
// gives the plain colours.
void TCalcVarPanel::PaintLabel(TRow& row, int markSlot) {
    QPalette pal = row.Label->palette();
    if (markSlot > 0 && Syn) {
        const TSynCalcAttribute& a = Syn->MarkAttribute(markSlot);
        pal.setColor(QPalette::Window, a.Background ? ColorFromBgr(*a.Background) : kPanelColor);
        pal.setColor(QPalette::WindowText, a.Foreground ? ColorFromBgr(*a.Foreground) : QColor(Qt::black));
    } else {
        pal.setColor(QPalette::Window, kPanelColor);
        pal.setColor(QPalette::WindowText, Qt::black);
    }
    row.Label->setPalette(pal);
}

// sameVariable must be taken before Name is overwritten; Fill uses it to decide whether typed text
// survives.
void TCalcVarPanel::Fill(TRow& row, const TCalcVarRow& data) {
    const bool sameVariable = row.Name == data.Name;
    row.Name = data.Name;
    // A reused label is underlined only while the mouse is on it or it has the focus.
    if (row.Label->font().underline() && !row.Label->underMouse() && !row.Label->hasFocus()) {
        QFont f = row.Label->font();
        f.setUnderline(false);
        row.Label->setFont(f);
    }
    row.Assigned = data.Assigned;
    const QString caption = Qs(data.Caption);
    // Text is written only when it differs, so an unchanged label or edit keeps its caret and
    // selection.
    if (row.Label->text() != caption) row.Label->setText(caption);
    row.Label->setToolTip(Qs(data.Description));
    PaintLabel(row, data.MarkSlot);
    const QString measure = Qs(data.Measure);
    if (row.Measure->text() != measure) row.Measure->setText(measure);
    row.Value->setReadOnly(data.Assigned);
    // Outputs take the focus only by click, so Tab skips them; inputs take it by Tab and click.
    row.Value->setFocusPolicy(data.Assigned ? Qt::ClickFocus : Qt::StrongFocus);
    // A value the user is typing stays as typed, with its mark (unless the row now shows another
    // variable).
    if (!(row.Value->hasFocus() && !data.Assigned && sameVariable)) {
        const QString value = Qs(data.ValueText);
        if (row.Value->text() != value) {
            row.Value->setText(value);
            row.Value->setCursorPosition(0); // a long value is read from its first digit
        }
        // Outputs get the output colour; inputs lose any bad-input mark here, since this branch
        // runs only when the typed text is not kept.
        row.Value->SetColor(data.Assigned ? kOutputColor : QColor());
    }
    QPalette pal = row.Value->palette();
    // A value that is a string is shown in red, for inputs and outputs alike, even when the typed
    // text is kept.
    pal.setColor(QPalette::Text, data.ValueIsString ? QColor(Qt::red) : QColor(Qt::black));
    row.Value->setPalette(pal);
}

// Example: with 3 rows made and 5 asked for, MakeRow(3) and MakeRow(4) are added, rows 0–4 are
// filled and shown, and nothing is hidden; asking for 2 afterwards hides rows 2–4.
void TCalcVarPanel::Show(const std::vector<TCalcVarRow>& rows) {
    filling_ = true;
    const int n = static_cast<int>(rows.size());
    while (static_cast<int>(rows_.size()) < n) rows_.push_back(MakeRow(static_cast<int>(rows_.size())));
    for (int i = 0; i < n; ++i) {
        Fill(rows_[i], rows[i]);
        rows_[i].Label->show();
        rows_[i].Value->show();
        rows_[i].Measure->show();
    }
    for (int i = n; i < static_cast<int>(rows_.size()); ++i) {
        rows_[i].Label->hide();
        rows_[i].Value->hide();
        rows_[i].Measure->hide();
        // A cleared name makes a row that is shown again count as a new variable in Fill, so its
        // old typed text is replaced.
        rows_[i].Name.clear();
    }
    // count_ changes only after all rows are filled; the row handlers and RowOf look only below
    // it.
    count_ = n;
    filling_ = false;
}

// Only outputs are rewritten; inputs, labels, units and colours stay as they are, so a value being
// typed is not disturbed. Rows beyond either the shown count or the given vector are skipped.
void TCalcVarPanel::UpdateValues(const std::vector<TCalcVarRow>& rows) {
    filling_ = true;
    for (int i = 0; i < count_ && i < static_cast<int>(rows.size()); ++i)
        if (rows[i].Assigned) {
            const QString value = Qs(rows[i].ValueText);
            if (rows_[i].Value->text() != value) {
                rows_[i].Value->setText(value);
                rows_[i].Value->setCursorPosition(0);
            }
        }
    filling_ = false;
}

// Linear search over the shown rows for an exact match of the converted name; the first match
// wins.
int TCalcVarPanel::RowOf(const QString& name) const {
    const std::string n = FromQs(name);
    for (int i = 0; i < count_; ++i)
        if (rows_[i].Name == n) return i;
    return -1;
}

} // namespace zc
