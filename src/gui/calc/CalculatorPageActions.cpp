/*
 * Carries out the calculator page's button and menu actions: the function list and its info pane,
 * saving and loading formula sets with the recent-files menu, the variable label menu, the options
 * dialog and compact mode. Most actions change the model in page_ first and then bring the widgets
 * up to date from it. Function changes rebuild the list, rehighlight the editor and start a new
 * pass through Run. File loads put the model's lines into the editor with ReplaceDocument before
 * the pass is shown. Compact mode keeps the window's expanded size in the model, and the splitter
 * shares and minimum height in members, so Collapse has to record them before Expand or PageLeft
 * can put them back.
 */
#include "calc/CalculatorPage.h"

#include "calc/CalcEditing.h"
#include "calc/CalcMemo.h"
#include "calc/CalcVarPanel.h"
#include "calc/SaveFuncForm.h"
#include "calc/SynCalcHighlighter.h"
#include "calc/ZCalcOptionsForm.h"
#include "calc/ZtFindDialog.h"
#include "common/Errors.h"
#include "common/MultiLang.h"
#include "widgets/QtText.h"
#include "widgets/ZeltaChemicalPaint.h"
#include "widgets/ZeltaDialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTextEdit>
#include <QTimer>

namespace zc {

// --- functions ------------------------------------------------------------------------------------

void TCalculatorPage::LoadLibrary() {
    // A thrown exception and a damaged library both end up as a single message text in problem.
    TZtLibraryLoad load;
    std::string problem;
    try {
        load = page_.LoadLibrary();
        if (load.Damaged()) problem = load.ReportText(page_.Library.Path());
    } catch (const std::exception& e) {
        problem = ExceptionText(e);
    }
    // The list and the highlighting are refreshed even after a failed load, so they show whatever
    // the engine's function table holds after the attempt.
    RefreshFunctionList();
    highlighter_->rehighlight();
    // Told once the program is up: no window waits for an answer before the program can be ended.
    if (!problem.empty()) ShowMessageBoxLater(problem, this);
}

void TCalculatorPage::RefreshFunctionList() {
    // The selection is remembered by its text, because clearing the list destroys the items.
    const QString selected = lbFuncList_->currentItem() ? lbFuncList_->currentItem()->text() : QString();
    reFuncInfo_->clear();
    {
        // The list's signals stay silent while it is rebuilt; ShowFunctionInfo is called once
        // afterwards instead.
        const QSignalBlocker block(lbFuncList_);
        lbFuncList_->clear();
        for (int i = 0; i < page_.Engine.Functions.Count(); ++i)
            lbFuncList_->addItem(Qs(page_.Engine.Functions.Item(i).Name));
        // If the remembered name is gone, nothing is selected and the info pane stays empty.
        if (!selected.isEmpty()) {
            const QList<QListWidgetItem*> found = lbFuncList_->findItems(selected, Qt::MatchExactly);
            if (!found.isEmpty()) lbFuncList_->setCurrentItem(found.front());
        }
    }
    ShowFunctionInfo();
}

void TCalculatorPage::ShowFunctionInfo() {
    reFuncInfo_->clear();
    QListWidgetItem* item = lbFuncList_->currentItem();
    const TZtFuncInfo* info = item ? page_.Engine.Functions.Find(FromQs(item->text())) : nullptr;
    // Insert works for any listed function, but Edit and Delete only for entries whose Kind is not
    // 0.
    btnFuncInsert_->setEnabled(info != nullptr);
    btnFuncEdit_->setEnabled(info && info->Kind != 0);
    btnFuncDelete_->setEnabled(info && info->Kind != 0);
    if (!info) return;
    QTextCursor c(reFuncInfo_->document());
    // Each run keeps its own colour, weight and italics; a run with LineBreak starts a new
    // paragraph before its text.
    for (const TFuncInfoRun& run : FunctionInfoRuns(*info)) {
        if (run.LineBreak) c.insertBlock();
        QTextCharFormat f;
        f.setForeground(ColorFromBgr(run.Color));
        f.setFontWeight(run.Bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(run.Italic);
        c.insertText(Qs(run.Text), f);
    }
}

void TCalculatorPage::InsertCall() {
    QListWidgetItem* item = lbFuncList_->currentItem();
    const TZtFuncInfo* info = item ? page_.Engine.Functions.Find(FromQs(item->text())) : nullptr;
    if (!info) return;
    // FunctionCallText reports through caretOffset where the caret should land inside the call; an
    // offset of 4 puts the caret 4 characters after the insertion start.
    std::size_t caretOffset = 0;
    const QString call = Qs(FunctionCallText(*info, &caretOffset));
    QTextCursor c = memo_->textCursor();
    // The selection is dropped rather than replaced, so the call goes in at the caret.
    c.clearSelection();
    const int start = c.position();
    c.insertText(call);
    c.setPosition(start + static_cast<int>(caretOffset));
    memo_->setTextCursor(c);
    memo_->setFocus();
}

void TCalculatorPage::EditFunction() {
    QListWidgetItem* item = lbFuncList_->currentItem();
    // If the model refuses the edit, the editor is left as it is; otherwise the model's lines
    // replace the editor text and a full pass runs.
    if (!item || !page_.EditFunction(FromQs(item->text()))) return;
    ReplaceDocument();
    Run([this] { return page_.EditorChanged(); });
}

void TCalculatorPage::DeleteFunction() {
    QListWidgetItem* item = lbFuncList_->currentItem();
    if (!item) return;
    const std::string name = FromQs(item->text());
    const TZtFuncInfo* info = page_.Engine.Functions.Find(name);
    // Entries of Kind 0 cannot be deleted, just as their Delete button is disabled.
    if (!info || info->Kind == 0) return;
    if (MessageDialog(TextByKey("dzcalc130"), TMsgDlgType::Confirmation, {TMsgDlgBtn::Yes, TMsgDlgBtn::No}) !=
        mrYes)
        return;
    // Kind 2 is refused only after the user has confirmed, and with its own message.
    if (info->Kind == 2) {
        ShowMessageBox(TextByKey("dzcalc131"));
        return;
    }
    RunGuarded([&] { page_.DeleteFunction(name); });
    // After a deletion the list, the highlighting and the results are all brought up to date,
    // because formulas may still call the removed name.
    RefreshFunctionList();
    highlighter_->rehighlight();
    Run([this] { return page_.Recompute(); });
}

void TCalculatorPage::SaveAsFunction() {
    // Saving as a function is refused while the last calculation reported an error.
    if (!page_.MultiCalc.ErrorText.empty()) {
        ShowMessageBox(TextByKey("dzcalc128"));
        return;
    }
    TSaveFuncForm dialog(page_, mode_, this);
    if (dialog.exec() != QDialog::Accepted) return;
    RefreshFunctionList();
    const QList<QListWidgetItem*> found =
        lbFuncList_->findItems(dialog.NameEdit()->text(), Qt::MatchFixedString);
    if (!found.isEmpty()) lbFuncList_->setCurrentItem(found.front());
    ShowFunctionInfo();
    highlighter_->rehighlight();
    Run([this] { return page_.Recompute(); });
}

// --- formula sets ---------------------------------------------------------------------------------

void TCalculatorPage::SaveFormulaSet() {
    // The true argument marks a formula set, as opposed to the variable export. An empty path
    // means the user cancelled.
    const QString path = AskSaveFile(QRu("Сохранить..."), true);
    if (path.isEmpty()) return;
    RunGuarded([&] { page_.SaveFormulaSet(PathFromQs(path)); });
    // Emitted after the attempt, so the title picks up whatever file name the model now holds.
    emit StateChanged();
}

void TCalculatorPage::SaveFormulaSetAgain() {
    // A document with no file yet falls back to the "save as" dialog.
    if (page_.FileName.empty()) {
        SaveFormulaSet();
        return;
    }
    RunGuarded([&] { page_.SaveFormulaSet(page_.FileName); });
    emit StateChanged();
}

void TCalculatorPage::LoadFormulaSet() {
    const QString path = AskOpenFile(QRu("Загрузить..."));
    if (!path.isEmpty()) LoadFormulaSetFile(path);
}

void TCalculatorPage::LoadFormulaSetFile(const QString& path) {
    TCalcPass pass;
    std::string error;
    // A failed load is reported as returned text, and thrown exceptions go through RunGuarded;
    // after an error the editor keeps its old text.
    RunGuarded([&] { error = page_.LoadFormulaSet(PathFromQs(path), &pass); });
    if (!error.empty()) {
        ShowMessageBox(error);
        return;
    }
    // ReplaceDocument has to come first, because ShowPass writes the pass's changed lines into the
    // editor by block number.
    ReplaceDocument();
    ShowPass(pass);
    emit StateChanged();
}

void TCalculatorPage::FillRecentMenu() {
    // The menu is rebuilt from scratch each time, with the load entry always first.
    recentMenu_->clear();
    recentMenu_->addAction(QRu("Загрузить...\tCtrl+O"), this, &TCalculatorPage::LoadFormulaSet);
    if (page_.RecentFiles.empty()) return;
    recentMenu_->addSeparator();
    int n = 0;
    for (const std::string& file : page_.RecentFiles) {
        const QString path = QsFromPath(file);
        // "&1" to "&8": each reached by its digit.
        QAction* a = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(++n).arg(path));
        // The path is captured by value, so each action opens its own file.
        connect(a, &QAction::triggered, this, [this, path] { LoadFormulaSetFile(path); });
    }
}

void TCalculatorPage::ExportVariables() {
    // The false argument marks a variable list rather than a formula set.
    const QString path = AskSaveFile(QRu("Сохранить список переменных"), false);
    if (path.isEmpty()) return;
    RunGuarded([&] { page_.ExportVariables(PathFromQs(path)); });
}

// --- the variable label menu ----------------------------------------------------------------------

void TCalculatorPage::EditDescription() {
    // currentVarName_ is empty when no variable label was under the mouse; then there is nothing
    // to edit.
    if (currentVarName_.empty()) return;
    QString text = Qs(page_.Description(currentVarName_));
    // InputBox edits text in place and returns false when cancelled.
    if (!InputBox(this, QRu("Описание переменной"), QRu("Описание"), text)) return;
    page_.SetDescription(currentVarName_, FromQs(text));
    // The panel is rebuilt so that the new description shows.
    varPanel_->Show(page_.Rows());
    emit StateChanged();
}

void TCalculatorPage::CopyVariableName() {
    if (QClipboard* clipboard = QApplication::clipboard()) clipboard->setText(Qs(currentVarName_));
}

void TCalculatorPage::FindVariable() {
    QTextCursor c = memo_->textCursor();
    // With no selection left, the find dialog's search starts at the caret itself.
    c.clearSelection();
    memo_->setTextCursor(c);
    memo_->FindDialog()->SetSearchText(Qs(currentVarName_));
    memo_->ShowFindDialog();
}

// --- settings -------------------------------------------------------------------------------------

void TCalculatorPage::ApplyViewSettings() {
    memo_->SetGutterVisible(page_.ViewGutter);
    memo_->SetLineNumbersVisible(page_.ViewLineNumbers);
    memo_->SetHighlightCurrentLine(page_.HighlightCurrLine);
}

void TCalculatorPage::ShowOptions() {
    TCalcViewSettings s;
    s.AutoChange = page_.AutoChange;
    s.ShowIntermediate = page_.ShowIntermediate;
    // The view flags are read from the editor rather than the model, so the dialog shows what is
    // on screen.
    s.ViewGutter = memo_->GutterVisible();
    s.ViewLineNumbers = memo_->LineNumbersVisible();
    s.HighlightCurrLine = memo_->HighlightCurrentLine();
    s.KeepDocument = page_.KeepSession;
    TZCalcOptionsForm dialog(s, this);
    if (dialog.exec() != QDialog::Accepted) return;
    s = dialog.Settings();
    // The accepted values go back into the model, and ApplyViewSettings then pushes the view flags
    // to the editor.
    page_.AutoChange = s.AutoChange;
    page_.ShowIntermediate = s.ShowIntermediate;
    page_.ViewGutter = s.ViewGutter;
    page_.ViewLineNumbers = s.ViewLineNumbers;
    page_.HighlightCurrLine = s.HighlightCurrLine;
    page_.KeepSession = s.KeepDocument;
    ApplyViewSettings();
    emit StateChanged();
}

void TCalculatorPage::ApplyOptions(const TZeltaCalcOptions& options) {
    page_.ApplyOptions(options);
    ApplyViewSettings();
}

void TCalculatorPage::SaveOptions(TZeltaCalcOptions& options) {
    page_.SaveOptions(options);
}

// --- compact mode ---------------------------------------------------------------------------------

int TCalculatorPage::CollapsedHeight() const {
    const QWidget* w = window();
    // Down to the result line, with the page's bottom margin and the window's frame below it.
    const int resultBottom = edCalcResult_->mapTo(w, QPoint(0, edCalcResult_->height())).y();
    return resultBottom + 12;
}

void TCalculatorPage::ToggleCompact() {
    if (page_.Compact)
        Expand();
    else
        Collapse();
}

void TCalculatorPage::Collapse() {
    QWidget* w = window();
    // Geometry as it stands now: a page just shown again may not have been laid out yet.
    if (w->layout()) w->layout()->activate();
    // The editor height is taken anew only when leaving expanded mode, or when none was recorded
    // (a start already in compact mode).
    if (!page_.Compact || collapsedEditorHeight_ <= 0) collapsedEditorHeight_ = pnCalc_->height();
    // The window size and minimum height are saved only on a real transition, so calling Collapse
    // again from PageEntered keeps the expanded values.
    if (!page_.Compact) {
        page_.UnCompH = w->height();
        page_.UnCompW = w->width();
        savedMinimumHeight_ = w->minimumHeight();
    } else if (savedMinimumHeight_ == 0) {
        savedMinimumHeight_ = w->minimumHeight();
    }
    // At a start in compact mode the page stands at its full height until now.
    if (!page_.Compact || expandedSizes_.isEmpty()) expandedSizes_ = splitter_->sizes();
    page_.Compact = true;
    btnCalcCompact_->setText(Qs(TextByKey("dzcalc147")));
    lowerPart_->hide();
    // The editor keeps the height it had when the page was collapsed.
    splitter_->setSizes({collapsedEditorHeight_, std::max(splitter_->height() - collapsedEditorHeight_, 1)});
    if (w->layout()) w->layout()->activate();
    const int height = CollapsedHeight();
    // The minimum is set before the resize, so the window cannot be made shorter than the result
    // line.
    w->setMinimumHeight(height);
    w->resize(w->width(), height);
    // The resize changes the splitter's height, so the shares are applied once more to keep the
    // editor's height.
    splitter_->setSizes({collapsedEditorHeight_, std::max(splitter_->height() - collapsedEditorHeight_, 1)});
    memo_->setFocus();
}

void TCalculatorPage::Expand() {
    QWidget* w = window();
    page_.Compact = false;
    btnCalcCompact_->setText(Qs(TextByKey("dzcalc146")));
    lowerPart_->show();
    // A minimum height of 0 is used when none was saved.
    w->setMinimumHeight(savedMinimumHeight_ > 0 ? savedMinimumHeight_ : 0);
    // A saved height smaller than the restored minimum is raised to that minimum.
    w->resize(w->width(), std::max(page_.UnCompH, w->minimumHeight()));
    RestoreExpandedSizes();
}

void TCalculatorPage::RestoreExpandedSizes() {
    // The editor and the lower panel share the page as they did before the collapse; left to the
    // splitter, the window's height would be shared out anew and the lower panel pushed down.
    if (expandedSizes_.isEmpty()) return;
    auto apply = [this] {
        // If the page was collapsed again before the timer fired, the shares are left alone.
        if (page_.Compact) return;
        if (window()->layout()) window()->layout()->activate();
        // With 600 pixels in total and a lower share of 250 before the collapse, the editor gets
        // 350.
        const int total = splitter_->sizes().value(0) + splitter_->sizes().value(1);
        const int lower = expandedSizes_.value(1);
        splitter_->setSizes({std::max(total - lower, 1), lower});
    };
    apply();
    // The window manager may give the window its height only later.
    QTimer::singleShot(0, this, apply);
}

void TCalculatorPage::PageLeft() {
    // Only a compact window needs its full size back for the other pages.
    if (!page_.Compact) return;
    QWidget* w = window();
    w->setMinimumHeight(savedMinimumHeight_ > 0 ? savedMinimumHeight_ : 0);
    w->resize(page_.UnCompW > 0 ? page_.UnCompW : w->width(), std::max(page_.UnCompH, w->minimumHeight()));
}

void TCalculatorPage::PageEntered() {
    memo_->setFocus();
    // Collapse runs with Compact already true, so the sizes saved when the page was first
    // collapsed are kept.
    if (page_.Compact) Collapse();
}

} // namespace zc
