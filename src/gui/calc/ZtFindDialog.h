#pragma once
// The formula editor's find dialog "Найти": the text, whole words, match case; "Найти далее" raises
// OnFind and leaves the dialog open for the next match.
#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QCheckBox;
class QPushButton;

namespace zc {

class TZtFindDialog : public QDialog {
    Q_OBJECT
public:
    explicit TZtFindDialog(QWidget* parent = nullptr);

    QString SearchText() const;
    void SetSearchText(const QString& text);
    bool WordsOnly() const;
    bool MatchCase() const;
    // Set when the dialog is shown or the text changes: the next search starts anew.
    bool NewSearch = true;
    std::function<void()> OnFind;

    // A note under the fields ("search went on from the top"); empty clears it.
    void SetStatus(const QString& text);
    QString Status() const;
    // Moves the dialog beside `line` (a line of text in screen coordinates): below it, or above when
    // there is no room below, so that it never covers the line.
    void PlaceBeside(const QRect& line);

    QLineEdit* SearchEdit() const { return edSearchStr_; }
    QPushButton* FindButton() const { return btnFind_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* edSearchStr_;
    QCheckBox* cbWordsOnly_;
    QCheckBox* cbReg_;
    QPushButton* btnFind_;
    QLabel* lbStatus_;
};

} // namespace zc
