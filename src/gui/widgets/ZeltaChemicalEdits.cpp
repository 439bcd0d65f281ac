/*
 * Implements the two page inputs. TChDecEdit is a line edit that rewrites each comma to a period
 * as soon as the text changes, then raises Changed. Its CheckValue parses the text, keeps the last
 * good number and recolours the background through the decimal edit rules. TZeltaChemFEdit is a
 * painted widget around a TChemFEditor: keys and clicks go to the editor, and the editor's
 * container reports changes as Changed. Painting draws the container's layout, scrolled by the
 * editor, with a caret blinking on a timer.
 */
#include "widgets/ZeltaChemicalEdits.h"

#include "widgets/QtText.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFrame>

namespace zc {

// ---- TChDecEdit

TChDecEdit::TChDecEdit(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, &TChDecEdit::OnTextChanged);
}

void TChDecEdit::OnTextChanged(const QString& text) {
    // setText below raises textChanged again. This flag makes that inner call return, so Changed
    // is emitted once, by the outer call.
    if (normalising_) return;
    if (text.contains(QLatin1Char(','))) {
        normalising_ = true;
        const int start = selectionStart();
        const int length = selectedText().size();
        // A caret at the selection's start means a leftward selection, which a negative length
        // restores. Each ',' becomes one '.', so all positions stay valid after setText.
        const bool caretAtStart = start >= 0 && cursorPosition() == start;
        const int caret = cursorPosition();
        QString shown = text;
        shown.replace(QLatin1Char(','), QLatin1Char('.'));
        setText(shown);
        // selectionStart is -1 with no selection; then only the caret is put back.
        if (start < 0)
            setCursorPosition(caret);
        else if (caretAtStart)
            setSelection(start + length, -length);
        else
            setSelection(start, length);
        normalising_ = false;
    }
    emit Changed();
}

QColor TChDecEdit::WindowColor() const {
    return QApplication::palette(this).color(QPalette::Base);
}

QColor TChDecEdit::Color() const {
    return color_.isValid() ? color_ : WindowColor();
}

void TChDecEdit::SetColor(const QColor& color) {
    color_ = color;
    QPalette pal = palette();
    // A disabled edit keeps the button face of disabled controls, whatever its colour.
    pal.setColor(QPalette::Active, QPalette::Base, Color());
    pal.setColor(QPalette::Inactive, QPalette::Base, Color());
    setPalette(pal);
}

bool TChDecEdit::CheckValue() {
    long double v = 0;
    // On failure value_ keeps the last good number.
    const bool ok = DecEditValue(FromQs(text()), v);
    if (ok) value_ = v;
    const std::uint32_t current = BgrFromColor(Color());
    const std::uint32_t window = BgrFromColor(WindowColor());
    const std::uint32_t next = DecEditColorAfterCheck(ok, current, window);
    // Colours are compared as BGR numbers and changed only when the rules pick another one. The
    // window colour is stored as an invalid QColor, so Color() reads it from the palette.
    if (next != current) SetColor(next == window ? QColor() : ColorFromBgr(next));
    return ok;
}

void TChDecEdit::MakeResultField() {
    setReadOnly(true);
    // Click focus only, so Tab skips the result field.
    setFocusPolicy(Qt::ClickFocus);
    SetColor(ColorFromBgr(kDecEditResultColor));
}

// ---- TZeltaChemFEdit

TZeltaChemFEdit::TZeltaChemFEdit(QWidget* parent)
    : QWidget(parent), metrics_(std::make_shared<TQtChemMetrics>(FormulaFont())), editor_(metrics_) {
    // metrics_ is declared before editor_, so it exists when editor_ is built from it in the
    // initialiser list.
    setFont(FormulaFont());
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::IBeamCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(80, 31);
    editor_.Container().OnChange = [this](TChemFContainer&) { emit Changed(); };
    caretTimer_.setInterval(300);
    connect(&caretTimer_, &QTimer::timeout, this, [this] {
        caretVisible_ = !caretVisible_;
        update();
    });
}

