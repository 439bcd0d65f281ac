/*
 * Keeps the model's line list (page_.Lines) in step with the editor widget and shows the results
 * of calculation passes. User edits arrive in OnContentsChange, which patches only the affected
 * lines into the model and recalculates that range. The page's own rewrites set writing_, so they
 * are not mirrored back into the model. WriteLines writes a pass's changed lines into the editor
 * with minimal replacements, and ShowPass updates the result, error and variable panel. The file
 * also handles session save and restore, the title name, base and angle changes, line splitting,
 * find next and go to error.
 */
#include "calc/CalculatorPage.h"

#include "calc/CalcEditing.h"
#include "calc/CalcMemo.h"
#include "calc/CalcVarPanel.h"
#include "calc/SynCalcHighlighter.h"
#include "calc/ZtFindDialog.h"
#include "widgets/QtText.h"
#include "widgets/ZeltaDialogs.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTextBlock>
#include <QToolButton>

namespace zc {

QString JoinCalcLines(const std::vector<std::string>& lines) {
    QString text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // A separator goes before every line except the first, so there is no trailing newline; an
        // empty vector and a vector with one empty line both give an empty text.
        if (i) text += QLatin1Char('\n');
        text += Qs(lines[i]);
    }
    return text;
}

// --- the document ---------------------------------------------------------------------------------

QString TCalculatorPage::Text() const {
    return memo_->toPlainText();
}

void TCalculatorPage::SetText(const QString& text) {
    QTextCursor c(memo_->document());
    // Unlike ReplaceDocument, writing_ is not set here, so the replacement is handled as the
    // user's own edit.
    c.select(QTextCursor::Document);
    c.insertText(text);
}

void TCalculatorPage::MirrorAll() {
    page_.Lines.clear();
    for (QTextBlock b = memo_->document()->begin(); b.isValid(); b = b.next())
        page_.Lines.push_back(FromQsChars(b.text()));
}

void TCalculatorPage::OnContentsChange(int position, int removed, int added) {
    Q_UNUSED(removed);
    // The page's own writes into the editor are already in the model.
    if (writing_) return;
    QTextDocument* doc = memo_->document();
    const int newCount = doc->blockCount();
    const int oldCount = static_cast<int>(page_.Lines.size());
    QTextBlock firstBlock = doc->findBlock(position);
    // After a removal at the end of the text, the position can lie past the last block; the last
    // block is used then.
    if (!firstBlock.isValid()) firstBlock = doc->lastBlock();
    QTextBlock lastBlock = doc->findBlock(position + added);
    if (!lastBlock.isValid()) lastBlock = doc->lastBlock();
    int first = firstBlock.blockNumber();
    int last = lastBlock.blockNumber();
    // oldSpan counts the model lines the edited range replaced. Pressing Enter in block 3 of 10
    // gives first 3, last 4 and newCount 11, so 4-3+1-1 = 1 old line is replaced by two fresh
    // ones.
    const int oldSpan = last - first + 1 - (newCount - oldCount);
    // An inconsistent span rebuilds the whole model and recalculates every line.
    if (oldSpan < 1 || first + oldSpan > oldCount) {
        MirrorAll();
        first = 0;
        last = newCount - 1;
    } else {
        std::vector<std::string> fresh;
        for (QTextBlock b = firstBlock; b.isValid(); b = b.next()) {
            fresh.push_back(FromQsChars(b.text()));
            if (b == lastBlock) break;
        }
        // Only formats changed (the highlighter at work): nothing to calculate.
        if (newCount == oldCount && std::equal(fresh.begin(), fresh.end(), page_.Lines.begin() + first))
            return;
        // The replaced model lines are swapped for the fresh ones in place, keeping the model's
        // line count equal to the block count.
        page_.Lines.erase(page_.Lines.begin() + first, page_.Lines.begin() + first + oldSpan);
        page_.Lines.insert(page_.Lines.begin() + first, std::make_move_iterator(fresh.begin()),
                           std::make_move_iterator(fresh.end()));
    }
    Run([&] { return page_.EditorChanged(first, last); });
}

void TCalculatorPage::Run(const std::function<TCalcPass()>& step) {
    // Exceptions from the step or from ShowPass are handled by RunGuarded, and StateChanged is
    // emitted either way.
    RunGuarded([&] { ShowPass(step()); });
    emit StateChanged();
}

