#pragma once
// The page model: what a page's components hold and how they react, without a window. A page derives
// from TPageModel, declares its components in tab order and attaches its handlers; the desktop program
// binds widgets to the components by name, zcalc run drives them from the command line, and the
// options file reads and writes their texts by name.
#include "app/ValueRange.h"
#include "app/ZeltaCalcOptions.h"

#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zc {

class TZeltaMemoryData;

// The widget a component stands for.
enum class TComponentKind {
    Edit,        // single-line text
    DecimalEdit, // numeric input or result: shows "." as the decimal sign, CheckValue marks bad text
    FormulaEdit, // chemical formula in the formula edit's internal form
    Memo,        // lines of text, joined by "\r\n"
    Label,       // caption or status text
    List,        // items with a selected index (combo box, list box)
    RadioGroup,  // a list shown as a group of radio buttons, one per item
    DateEdit,    // a date typed and shown as DD.MM.YYYY, with a calendar in the window
    Grid,        // a table: a dataset's records, or rows of text cells
    FileAction,  // a button that asks for a file name, then opens or saves it
    Button,
    RadioButton, // a button that stays checked: a click checks it and clears the others of its panel
    Panel        // a part of the page that is shown or hidden as a whole
};
// Lists and radio groups: items with a selected index.
inline bool IsListKind(TComponentKind kind) {
    return kind == TComponentKind::List || kind == TComponentKind::RadioGroup;
}
const char* KindName(TComponentKind kind);

// What the component is for; zcalc run prints inputs, results and status texts.
enum class TComponentRole { Input, Result, Status, Other };
const char* RoleName(TComponentRole role);

using TPageHandler = std::function<void()>;
// The text rule of a component: what it keeps of a text written into it.
using TTextRule = std::function<std::string(std::string_view)>;
// A handler that takes a file name (UTF-8): a grid's load, a file action's open or save.
using TFileHandler = std::function<void(const std::string& path)>;

// What a file action asks the view for.
struct TFileRequest {
    bool Save = false;    // a save dialog (else an open dialog)
    std::string Title;    // the dialog's caption
    std::string Filter;   // "Таблицы (*.txt);;Все файлы (*)", as Qt's file dialogs take it
    std::string Suffix;   // added to a typed name without one ("txt")
    std::string Argument; // the zcalc run argument that names the file ("report" for report=FILE)
};
// The seam through which a page asks for a file name: a file dialog in the window, an argument on the
// command line. No value: the user cancelled.
using TFileAsker = std::function<std::optional<std::string>(const TFileRequest&)>;

struct TPageComponent {
    std::string Name;
    TComponentKind Kind = TComponentKind::Edit;
    TComponentRole Role = TComponentRole::Other;
    // What the page shows beside it: a caption, a formula symbol ("tгр", the formula labels' markup)
    // and a unit ("м#u3#/сек", the unit labels' markup; "\\0C" is degrees Celsius). Any may be empty.
    std::string Label;
    std::string Symbol;
    std::string Unit;

    std::string Text;               // for a list: unused (see TPageModel::ShownText)
    std::vector<std::string> Items; // lists and radio groups
    int ItemIndex = -1;             // lists; -1 when nothing is selected
    long double Value = 0;          // decimal edits: the number of the last successful CheckValue
    // Decimal inputs: the values the physics allows (unbounded: any number). CheckValue refuses a number
    // outside as it refuses a text that is no number, and RangeError says why.
    TValueRange Range;
    std::string RangeError; // the field and its range when the last check refused the number; else empty

    // Grids: a dataset's visible records and fields, or rows of text cells of which the first
    // FixedRows rows and FixedCols columns are titles (not printed, not edited).
    TZeltaMemoryData* Data = nullptr;
    std::vector<std::vector<std::string>> Cells;
    int FixedRows = 0;
    int FixedCols = 0;
    TFileHandler OnLoadFile; // NAME=@FILE on the command line: the page's own load of a file
    // Dataset grids: fields shown but not typed into (the page writes them), and whether the user adds
    // and removes records (a spare row after the last takes a new one, Ctrl+Delete removes one).
    std::vector<std::string> ReadOnlyFields;
    bool EditRows = false;
    // Dataset grids: the records the user typed are kept between runs (the fields the page writes apart).
    bool KeepTable = false;

    // File actions.
    TFileRequest Request;
    TFileHandler OnFile; // with the name chosen