TZeltaChemFEdit::~TZeltaChemFEdit() {
    // Cleared first, because the hook's lambda captures `this`.
    editor_.Container().OnChange = nullptr;
}

void TZeltaChemFEdit::SetText(std::string_view text) {
    editor_.SetText(text);
    update();
}

QString TZeltaChemFEdit::QText() const {
    return Qs(Text());
}

void TZeltaChemFEdit::SetQText(const QString& text) {
    SetText(FromQs(text));
}

void TZeltaChemFEdit::SetColor(const QColor& color) {
    color_ = color;
    update();
}

void TZeltaChemFEdit::CaretMoved() {
    caretVisible_ = hasFocus();
    if (caretVisible_) caretTimer_.start();
    update();
}

void TZeltaChemFEdit::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
        editor_.KeyLeft();
        break;
    case Qt::Key_Right:
        editor_.KeyRight();
        break;
    case Qt::Key_Home:
        editor_.KeyHome();
        break;
    case Qt::Key_End:
        editor_.KeyEnd();
        break;
    case Qt::Key_Up:
        editor_.KeyUp();
        break;
    case Qt::Key_Down:
        // Down does nothing, yet it is accepted and the caret's blink restarts.
        break;
    case Qt::Key_Backspace:
        editor_.KeyBackspace();
        break;
    case Qt::Key_Delete:
        editor_.KeyDelete();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        QWidget::keyPressEvent(event); // left to the panel and the window
        return;
    default:
        if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier) ||
            event->text().isEmpty()) {
            QWidget::keyPressEvent(event);
            return;
        }
        for (const QChar ch : event->text()) {
            // Only a conversion that yields exactly one byte is typed; other characters are
            // dropped.
            const std::string byte = FromQs(QString(ch));
            if (byte.size() == 1) editor_.TypeChar(static_cast<unsigned char>(byte[0]));
        }
        break;
    }
    event->accept();
    CaretMoved();
}

void TZeltaChemFEdit::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    // Less 2 for the inset that paintEvent clips to and translates by.
    editor_.ClickAt(event->position().toPoint().x() - 2);
    CaretMoved();
}

void TZeltaChemFEdit::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    CaretMoved();
}

void TZeltaChemFEdit::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    caretTimer_.stop();
    caretVisible_ = false;
    update();
}

void TZeltaChemFEdit::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        // New metrics for the new font are handed to the editor, so the layout is measured in that
        // font.
        metrics_ = std::make_shared<TQtChemMetrics>(font());
        editor_.SetMetrics(metrics_);
        update();
    }
    QWidget::changeEvent(event);
}

void TZeltaChemFEdit::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // UpdateScroll gives the horizontal scroll for this width, and the layout is drawn shifted
    // left by it.
    const int offset = editor_.UpdateScroll(width());

    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.rect = rect();
    frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, this);
    frame.midLineWidth = 0;
    frame.state |= QStyle::State_Sunken;
    frame.palette.setColor(QPalette::Base, color_);
    painter.fillRect(rect(), frame.palette.color(QPalette::Window));
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &painter, this);

    painter.setClipRect(rect().adjusted(2, 2, -2, -2));
    painter.translate(2 - offset, 2);
    const TChemLayout& layout = editor_.Container().Layout();
    PaintChemLayout(painter, layout, *metrics_,
                    palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    if (hasFocus() && caretVisible_) {
        // The caret inverts what lies under it, so it shows on any colour.
        const TCursorPosInfo& caret = editor_.Caret();
        const TChemLevelBox& box = layout.Levels[caret.Level];
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        // Caret.X is in layout coordinates because the painter is already translated; the bar
        // spans the caret's level from Top to Bottom.
        painter.fillRect(QRect(caret.X, box.Top, 1, box.Bottom - box.Top), Qt::white);
    }
}

} // namespace zc