std::string TCalculatorPage::SessionBytes() const {
    const QTextCursor caret = memo_->textCursor();
    // The caret is stored as a block number and a column within that block.
    return page_.SessionBytes(caret.blockNumber(), caret.positionInBlock());
}

void TCalculatorPage::RestoreSession(const TCalcSession& session) {
    TCalcPass pass;
    RunGuarded([&] { pass = page_.RestoreSession(session); });
    // The base and angle groups are checked by button id from the restored indices.
    rgCalcEdIzm_->button(page_.BaseIndex)->setChecked(true);
    rgCalcAngle_->button(page_.AngleIndex)->setChecked(true);
    highlighter_->rehighlight();
    ReplaceDocument();
    memo_->document()->clearUndoRedoStacks(); // the restored document is where undo starts
    ShowPass(pass);
    const QTextBlock block = memo_->document()->findBlockByNumber(session.CaretLine);
    if (block.isValid()) {
        QTextCursor caret(block);
        // The column is clamped to length() - 1 because a block's length counts its separator; for
        // line "abc", with length 4, a saved column of 10 becomes 3, the end of the line.
        caret.setPosition(block.position() + std::min(session.CaretColumn, block.length() - 1));
        memo_->setTextCursor(caret);
        memo_->ensureCursorVisible();
    }
    emit StateChanged();
}

QString TCalculatorPage::TitleFileName() const {
    if (page_.FileName.empty()) return {};
    // Only the file name, without its folder, followed by Qt's modified placeholder.
    return QFileInfo(QsFromPath(page_.FileName)).fileName() + QStringLiteral("[*]");
}

void TCalculatorPage::WriteLines(const std::vector<int>& lines) {
    if (lines.empty()) return;
    QTextDocument* doc = memo_->document();
    // Set so that OnContentsChange ignores these writes.
    writing_ = true;
    QTextCursor c(doc);
    // A result written behind the marker belongs to the keystroke that caused it: one undo step.
    c.joinPreviousEditBlock();
    for (const int i : lines) {
        const QTextBlock block = doc->findBlockByNumber(i);
        // Lines outside the editor or the model are skipped.
        if (!block.isValid() || i >= static_cast<int>(page_.Lines.size())) continue;
        const QString old = block.text();
        const QString neu = Qs(page_.Lines[i]);
        if (old == neu) continue;
        // Only the part that differs is replaced, so the caret before it stays where it was.
        qsizetype head = 0;
        while (head < old.size() && head < neu.size() && old[head] == neu[head]) ++head;
        qsizetype tail = 0;
        while (tail < old.size() - head && tail < neu.size() - head &&
               old[old.size() - 1 - tail] == neu[neu.size() - 1 - tail])
            ++tail;
        c.setPosition(block.position() + static_cast<int>(head));
        c.setPosition(block.position() + static_cast<int>(old.size() - tail), QTextCursor::KeepAnchor);
        c.insertText(neu.mid(head, neu.size() - head - tail));
    }
    c.endEditBlock();
    writing_ = false;
    // A change made while the document reports another one is not reported itself: the highlighter
    // would leave the rewritten lines in their old colours.
    for (const int i : lines) highlighter_->rehighlightBlock(doc->findBlockByNumber(i));
}

void TCalculatorPage::ReplaceDocument() {
    writing_ = true;
    QTextCursor c(memo_->document());
    // One edit block, so a single undo reverts the whole replacement.
    c.beginEditBlock();
    c.select(QTextCursor::Document);
    c.insertText(JoinCalcLines(page_.Lines));
    c.endEditBlock();
    writing_ = false;
    QTextCursor start(memo_->document());
    // The caret goes to the start of the new text.
    memo_->setTextCursor(start);
}

void TCalculatorPage::ShowPass(const TCalcPass& pass) {
    // A pass that did not run leaves every field as it was.
    if (!pass.Ran) return;
    WriteLines(pass.ChangedLines);
    const QString result = Qs(pass.ResultText);
    edCalcResult_->setText(result);
    edCalcResult_->setCursorPosition(0);
    edCalcResult_->setToolTip(result);
    edCalcErr_->setText(Qs(pass.ErrorText));
    sbCalcFindError_->setEnabled(!pass.ErrorText.empty());
    const bool panel = page_.PanelVisible();
    if (panel) {
        // A rebuilt row set needs a full Show; otherwise only the values are updated.
        if (pass.RowsRebuilt)
            varPanel_->Show(page_.Rows());
        else
            varPanel_->UpdateValues(page_.Rows());
    }
    // The headers are shown or hidden together with the panel.
    varHeaders_->setVisible(panel);
    varPanel_->setVisible(panel);
}

