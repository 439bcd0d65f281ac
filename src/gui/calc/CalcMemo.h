#pragma once
// The formula editor: line numbers in a gutter (continuation lines unnumbered), the current line
// tinted, word wrap, the paste rewrite of numbers, Ctrl+F for the find dialog, and the description of
// the variable under the mouse as a hint.
#include <QPlainTextEdit>

#include <functional>
#include <string>

namespace zc {

class TZtFindDialog;

class TciCalcMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TciCalcMemo(QWidget* parent = nullptr);

    TZtFindDialog* FindDialog() const { return findDialog_; }
    // Shows the find dialog modally (Ctrl+F).
    void ShowFindDialog();
    // The caret's line across the editor, in screen coordinates.
    QRect CaretLineOnScreen() const;

    void SetGutterVisible(bool visible);
    bool GutterVisible() const { return gutterVisible_; }
    void SetLineNumbersVisible(bool visible);
    bool LineNumbersVisible() const { return lineNumbers_; }
    void SetHighlightCurrentLine(bool on);
    bool HighlightCurrentLine() const { return highlightLine_; }

    // The description of a word (code page 1251), or nothing when the word has no entry.
    std::function<bool(const std::string& word, std::string& description)> DescriptionOf;

    // The gutter's width and painting.
    int GutterWidth() const;
    void PaintGutter(QPaintEvent* event);
    // The gutter's text for a block (its line number or nothing).
    QString GutterText(const QTextBlock& block) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void dropEvent(QDropEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // What a key does to the text, for grouping typing into undo steps.
    enum class TTypingKind { None, WordChar, OtherChar, Backspace, Delete };
    TTypingKind TypingKindOf(const QKeyEvent* event) const;
    void UpdateGutterWidth();
    void UpdateGutter(const QRect& rect, int dy);
    void UpdateCurrentLine();

    QWidget* gutter_;
    TZtFindDialog* findDialog_;
    bool gutterVisible_ = true;
    bool lineNumbers_ = true;
    bool highlightLine_ = true;
    bool dropping_ = false;
    QString hint_;
    TTypingKind lastTyping_ = TTypingKind::None;
    bool inKeyPress_ = false;
    int lastTypingEnd_ = -1;   // the caret after the last key that typed or deleted
    int lastTypingSteps_ = -1; // the undo steps then: any other change since starts a new step
};

// The paste rewrite of a text: "," and "." as `sep`, blanks inside numbers and after names dropped.
QString NormalizePastedQText(const QString& text, char sep);

} // namespace zc