    bool Invalid = false; // decimal edits: the text failed CheckValue (painted light red)
    bool Visible = true;
    bool Enabled = true;
    bool ReadOnly = false;
    bool TabStop = true;
    bool Checked = false;    // radio buttons
    bool ErrorFont = false;  // the text is painted in the error colour
    bool Derived = false;    // decimal edits: painted in the light tint of a value written from a partner
    bool Persistent = false; // kept in the options file under the component's name
    int Panel = 0;           // Enter moves to the next input of the same panel

    // Set by the page when it declares the component.
    TPageHandler OnChange; // after every change of the text, or of the index chosen by the user
    TPageHandler OnClick;  // buttons; a file action's runs before the file name is asked for
    TPageHandler OnEnter;  // when the component takes the focus
    TPageHandler OnExit;   // when the focus moves from it to another component of the page
    TTextRule Rule;        // applied to every text written into the component (decimal and formula edits)
    TTextRule Typing;      // what typing the given text puts in (key filters); empty: everything
    // Text grids: after the user changed the cell (row, column).
    std::function<void(int row, int column)> OnCellEdit;
};

// What changed, for the widget binding. Cells: a text grid's cells.
enum class TPageEvent { Text, Items, State, Focus, Message, Cells, Help };
using TPageObserver = std::function<void(TPageEvent event, const std::string& name)>;

class TPageModel {
public:
    TPageModel() = default;
    virtual ~TPageModel() = default;
    TPageModel(const TPageModel&) = delete;
    TPageModel& operator=(const TPageModel&) = delete;

    // Components in tab order.
    const std::deque<TPageComponent>& Components() const { return components_; }
    const TPageComponent* Find(std::string_view name) const;
    // The named component; throws EZeltaError when the page has none of that name.
    const TPageComponent& Component(std::string_view name) const;

    // Texts. SetText writes as the program does (the Text property): the component's rule applies and
    // a text that differs from the current one raises the component's OnChange. A handler that is still
    // running is not raised again for its own component, so handlers that write each other's texts end.
    const std::string& Text(std::string_view name) const { return Component(name).Text; }
    void SetText(std::string_view name, std::string_view text);
    // The text as the page shows it: a list's selected item, any other component's text.
    std::string ShownText(std::string_view name) const;

    // Lists. SetItems and SetItemIndex raise no handler, as when the program sets them.
    void SetItems(std::string_view name, std::vector<std::string> items);
    void SetItemIndex(std::string_view name, int index);
    int ItemIndex(std::string_view name) const { return Component(name).ItemIndex; }

    // What the user does. Each is an event boundary: an EZeltaError out of a handler becomes a
    // message, as the program's error box would show it.
    // Focuses the component, replaces its whole text with `text` as typed (through its key filter).
    void Enter(std::string_view name, std::string_view text);
    // Focuses the list and selects the item; OnChange when the index changes. Throws EZeltaError when
    // the index is not one of the items.
    void Select(std::string_view name, int index);
    // Clicks a button (nothing happens when it is disabled or hidden); a radio button is checked first.
    void Click(std::string_view name);
    // Whether the user can enter or choose something in the component now: shown, enabled, writable.
    bool Accepts(std::string_view name) const;
    // What the window reports, each at the event boundary: the user changed the text of a focused
    // widget (its key filter already applied), the focus moved into a component.
    void UserEdit(std::string_view name, std::string_view text);
    void UserFocus(std::string_view name);
    // The user changed a cell of a text grid: OnCellEdit follows.
    void EditCell(std::string_view name, int row, int column, std::string_view text);
    // Runs an action of the page at the event boundary (a grid's own editing, say).
    void UserAction(const std::function<void()>& action) { AtBoundary(action); }
    // Loads a file into a grid as the page's load does (NAME=@FILE on the command line). False when the
    // load failed (the page told why).
    bool LoadGridFile(std::string_view name, const std::string& path);
    // Clicks a file action: runs its OnClick (which may stop it by EAbort), asks for a file name
    // through the seam and, unless cancelled, runs the action with it. False when the action failed or
    // was stopped (the page told why); a cancelled choice of the file is no failure.
    bool ClickFileAction(std::string_view name);
    // `owner` marks whose seam it is: ClearFileAsker by another owner leaves it in place.
    void SetFileAsker(TFileAsker asker, const void* owner = nullptr) {
        fileAsker_ = std::move(asker);
        fileAskerOwner_ = owner;
    }
    void ClearFileAsker(const void* owner) {
        if (fileAskerOwner_ != owner) return;
        fileAsker_ = nullptr;
        fileAskerOwner_ = nullptr;
    }

