#include "calc/CalcMemo.h"

#include "calc/CalcEditing.h"
#include "calc/SynHighZeltaCalc.h"
#include "calc/ZtFindDialog.h"
#include "common/Numbers.h"
#include "widgets/QtText.h"
#include "widgets/ZeltaChemicalPaint.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QTextBlock>
#include <QToolTip>

namespace zc {
namespace {

class TGutter : public QWidget {
public:
    explicit TGutter(TciCalcMemo* memo) : QWidget(memo), memo_(memo) {}
    QSize sizeHint() const override { return {memo_->GutterWidth(), 0}; }

protected:
    void paintEvent(QPaintEvent* event) override { memo_->PaintGutter(event); }

private:
    TciCalcMemo* memo_;
};

} // namespace

QString NormalizePastedQText(const QString& text, char sep) {
    // The rewrite keeps every character but dropped blanks, in order, and turns "," and "." into the
    // separator: the result is rebuilt from the original characters so that none outside the code
    // page is lost.
    const std::string source = FromQsChars(text); // one byte per character of `text`
    const std::string bytes = NormalizePastedText(source, sep);
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    qsizetype j = 0;
    for (const char b : bytes) {
        while (j < text.size()) {
            const char c = source[static_cast<std::size_t>(j)];
            const bool isSep = c == ',' || c == '.';
            if ((isSep && b == sep) || (!isSep && c == b)) break;
            ++j; // a blank the rewrite dropped
        }
        if (j >= text.size()) break;
        const QChar c = text.at(j++);
        out += (c == QLatin1Char(',') || c == QLatin1Char('.')) ? QChar(QLatin1Char(sep)) : c;
    }
    return out;
}

TciCalcMemo::TciCalcMemo(QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName(QStringLiteral("CalcMemo"));
    QFont font(QStringLiteral("Liberation Mono"));
    font.setPointSize(CalcMemoFontSize);
    font.setStyleHint(QFont::Monospace);
    setFont(font);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setMouseTracking(true);
    gutter_ = new TGutter(this);
    findDialog_ = new TZtFindDialog(this);
    connect(this, &QPlainTextEdit::blockCountChanged, this, [this](int) { UpdateGutterWidth(); });
    connect(this, &QPlainTextEdit::updateRequest, this, &TciCalcMemo::UpdateGutter);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &TciCalcMemo::UpdateCurrentLine);
    // A rewritten line may start or end a continuation: the numbers below it change.
    connect(document(), &QTextDocument::contentsChange, gutter_, [this] { gutter_->update(); });
    // A change that is not a key's (a paste, an undo, results written for an input typed in the
    // variable panel) ends the typing step: the next key starts a step of its own.
    connect(document(), &QTextDocument::contentsChange, this, [this] {
        if (!inKeyPress_) lastTyping_ = TTypingKind::None;
    });
    UpdateGutterWidth();
    UpdateCurrentLine();
}

void TciCalcMemo::ShowFindDialog() {
    findDialog_->PlaceBeside(CaretLineOnScreen());
    findDialog_->exec();
}

QRect TciCalcMemo::CaretLineOnScreen() const {
    const QRect caret = cursorRect();
    const QRect line(0, caret.top(), viewport()->width(), caret.height());
    return QRect(viewport()->mapToGlobal(line.topLeft()), line.size());
}

void TciCalcMemo::SetGutterVisible(bool visible) {
    gutterVisible_ = visible;
    gutter_->setVisible(visible);
    UpdateGutterWidth();
}

void TciCalcMemo::SetLineNumbersVisible(bool visible) {
    lineNumbers_ = visible;
    UpdateGutterWidth();
    gutter_->update();
}

void TciCalcMemo::SetHighlightCurrentLine(bool on) {
    highlightLine_ = on;
    UpdateCurrentLine();
}

int TciCalcMemo::GutterWidth() const {
    if (!gutterVisible_) return 0;
    QFont f = font();
    f.setPointSize(CalcMemoGutterFontSize);
    const int digits = std::max(CalcMemoGutterDigits, static_cast<int>(QString::number(blockCount()).size()));
    const int numbers = lineNumbers_ ? QFontMetrics(f).horizontalAdvance(QLatin1Char('9')) * digits : 0;
    return 12 + numbers;
}

void TciCalcMemo::UpdateGutterWidth() {
    setViewportMargins(GutterWidth(), 0, 0, 0);
    const QRect cr = contentsRect();
    gutter_->setGeometry(QRect(cr.left(), cr.top(), GutterWidth(), cr.height()));
}

void TciCalcMemo::UpdateGutter(const QRect& rect, int dy) {
    if (dy)
        gutter_->scroll(0, dy);
    else
        gutter_->update(0, rect.y(), gutter_->width(), rect.height());
    if (rect.contains(viewport()->rect())) UpdateGutterWidth();
}

void TciCalcMemo::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    UpdateGutterWidth();
}

QString TciCalcMemo::GutterText(const QTextBlock& block) const {
    const QTextBlock previous = block.previous();
    const std::string above = previous.isValid() ? FromQsChars(previous.text()) : std::string();
    return Qs(GutterLineNumber(block.blockNumber() + 1, above));
}

