#pragma once
// The calculator page without its window: the document's lines, the engine that calculates them on
// every change, the typed input values with their units and descriptions, the rows of the variable
// panel, the marked variables, the user function library and the page's settings. The desktop page
// mirrors the editor into Lines, calls the handlers and shows what they report.
#include "app/ZeltaCalcOptions.h"
#include "calc/CalcSession.h"
#include "calc/MultiCalc.h"
#include "calc/SynHighZeltaCalc.h"
#include "calc/UserLibrary.h"

#include <memory>
#include <string>
#include <vector>

namespace zc {

// One row of the variable panel.
struct TCalcVarRow {
    std::string Name;    // as first written in the document
    std::string Caption; // "Name = "
    std::string ValueText;
    bool ValueIsString = false; // drawn in red
    bool Assigned = false;      // an output: read-only, tinted, filled by the calculation
    std::string Measure;
    std::string Description; // the label's hint
    int MarkSlot = 0;        // 1 to 4 when the variable is marked
};

// What a pass left for the page to show.
struct TCalcPass {
    bool Ran = false; // false: a pass was already under way (the busy guard)
    std::string ResultText;
    bool ResultIsString = false;
    std::string ErrorText;
    int ErrorLine = 0;
    bool ParseFailed = false;
    bool RowsRebuilt = false;      // the panel's rows were made anew (else only values changed)
    std::vector<int> ChangedLines; // 0-based lines rewritten (normalised or given a result)
};

// A value typed for an input variable, read as the variable panel reads it: leading blanks dropped,
// the first "," and "." taken as the decimal separator. False when it is not a number.
bool TryReadInputValue(std::string_view text, double& value);

class TCalcPage {
public:
    // The library file is not read here: LoadLibrary does that when the program's mode asks for it.
    explicit TCalcPage(std::string libraryPath = DefaultLibraryPath());
    TCalcPage(const TCalcPage&) = delete;
    TCalcPage& operator=(const TCalcPage&) = delete;

    TZtCalculator Engine;
    TZtMultiCalc MultiCalc{Engine};
    TZtVarList InputValues; // lives as long as the page
    TSynCalcSyn Syn;
    TZtUserLibrary Library;

    std::vector<std::string> Lines; // the document, code page 1251
    int BaseIndex = 2; // "Двоичная", "Восьмиричная", "Десятичная", "Шестнадцатиричная"
    int AngleIndex = 1; // "Градусы", "Радианы", "Рады"
    int ErrorLine = 0;
    std::string EditedName; // the function last loaded into the editor
    std::string FileName;   // the formula set the document was loaded from or saved to (UTF-8 path)
    bool Modified = false;  // the document or its inputs changed since that load or save
    std::vector<std::string> RecentFiles; // formula sets last loaded or saved, newest first
    static constexpr std::size_t MaxRecentFiles = 8;

    // Settings kept in the options file.
    bool AutoChange = true;
    bool ShowIntermediate = true;
    bool ViewLineNumbers = true;
    bool ViewGutter = true;
    bool HighlightCurrLine = true;
    bool KeepSession = true;   // the document is kept between runs in the session file
    bool CompactKnown = false; // the options file had a Compact key
    bool Compact = false;
    int UnCompW = 0;
    int UnCompH = 0;

    // The panel's rows after the last pass that had no parse error.
    const std::vector<TCalcVarRow>& Rows() const { return rows_; }
    bool PanelVisible() const { return panelVisible_; }
    const TCalcPass& Last() const { return last_; }

    // The editor's text changed in lines [first, last] (0-based; every line when first < 0): those
    // lines are normalised (separators, ";=") and the whole document is recomputed.
    TCalcPass EditorChanged(int first = -1, int last = -1);
    // The whole pass: parse, rebuild the panel's rows, evaluate, write results back into Lines.
    TCalcPass Recompute();
    // Evaluation without parsing, after an input value was typed.
    TCalcPass ReevaluateOnly();
    // A value typed into the panel's edit of an input variable. False when the text is not a number
    // (the edit turns light red and the value counts as 0). The document is then evaluated again.
    bool InputValueTyped(std::string_view name, std::string_view text, TCalcPass* pass = nullptr);
    // A unit typed into the panel.
    void MeasureTyped(std::string_view name, std::string_view text);
    // The description of a variable (created empty when needed).
    std::string Description(std::string_view name);
    void SetDescription(std::string_view name, std::string_view text);
    // A click on a variable's label: toggles its mark. True when every label must be recoloured
    // (slot 1 was overwritten), in which case the pass has run again.
    TSynMarkChange MarkVariable(std::string_view caption);
    // The angle unit of the engine for the angle group's index.
    static std::uint8_t AngleUnitOf(int angleIndex);

    // User functions: the library file, edits of the list. Each change rewrites the file (throws
    // EZeltaError when it cannot be written; the list then holds the change).
    TZtLibraryLoad LoadLibrary();
    // The document as a function body: its lines joined by one space.
    std::string DocumentBody() const;
    // Saves the document as the function `name` with the parameters in order, as the save dialog
    // does after its checks and confirmation: an existing user function is overwritten.
    const TZtFuncInfo& SaveFunction(std::string_view name, const std::vector<std::string>& params,
                                    std::string_view description);
    // "Редактировать": the function's body becomes the document. False for a built-in or unknown name.
    bool EditFunction(std::string_view name);
    // "Удалить": removes a user function and rewrites the library. False for a built-in.
    bool DeleteFunction(std::string_view name);
    // The names of the engine's variables, in list order: the save dialog's argument list.
    std::vector<std::string> VariableNames() const;

    // Formula sets: the document and the input values, units and descriptions. Loading and saving
    // make the file the page's FileName, unmodified, at the head of RecentFiles.
    void SaveFormulaSet(const std::string& path);
    // Reads the set whole first; on error nothing on the page changes and the message is returned (a
    // file that no longer exists leaves RecentFiles too).
    std::string LoadFormulaSet(const std::string& path, TCalcPass* pass = nullptr);
    void NoteRecentFile(const std::string& path);

    // The session file's bytes for the page as it stands, with the editor's caret.
    std::string SessionBytes(int caretLine, int caretColumn) const;
    // Puts a session read at start on the page, as loading a formula set does, with its base, angle,
    // file name and modified mark; the document is then recomputed.
    TCalcPass RestoreSession(const TCalcSession& session);
    void ExportVariables(const std::string& path) const;

    // Options: the page's Calc_* keys and the compact group.
    void ApplyOptions(const TZeltaCalcOptions& options);
    void SaveOptions(TZeltaCalcOptions& options) const;

private:
    void RebuildRows();
    TCalcPass Finish(TCalcPass pass);

    std::vector<TCalcVarRow> rows_;
    bool panelVisible_ = false;
    bool busy_ = false;
    TCalcPass last_;
};

} // namespace zc