    // Text grids. The program's writes raise no handler.
    void SetCells(std::string_view name, std::vector<std::vector<std::string>> cells);
    void SetCell(std::string_view name, int row, int column, std::string_view text);
    const std::string& Cell(std::string_view name, int row, int column) const;
    // A grid as zcalc run prints it: rows joined by the two characters "\\n", cells by a tab, each cell
    // its shown text. A dataset grid gives its visible records and fields; a text grid its cells past
    // the title rows and columns, without the trailing rows whose cells are all empty or blank.
    std::string GridText(std::string_view name) const;

    // State of the components; each change is reported to the observer.
    void SetInvalid(std::string_view name, bool invalid);
    void SetVisible(std::string_view name, bool visible);
    void SetEnabled(std::string_view name, bool enabled);
    void SetReadOnly(std::string_view name, bool readOnly);
    void SetErrorFont(std::string_view name, bool errorFont);
    void SetTabStop(std::string_view name, bool tabStop);
    void SetDerived(std::string_view name, bool derived);
    // Radio buttons: checking one clears the other radio buttons of its panel. No handler is raised.
    void SetChecked(std::string_view name, bool checked);
    bool Checked(std::string_view name) const { return Component(name).Checked; }

    // Focus: the name of the focused component, empty when none. SetFocus raises the OnExit of the
    // component that had the focus, then the OnEnter of a component that was not focused.
    const std::string& Focused() const { return focused_; }
    bool IsFocused(std::string_view name) const { return focused_ == name; }
    void SetFocus(std::string_view name);
    // Where Enter moves from `name`: the next input of the same panel in tab order that can take the
    // focus (wrapping round); empty when there is none.
    std::string NextInput(std::string_view name) const;
    // The help page for the page as it is now; 0: the one the page list gives. Help is reported with
    // an empty name.
    int HelpTopic() const { return helpTopic_; }
    void SetHelpTopic(int topic);
    // The page became the active page of the main window.
    virtual void PageActivated() {}

    // Decimal edits. CheckValue converts the text ("," and "." both count as the decimal sign, a lone
    // "-" is 0), checks the number against the component's Range, stores it on success and sets or
    // clears the invalid mark; a number outside the range is marked as a text that is no number is.
    bool CheckValue(std::string_view name);
    // The range check alone, for a value the page reads in its own way (an empty entry as 0): marks the
    // entry and sets its RangeError when the value is outside; clears both when it is inside.
    bool CheckRange(std::string_view name, long double value);
    // Marks the entry as refused for a reason of the page's own (a bound set by another entry).
    void RefuseValue(std::string_view name, std::string message);
    // The RangeError of the first of `names` that has one; empty when none was refused for its range.
    std::string RangeError(std::initializer_list<std::string_view> names) const;
    // The component as messages name it, in plain text: its label and symbol ("Рабочее давление Pраб"),
    // or its symbol and unit when it has no label ("Ca^2+, мг/л").
    std::string Caption(std::string_view name) const;
    long double Value(std::string_view name) const { return Component(name).Value; }
    // Date edits: marks a text that is not a date (an empty one is not marked); true when it is one.
    bool CheckDate(std::string_view name);
    // CheckValue on every edit, without stopping at the first failure; true when all hold numbers.
    bool CheckEdits(std::initializer_list<std::string_view> names);
    // CheckValue on one edit: the value (EditNumber of its text) and an empty message, or the message
    // "Ошибка ввода".
    bool ReadEdit(std::string_view name, double& value, std::string& message);

    // While the returned object lives, the component's OnChange is detached: its text changes silently.
    class TDetachedChange {
    public:
        TDetachedChange(TPageModel& page, std::string_view name);
        ~TDetachedChange();
        TDetachedChange(const TDetachedChange&) = delete;
        TDetachedChange& operator=(const TDetachedChange&) = delete;

    private:
        TPageComponent& component_;
        TPageHandler saved_;
    };
    [[nodiscard]] TDetachedChange DetachChange(std::string_view name) { return TDetachedChange(*this, name); }

    // Messages the page would show in a dialog, in order; the desktop program shows each as it comes.
    void ShowMessage(std::string_view text);
    const std::vector<std::string>& Messages() const { return messages_; }
    std::vector<std::string> TakeMessages();

