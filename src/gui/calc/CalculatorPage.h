#pragma once
// The page "Калькулятор": the formula editor over the page model, the result and error fields, the
// number base and angle groups, the function list with its library, the variable panel, formula sets
// and compact mode.
#include "calc/CalcPage.h"

#include <QWidget>

#include <functional>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QSplitter;
class QTextEdit;
class QToolButton;

namespace zc {

class TciCalcMemo;
class TCalcVarPanel;
class TSynCalcHighlighter;

class TCalculatorPage : public QWidget {
    Q_OBJECT
public:
    // `mode`: the program's start mode (the library is not used in mode 0).
    explicit TCalculatorPage(int mode, QWidget* parent = nullptr);
    ~TCalculatorPage() override;

    TCalcPage& Model() { return page_; }
    TciCalcMemo* Memo() const { return memo_; }
    TCalcVarPanel* VarPanel() const { return varPanel_; }
    QListWidget* FunctionList() const { return lbFuncList_; }

    // Reads the user function library (at start, when the mode uses it); damage is reported.
    void LoadLibrary();
    // The page's options: settings applied to the editor; compact mode is entered by the window.
    void ApplyOptions(const TZeltaCalcOptions& options);
    void SaveOptions(TZeltaCalcOptions& options);

    // The buttons' actions.
    void SplitLine();
    void AutoSplitLine();
    void FindNext(); // the find dialog's "Найти далее"
    void GoToError();
    void SaveAsFunction();
    void InsertCall();
    void EditFunction();
    void DeleteFunction();
    void SaveFormulaSet();
    // Ctrl+S: the formula set into its file again, or, without one, as "Сохранить..." asks.
    void SaveFormulaSetAgain();
    void LoadFormulaSet();
    // Loads the formula set at `path` (an item of the recent list).
    void LoadFormulaSetFile(const QString& path);
    void ExportVariables();
    void ShowOptions();
    void RefreshFunctionList();
    void ShowFunctionInfo();
    // The label menu's actions for the variable last under the mouse.
    void EditDescription();
    void CopyVariableName();
    void FindVariable();

    // Compact mode: the window shrinks to the editor and the result line.
    bool IsCompact() const { return page_.Compact; }
    void ToggleCompact();
    void Collapse();
    void Expand();
    // The main window switched pages: the calculator page was left or entered.
    void PageLeft();
    void PageEntered();

    // The page between runs: the session file's bytes, and a session read at start put back.
    std::string SessionBytes() const;
    void RestoreSession(const TCalcSession& session);
    // The formula set's file name for the window title, with Qt's "[*]" modified mark; empty when the
    // document has no file.
    QString TitleFileName() const;
    bool Modified() const { return page_.Modified; }

    // File names for the formula set dialogs; tests replace them. Empty: cancelled.
    std::function<QString(const QString& caption)> AskOpenFile;
    std::function<QString(const QString& caption, bool formulaSet)> AskSaveFile;

    // The document's text as a newline-joined QString, and a replacement as the user would type it.
    QString Text() const;
    void SetText(const QString& text);

signals:
    // The document, the caret, the inputs, the base or angle, the file or a setting changed: the
    // session is due to be saved, and the window's title may change.
    void StateChanged();

private:
    void FillRecentMenu();
    void AddShortcuts();
    void BuildEditorPanel(QWidget* pnCalc);
    QWidget* BuildFuncVarsPanel();
    void OnContentsChange(int position, int removed, int added);
    void MirrorAll();
    void Run(const std::function<TCalcPass()>& step);
    void ShowPass(const TCalcPass& pass);
    void WriteLines(const std::vector<int>& lines);
    void ReplaceDocument();
    void BaseOrAngleChanged();
    void ApplyViewSettings();
    int CollapsedHeight() const;
    void RestoreExpandedSizes();

    TCalcPage page_;
    int mode_;
    TciCalcMemo* memo_ = nullptr;
    TSynCalcHighlighter* highlighter_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QWidget* pnCalc_ = nullptr;
    QWidget* pnFuncVars_ = nullptr;
    QWidget* lowerPart_ = nullptr; // everything below the result line, hidden in compact mode
    QPushButton* btnCalcCompact_ = nullptr;
    QLineEdit* edCalcResult_ = nullptr;
    QLabel* edCalcErr_ = nullptr;
    QToolButton* sbCalcFindError_ = nullptr;
    QButtonGroup* rgCalcEdIzm_ = nullptr;
    QButtonGroup* rgCalcAngle_ = nullptr;
    QListWidget* lbFuncList_ = nullptr;
    QTextEdit* reFuncInfo_ = nullptr;
    QPushButton* btnFuncInsert_ = nullptr;
    QPushButton* btnFuncEdit_ = nullptr;
    QPushButton* btnFuncDelete_ = nullptr;
    QWidget* varHeaders_ = nullptr;
    TCalcVarPanel* varPanel_ = nullptr;
    QMenu* mnuVarName_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    std::string currentVarName_;
    bool writing_ = false; // the page itself is rewriting the editor: not the user's change
    int savedMinimumHeight_ = 0;
    int collapsedEditorHeight_ = 0;
    QList<int> expandedSizes_; // the splitter's shares before the collapse
};

// Lines of code page 1251 as one text, joined by line feeds.
QString JoinCalcLines(const std::vector<std::string>& lines);

} // namespace zc