void TCalculatorPage::BaseOrAngleChanged() {
    page_.BaseIndex = rgCalcEdIzm_->checkedId();
    page_.AngleIndex = rgCalcAngle_->checkedId();
    // The number base is also written into page_.Syn before the rehighlight.
    page_.Syn.NumberBase = static_cast<std::uint8_t>(page_.BaseIndex);
    highlighter_->rehighlight();
    Run([this] { return page_.Recompute(); });
}

// --- editing commands -----------------------------------------------------------------------------

void TCalculatorPage::SplitLine() {
    const QTextCursor caret = memo_->textCursor();
    const int y = caret.blockNumber();
    if (y >= static_cast<int>(page_.Lines.size())) return;
    std::vector<std::string> one{page_.Lines[y]};
    // SplitCalcLine checks on a one-line copy whether the caret column is a place where the line
    // can be split. The model is not changed here; the backslash and newline are typed into the
    // editor as an ordinary edit.
    if (!SplitCalcLine(one, 0, caret.positionInBlock())) return;
    QTextCursor c = caret;
    c.clearSelection();
    c.insertText(QStringLiteral("\\\n"));
    memo_->setTextCursor(c);
    memo_->setFocus();
}

void TCalculatorPage::AutoSplitLine() {
    const QTextCursor caret = memo_->textCursor();
    const int y = caret.blockNumber();
    if (y >= static_cast<int>(page_.Lines.size())) return;
    const std::vector<std::string> pieces = zc::AutoSplitLine(page_.Lines[y]);
    // No pieces means the line is not split. Otherwise the whole block is replaced by the pieces,
    // one per line.
    if (pieces.empty()) return;
    QTextCursor c(caret.block());
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    c.insertText(JoinCalcLines(pieces));
    memo_->setTextCursor(c);
    memo_->setFocus();
}

void TCalculatorPage::FindNext() {
    TZtFindDialog* dialog = memo_->FindDialog();
    QTextCursor caret = memo_->textCursor();
    if (caret.hasSelection()) {
        // The caret moves past the selection, so the match already shown is not found again.
        caret.setPosition(caret.selectionEnd());
        memo_->setTextCursor(caret);
    }
    const std::string what = FromQsChars(dialog->SearchText());
    auto match = FindNextMatch(page_.Lines, caret.blockNumber(), caret.positionInBlock(), what,
                               dialog->WordsOnly(), dialog->MatchCase());
    dialog->NewSearch = false;
    dialog->SetStatus({});
    if (!match) {
        // Past the last match the search goes on from the top, and says so.
        match = FindNextMatch(page_.Lines, 0, 0, what, dialog->WordsOnly(), dialog->MatchCase());
        if (match) dialog->SetStatus(QRu("Достигнут конец документа, поиск продолжен с начала"));
    }
    if (!match) {
        ShowMessageBox(Ru("Ничего не найдено"));
        return;
    }
    const QTextBlock block = memo_->document()->findBlockByNumber(match->Line);
    QTextCursor found(block);
    // The match is selected by its column and length within its block.
    found.setPosition(block.position() + match->Column);
    found.setPosition(block.position() + match->Column + match->Length, QTextCursor::KeepAnchor);
    memo_->setTextCursor(found);
    memo_->ensureCursorVisible();
    // The dialog never hides the match it found.
    if (dialog->isVisible() && dialog->frameGeometry().intersects(memo_->CaretLineOnScreen()))
        dialog->PlaceBeside(memo_->CaretLineOnScreen());
}

void TCalculatorPage::GoToError() {
    // ErrorLine counts from 1; 0 or less goes to the first line, so ErrorLine 3 goes to block 2.
    const QTextBlock block = memo_->document()->findBlockByNumber(std::max(page_.ErrorLine - 1, 0));
    if (!block.isValid()) return;
    memo_->setTextCursor(QTextCursor(block));
    memo_->ensureCursorVisible();
    memo_->setFocus();
}

} // namespace zc