    // Options: persistent components keep their text (lists: the index as a decimal number) under
    // their name. ApplyOption writes the stored text back as the program does (raising the handler);
    // an absent key (a file older than the page) leaves the starting text. It returns false when the key
    // does not apply (absent; a list index that is not a number or out of range: nothing changes) or when
    // a handler failed on the new text.
    std::vector<std::string> PersistentNames() const;
    bool ApplyOption(const TZeltaCalcOptions& options, std::string_view name);
    void SaveOption(TZeltaCalcOptions& options, std::string_view name) const;
    // Every persistent component in tab order; a key that does not apply is skipped.
    // A page whose components depend on each other's restored state completes the restore here.
    virtual void ApplyOptions(const TZeltaCalcOptions& options);
    virtual void SaveOptions(TZeltaCalcOptions& options) const;

    // Observers (the widget binding) are told after each change. AddObserver returns the handle that
    // removes it. Lifetime() expires when the model is destroyed, so an observer that may outlive the
    // model can tell.
    int AddObserver(TPageObserver observer);
    void RemoveObserver(int handle);
    std::weak_ptr<const void> Lifetime() const { return alive_; }

protected:
    // Declares the next component in tab order. Decimal edits get their text rule here.
    TPageComponent& Add(std::string name, TComponentKind kind, TComponentRole role);
    TPageComponent& Get(std::string_view name);

    // The declaration helpers of the page template, one per kind of component. Inputs and results
    // are decimal edits kept in the options; an input raises `onChange` after every change, a result is
    // read-only and out of the tab order.
    TPageComponent& AddInput(std::string name, std::string label, std::string symbol, std::string unit,
                             TPageHandler onChange);
    TPageComponent& AddResult(std::string name, std::string label, std::string symbol, std::string unit);
    // A status label, its text printed by zcalc run.
    TPageComponent& AddStatus(std::string name);
    TPageComponent& AddButton(std::string name, std::string label, TPageHandler onClick);
    TPageComponent& AddPanel(std::string name);
    // A radio button; those of one panel (`panel`) exclude each other.
    TPageComponent& AddRadioButton(std::string name, std::string label, int panel, TPageHandler onClick);
    TPageComponent& AddList(std::string name, std::string label, std::vector<std::string> items,
                            TPageHandler onChange);
    TPageComponent& AddRadioGroup(std::string name, std::string label, std::vector<std::string> items,
                                  TPageHandler onChange);
    TPageComponent& AddDateEdit(std::string name, std::string label, TPageHandler onChange);
    // A grid over a dataset the page owns (it outlives the page's views), or a text grid of `rows` x
    // `columns` cells with its title rows and columns. `onLoadFile` is the page's own load of a file.
    TPageComponent& AddDataGrid(std::string name, std::string label, TZeltaMemoryData& data,
                                TFileHandler onLoadFile);
    TPageComponent& AddTextGrid(std::string name, std::string label, int rows, int columns, int fixedRows,
                                int fixedCols, TFileHandler onLoadFile);
    TPageComponent& AddFileAction(std::string name, std::string label, TFileRequest request,
                                  TFileHandler onFile);

private:
    void Notify(TPageEvent event, const std::string& name);
    void RaiseChange(TPageComponent& c);
    // Runs a user action that `origin` (a component's name, or empty) started; an EZeltaError from a
    // handler becomes a message, an arithmetic fault's naming the entries it came from. False when the
    // action ended in an error.
    bool AtBoundary(const std::function<void()>& action, std::string_view origin = {});
    // What an arithmetic fault is told with: the entries changed since results were last written.
    std::string FaultText(const std::exception& error) const;

    std::deque<TPageComponent> components_;
    std::map<std::string, TPageComponent*, std::less<>> byName_;
    std::vector<const TPageComponent*> running_; // handlers under way, innermost last
    // The entries the user changed since the page last wrote its results, oldest first: where a fault
    // that ends a computation came from.
    std::vector<std::string> changed_;
    bool resultsWritten_ = false; // during a user action: a result was written
    std::string focused_;
    int helpTopic_ = 0;
    std::vector<std::string> messages_;
    std::map<int, TPageObserver> observers_;
    int nextObserver_ = 1;
    TFileAsker fileAsker_;
    const void* fileAskerOwner_ = nullptr;
    std::shared_ptr<const void> alive_ = std::make_shared<int>(0);
};

// A caption's markup as plain text: "#u3#" is "^3", "#d2#" is "2", a "#w…#" character is left out,
// "\0" (and "\О") is "°", any other "\" (where a formula label raises a charge) is "^" ("Ca^2+"); a
// line break is one blank.
std::string PlainCaption(std::string_view text);

// A date edit's text as a date: DD.MM.YYYY (day and month of one or two digits, blanks around allowed)
// naming a real calendar day. False for anything else.
bool ParseDateText(std::string_view text, int& year, int& month, int& day);
std::string DateText(int year, int month, int day);

} // namespace zc