void TciCalcMemo::PaintGutter(QPaintEvent* event) {
    QPainter painter(gutter_);
    painter.fillRect(event->rect(), ColorFromBgr(CalcMemoGutterColor));
    if (!lineNumbers_) return;
    QFont f = font();
    f.setPointSize(CalcMemoGutterFontSize);
    painter.setFont(f);
    painter.setPen(ColorFromBgr(CalcMemoGutterFontColor));
    QTextBlock block = firstVisibleBlock();
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    const int lineHeight = QFontMetrics(f).height();
    while (block.isValid() && top <= event->rect().bottom()) {
        const int bottom = top + qRound(blockBoundingRect(block).height());
        if (block.isVisible() && bottom >= event->rect().top()) {
            const QString text = GutterText(block);
            if (!text.isEmpty())
                painter.drawText(0, top, gutter_->width() - 6, lineHeight, Qt::AlignRight | Qt::AlignVCenter,
                                 text);
        }
        block = block.next();
        top = bottom;
    }
}

void TciCalcMemo::UpdateCurrentLine() {
    // The tint is painted under the text (paintEvent), so that the marked variables keep their own
    // background on the caret's line too.
    viewport()->update();
}

void TciCalcMemo::paintEvent(QPaintEvent* event) {
    if (highlightLine_ && !isReadOnly()) {
        const QTextBlock block = textCursor().block();
        QRectF line = blockBoundingGeometry(block).translated(contentOffset());
        line.setLeft(0);
        line.setWidth(viewport()->width());
        if (line.intersects(event->rect())) {
            QPainter painter(viewport());
            painter.fillRect(line, QToolTip::palette().color(QPalette::ToolTipBase));
        }
    }
    QPlainTextEdit::paintEvent(event);
}

TciCalcMemo::TTypingKind TciCalcMemo::TypingKindOf(const QKeyEvent* event) const {
    if (textCursor().hasSelection()) return TTypingKind::None;
    const Qt::KeyboardModifiers mods = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (mods != Qt::NoModifier) return TTypingKind::None;
    if (event->key() == Qt::Key_Backspace) return TTypingKind::Backspace;
    if (event->key() == Qt::Key_Delete) return TTypingKind::Delete;
    const QString text = event->text();
    if (text.size() != 1 || !text.at(0).isPrint()) return TTypingKind::None;
    const QChar c = text.at(0);
    return c.isLetterOrNumber() || c == QLatin1Char('_') ? TTypingKind::WordChar : TTypingKind::OtherChar;
}

void TciCalcMemo::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Find) ||
        (event->key() == Qt::Key_F && (event->modifiers() & Qt::ControlModifier))) {
        ShowFindDialog();
        return;
    }
    // Redo answers Ctrl+Y as well as Ctrl+Shift+Z, whatever the desktop's own binding.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Y && mods == Qt::ControlModifier) ||
        (event->key() == Qt::Key_Z && mods == (Qt::ControlModifier | Qt::ShiftModifier))) {
        redo();
        lastTyping_ = TTypingKind::None;
        return;
    }
    // A keystroke is one edit block, so that the results the page writes back join it: one undo
    // takes back the key and what it calculated. Typing goes on in the same step while it goes on in
    // one place, as in a text editor: a step ends where a new word starts, the caret moved, or the
    // key changed from typing to deleting.
    const TTypingKind kind = TypingKindOf(event);
    QTextCursor block = textCursor();
    // A word character continues a word; a blank or a sign joins the word (or the signs) before it.
    const bool follows =
        kind == lastTyping_ || (kind == TTypingKind::OtherChar && lastTyping_ == TTypingKind::WordChar);
    const bool joins = kind != TTypingKind::None && follows && block.position() == lastTypingEnd_ &&
                       document()->availableUndoSteps() == lastTypingSteps_;
    if (joins)
        block.joinPreviousEditBlock();
    else
        block.beginEditBlock();
    inKeyPress_ = true;
    QPlainTextEdit::keyPressEvent(event);
    block.endEditBlock();
    inKeyPress_ = false;
    lastTyping_ = kind;
    lastTypingEnd_ = textCursor().position();
    lastTypingSteps_ = document()->availableUndoSteps();
}

void TciCalcMemo::dropEvent(QDropEvent* event) {
    // Text dragged in is put as it is: the rewrite (and its change of the clipboard) is the paste's.
    dropping_ = true;
    QPlainTextEdit::dropEvent(event);
    dropping_ = false;
}

void TciCalcMemo::insertFromMimeData(const QMimeData* source) {
    if (dropping_ || !source || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    const QString text = source->text();
    const QString fixed = NormalizePastedQText(text, DecimalSeparator());
    if (fixed == text) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    // The clipboard keeps the rewritten text, as the paste puts it in.
    if (QClipboard* clipboard = QApplication::clipboard()) clipboard->setText(fixed);
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.insertText(fixed);
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}

void TciCalcMemo::mouseMoveEvent(QMouseEvent* event) {
    QPlainTextEdit::mouseMoveEvent(event);
    if (!DescriptionOf) return;
    QTextCursor cursor = cursorForPosition(event->position().toPoint());
    const QString line = cursor.block().text();
    int start = cursor.positionInBlock(), end = start;
    auto wordChar = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
    while (start > 0 && wordChar(line.at(start - 1))) --start;
    while (end < line.size() && wordChar(line.at(end))) ++end;
    if (start == end) return;
    std::string description;
    if (!DescriptionOf(FromQsChars(line.mid(start, end - start)), description)) return;
    const QString hint = Qs(description);
    if (hint == hint_) return;
    hint_ = hint;
    setToolTip(hint);
    if (!hint.isEmpty()) QToolTip::showText(event->globalPosition().toPoint() + QPoint(0, 20), hint, this);
}

} // namespace zc
