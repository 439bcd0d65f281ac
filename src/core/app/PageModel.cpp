/*
 * TPageModel keeps a calculation page as named components, each reached by name through byName_.
 * Actions that stand for the user (Enter, UserEdit, Select, Click, EditCell, LoadGridFile,
 * ClickFileAction) run inside AtBoundary. AtBoundary catches what the page's handlers throw, turns
 * it into a queued message, and keeps the entries changed since results were last written. Setters
 * change a field only when the value differs, then tell the observers through Notify. Text and
 * selection changes also call OnChange through RaiseChange, which refuses to re-enter a handler
 * for the same component. Components marked Persistent are written to and read back from
 * TZeltaCalcOptions, by item index for lists and by text otherwise.
 */
#include "app/PageModel.h"

#include "app/DecEditRules.h"
#include "common/CheckedMath.h"
#include "common/Errors.h"
#include "common/MultiLang.h"
#include "common/Numbers.h"
#include "common/Text1251.h"
#include "data/ZeltaMemoryData.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace zc {
// Short lower-case names for each kind; "?" only for a value outside the listed enumerators.
const char* KindName(TComponentKind kind) {
    switch (kind) {
    case TComponentKind::Edit:
        return "edit";
    case TComponentKind::DecimalEdit:
        return "number";
    case TComponentKind::FormulaEdit:
        return "formula";
    case TComponentKind::Memo:
        return "memo";
    case TComponentKind::Label:
        return "label";
    case TComponentKind::List:
        return "list";
    case TComponentKind::RadioGroup:
        return "radio";
    case TComponentKind::DateEdit:
        return "date";
    case TComponentKind::Grid:
        return "grid";
    case TComponentKind::FileAction:
        return "file";
    case TComponentKind::Button:
        return "button";
    case TComponentKind::RadioButton:
        return "option";
    case TComponentKind::Panel:
        return "panel";
    }
    return "?";
}

// Same pattern as KindName for roles; "?" for a value outside the enumerators.
const char* RoleName(TComponentRole role) {
    switch (role) {
    case TComponentRole::Input:
        return "input";
    case TComponentRole::Result:
        return "result";
    case TComponentRole::Status:
        return "status";
    case TComponentRole::Other:
        return "other";
    }
    return "?";
}

// Accepts D.M.YYYY with a 1-2 digit day and month and exactly 4 year digits, blanks around
// allowed. Example: "29.02.2023" fails because 2023 is not a leap year; "29.2.2024" gives
// 2024/2/29. On failure the outputs are untouched.
bool ParseDateText(std::string_view text, int& year, int& month, int& day) {
    const std::string t = TrimBlanks(text);
    int parts[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int part = 0;
    for (char ch : t) {
        if (ch == '.') {
            if (++part > 2) return false;
        } else if (ch >= '0' && ch <= '9') {
            // The 4-digit cap also keeps each part far below int overflow.
            if (++digits[part] > 4) return false;
            parts[part] = parts[part] * 10 + (ch - '0');
        } else {
            return false;
        }
    }
    // part == 2 means exactly two points; "1..2024" fails because the month has no digits.
    if (part != 2 || digits[0] < 1 || digits[0] > 2 || digits[1] < 1 || digits[1] > 2 || digits[2] != 4)
        return false;
    const int y = parts[2], m = parts[1], d = parts[0];
    if (y < 1 || m < 1 || m > 12 || d < 1) return false;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (d > kDays[m - 1] + (m == 2 && leap ? 1 : 0)) return false;
    year = y;
    month = m;
    day = d;
    return true;
}

// Flattens label markup to plain text. A line break becomes one space. "#u…#" gives "^" plus the
// item, "#d…#" the item alone, and "#w…#" drops it; an unclosed tag takes the rest of the text.
// Example: "m#u2#" becomes "m^2".
std::string PlainCaption(std::string_view text) {
    const std::string degree = Ru("°");
    const std::string raisedO = Ru("О");
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (!out.empty() && out.back() != ' ') out += ' ';
            continue;
        }
        if (text[i] == '#' && i + 1 < text.size() &&
            std::string_view("uUdDwW").find(text[i + 1]) != std::string_view::npos) {
            // OR-ing 0x20 lowercases the ASCII letters u, d and w, so either case of the tag
            // letter is one mode.
            const char mode = static_cast<char>(text[i + 1] | 0x20);
            const std::size_t end = text.find('#', i + 2);
            const std::string_view item =
                text.substr(i + 2, end == std::string_view::npos ? std::string_view::npos : end - i - 2);
            if (mode == 'u') out += "^";
            if (mode != 'w') out += item;
            if (end == std::string_view::npos) break;
            i = end;
        } else if (text[i] == '\\') {
            // A raised 0 or O is the degree sign; what else a formula label raises (a charge) is "^" and it.
            if (text.substr(i + 1, 1) == "0") {
                out += degree;
                ++i;
            } else if (text.substr(i + 1, raisedO.size()) == raisedO) {
                out += degree;
                i += raisedO.size();
            } else {
                // Only the backslash is replaced; the next character is copied on the following
                // turn, so "Fe\3+" gives "Fe^3+".
                out += '^';
            }
        } else {
            out += text[i];
        }
    }
    return out;
}

// The inverse format of ParseDateText, zero-padded: (2024, 3, 5) gives "05.03.2024".
std::string DateText(int year, int month, int day) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", day, month, year);
    return text;
}

// A decimal input whose label, symbol and unit strings pass through Ru. Persistent, so its text is
// saved to and restored from the options.
TPageComponent& TPageModel::AddInput(std::string name, std::string label, std::string symbol,
                                     std::string unit, TPageHandler onChange) {
    TPageComponent& c = Add(std::move(name), TComponentKind::DecimalEdit, TComponentRole::Input);
    c.Label = Ru(label);
    c.Symbol = Ru(symbol);
    c.Unit = Ru(unit);
    c.Persistent = true;
    c.OnChange = std::move(onChange);
    return c;
}

// Read-only and skipped by NextInput (TabStop false); not Persistent, so results are not saved.
TPageComponent& TPageModel::AddResult(std::string name, std::string label, std::string symbol,
                                      std::string unit) {
    TPageComponent& c = Add(std::move(name), TComponentKind::DecimalEdit, TComponentRole::Result);
    c.Label = Ru(label);
    c.Symbol = Ru(symbol);
    c.Unit = Ru(unit);
    c.ReadOnly = true;
    c.TabStop = false;
    return c;
}

TPageComponent& TPageModel::AddStatus(std::string name) {
    TPageComponent& c = Add(std::move(name), TComponentKind::Label, TComponentRole::Status);
    c.TabStop = false;
    return c;
}

TPageComponent& TPageModel::AddButton(std::string name, std::string label, TPageHandler onClick) {
    TPageComponent& c = Add(std::move(name), TComponentKind::Button, TComponentRole::Other);
    c.Label = Ru(label);
    c.OnClick = std::move(onClick);
    return c;
}

TPageComponent& TPageModel::AddPanel(std::string name) {
    TPageComponent& c = Add(std::move(name), TComponentKind::Panel, TComponentRole::Other);
    c.TabStop = false;
    return c;
}

TPageComponent& TPageModel::AddRadioButton(std::string name, std::string label, int panel,
                                           TPageHandler onClick) {
    TPageComponent& c = Add(std::move(name), TComponentKind::RadioButton, TComponentRole::Other);
    c.Label = Ru(label);
    c.Panel = panel;
    c.OnClick = std::move(onClick);
    return c;
}

TPageComponent& TPageModel::AddList(std::string name, std::string label, std::vector<std::string> items,
                                    TPageHandler onChange) {
    TPageComponent& c = Add(std::move(name), TComponentKind::List, TComponentRole::Input);
    c.Label = Ru(label);
    for (std::string& item : items) c.Items.push_back(Ru(item));
    c.Persistent = true;
    c.OnChange = std::move(onChange);
    return c;
}

// Built as a list and only then given the RadioGroup kind, so it is read, shown and saved by
// ItemIndex like a list.
TPageComponent& TPageModel::AddRadioGroup(std::string name, std::string label, std::vector<std::string> items,
                                          TPageHandler onChange) {
    TPageComponent& c = AddList(std::move(name), std::move(label), std::move(items), std::move(onChange));
    c.Kind = TComponentKind::RadioGroup;
    return c;
}

TPageComponent& TPageModel::AddDateEdit(std::string name, std::string label, TPageHandler onChange) {
    TPageComponent& c = Add(std::move(name), TComponentKind::DateEdit, TComponentRole::Input);
    c.Label = Ru(label);
    c.Persistent = true;
    c.OnChange = std::move(onChange);
    return c;
}

TPageComponent& TPageModel::AddDataGrid(std::string name, std::string label, TZeltaMemoryData& data,
                                        TFileHandler onLoadFile) {
    TPageComponent& c = Add(std::move(name), TComponentKind::Grid, TComponentRole::Input);
    c.Label = Ru(label);
    c.Data = &data;
    c.OnLoadFile = std::move(onLoadFile);
    return c;
}

// Negative row or column counts give an empty grid. FixedRows and FixedCols mark header cells that
// GridText leaves out.
TPageComponent& TPageModel::AddTextGrid(std::string name, std::string label, int rows, int columns,
                                        int fixedRows, int fixedCols, TFileHandler onLoadFile) {
    TPageComponent& c = Add(std::move(name), TComponentKind::Grid, TComponentRole::Input);
    c.Label = Ru(label);
    c.Cells.assign(static_cast<std::size_t>(std::max(rows, 0)),
                   std::vector<std::string>(static_cast<std::size_t>(std::max(columns, 0))));
    c.FixedRows = fixedRows;
    c.FixedCols = fixedCols;
    c.OnLoadFile = std::move(onLoadFile);
    return c;
}

// The request's Title and Filter pass through Ru as well, like the labels.
TPageComponent& TPageModel::AddFileAction(std::string name, std::string label, TFileRequest request,
                                          TFileHandler onFile) {
    TPageComponent& c = Add(std::move(name), TComponentKind::FileAction, TComponentRole::Other);
    c.Label = Ru(label);
    request.Title = Ru(request.Title);
    request.Filter = Ru(request.Filter);
    c.Request = std::move(request);
    c.OnFile = std::move(onFile);
    return c;
}

// A repeated name throws before anything is added. The index key is taken from c.Name because
// `name` has been moved into it. Every DecimalEdit gets the DecEditShownText rule, so SetText
// always stores "." as the mark.
TPageComponent& TPageModel::Add(std::string name, TComponentKind kind, TComponentRole role) {
    if (byName_.count(name)) throw EZeltaError(Ru("повторное имя компонента страницы: ") + name);
    TPageComponent& c = components_.emplace_back();
    c.Name = std::move(name);
    c.Kind = kind;
    c.Role = role;
    if (kind == TComponentKind::DecimalEdit) c.Rule = [](std::string_view t) { return DecEditShownText(t); };
    byName_.emplace(c.Name, &c);
    return c;
}

const TPageComponent* TPageModel::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const TPageComponent& TPageModel::Component(std::string_view name) const {
    const TPageComponent* c = Find(name);
    if (!c) throw EZeltaError(Ru("нет компонента страницы: ") + std::string(name));
    return *c;
}

// Reuses Component's lookup and its error; the component belongs to this non-const model, so the
// cast only removes the const that Component adds.
TPageComponent& TPageModel::Get(std::string_view name) {
    return const_cast<TPageComponent&>(Component(name));
}

// The loop runs over a copy, so an observer may remove entries during the round. The count check
// skips one removed earlier in the same round, and an observer added during the round is not told
// this event.
void TPageModel::Notify(TPageEvent event, const std::string& name) {
    if (observers_.empty()) return;
    // An observer may remove itself (or another) while it is told.
    const auto observers = observers_;
    for (const auto& [handle, observer] : observers)
        if (observers_.count(handle)) observer(event, name);
}

// Each call takes the next handle from nextObserver_; RemoveObserver needs that handle.
int TPageModel::AddObserver(TPageObserver observer) {
    const int handle = nextObserver_++;
    observers_.emplace(handle, std::move(observer));
    return handle;
}

void TPageModel::RemoveObserver(int handle) {
    observers_.erase(handle);
}

// running_ is the stack of components whose handler is running. TPop's destructor pops the entry
// even when the handler throws, so an exception cannot leave the component blocked.
void TPageModel::RaiseChange(TPageComponent& c) {
    if (!c.OnChange) return;
    // The platform would call a handler again from inside itself when it writes its own component
    // (directly or through a partner) and could do so without end; here such a change stays silent.
    if (std::find(running_.begin(), running_.end(), &c) != running_.end()) return;
    running_.push_back(&c);
    struct TPop {
        std::vector<const TPageComponent*>& stack;
        ~TPop() { stack.pop_back(); }
    } pop{running_};
    // Calling a copy keeps the running function alive if the handler assigns c.OnChange.
    const TPageHandler handler = c.OnChange; // the handler may detach or replace itself
    handler();
}

namespace {

// What the number formats write for a value that is no number: never a result of the program's. Every
// result passes here, so a fault a calculation missed is an error told at the event's boundary, and the
// results shown before stay as they were.
void RefuseNonFinite(const TPageComponent& c, std::string_view text) {
    // Only results and status texts are checked; inputs may hold any text. Blanks are trimmed
    // first, so " -INF" is refused too.
    if (c.Role != TComponentRole::Result && c.Role != TComponentRole::Status) return;
    const std::string t = TrimBlanks(text);
    if (t == "INF" || t == "-INF" || t == "NAN") throw EInvalidOp(InvalidOpText(), c.Name);
}

} // namespace

// The rule is applied before the check, and a refused text throws before Text changes.
// resultsWritten_ is set even when the text is unchanged, so rewriting the same result still
// counts as results shown. An unchanged text fires neither Notify nor OnChange.
void TPageModel::SetText(std::string_view name, std::string_view text) {
    TPageComponent& c = Get(name);
    std::string t = c.Rule ? c.Rule(text) : std::string(text);
    RefuseNonFinite(c, t);
    if (c.Role == TComponentRole::Result) resultsWritten_ = true;
    if (t == c.Text) return;
    c.Text = std::move(t);
    Notify(TPageEvent::Text, c.Name);
    RaiseChange(c);
}

// Lists and radio groups show their selected item; with ItemIndex -1 or out of range the result is
// empty.
std::string TPageModel::ShownText(std::string_view name) const {
    const TPageComponent& c = Component(name);
    if (c.Kind == TComponentKind::Grid) return GridText(name);
    if (!IsListKind(c.Kind)) return c.Text;
    if (c.ItemIndex < 0 || c.ItemIndex >= static_cast<int>(c.Items.size())) return {};
    return c.Items[static_cast<std::size_t>(c.ItemIndex)];
}

// The selection survives only if it is still inside the new list. Observers are told even when the
// items are unchanged. OnChange is not called.
void TPageModel::SetItems(std::string_view name, std::vector<std::string> items) {
    TPageComponent& c = Get(name);
    c.Items = std::move(items);
    if (c.ItemIndex >= static_cast<int>(c.Items.size())) c.ItemIndex = -1;
    Notify(TPageEvent::Items, c.Name);
}

// An index out of range quietly becomes -1. Unlike Select, this never calls OnChange, so restoring
// options does not start calculations.
void TPageModel::SetItemIndex(std::string_view name, int index) {
    TPageComponent& c = Get(name);
    if (index < -1 || index >= static_cast<int>(c.Items.size())) index = -1;
    if (c.ItemIndex == index) return;
    c.ItemIndex = index;
    Notify(TPageEvent::Items, c.Name);
}

// Appends each entry changed since results were last written, oldest first, as "caption = shown
// text". Example: "<message>: A = 5; B = 0".
std::string TPageModel::FaultText(const std::exception& error) const {
    std::string text = error.what();
    std::string entries;
    for (const std::string& name : changed_) {
        if (!entries.empty()) entries += "; ";
        entries += Caption(name) + " = " + ShownText(name);
    }
    return entries.empty() ? text : text + ": " + entries;
}

// Returns false only when a failure was caught and reported here. A nested call just runs the
// action, so its exception goes up to the outer boundary, which reports it once.
bool TPageModel::AtBoundary(const std::function<void()>& action, std::string_view origin) {
    if (!running_.empty()) {
        // Called from a handler: the outer event's boundary reports what goes wrong.
        action();
        return true;
    }
    // An entry the user changes is where a later fault may come from, until results are shown again.
    if (const TPageComponent* c = Find(origin); c && c->Role == TComponentRole::Input &&
                                                c->Kind != TComponentKind::Memo &&
                                                c->Kind != TComponentKind::Grid) {
        // Erase then push moves a re-edited entry to the end without duplicating it.
        std::erase(changed_, c->Name);
        changed_.push_back(c->Name);
    }
    // Reset before the action, so the clear below happens only if this action wrote a result.
    // After a failure changed_ keeps the origin, and the next fault still names it.
    resultsWritten_ = false;
    try {
        // The catch clauses are tried in the written order: EAbort and EMathError get their own
        // handling before the EZeltaError and std::exception branches.
        action();
        if (resultsWritten_) changed_.clear();
        return true;
    } catch (const EAbort&) {
        // Stopped on purpose by the page's own handler: nothing to tell.
    } catch (const EMathError& e) {
        // "переполнение" alone would leave the user guessing which of the values it came from.
        ShowMessage(FaultText(e));
    } catch (const EZeltaError& e) {
        ShowMessage(e.what());
    } catch (const std::exception& e) {
        // Whatever else goes wrong in a handler is told as well: it never reaches the window's loop.
        ShowMessage(ExceptionText(e));
    }
    return false;
}

// Focusing first lets the OnExit of the previous component and this component's OnEnter run before
// the new text. An equal text is not written at all.
void TPageModel::UserEdit(std::string_view name, std::string_view text) {
    AtBoundary(
        [&] {
            if (!IsFocused(name)) SetFocus(name);
            if (Text(name) != text) SetText(name, text);
        },
        name);
}

// No origin is given, so focusing alone never adds to the changed entries.
void TPageModel::UserFocus(std::string_view name) {
    AtBoundary([&] { SetFocus(name); });
}

// An unchanged cell calls no OnCellEdit. No origin is passed, and grids are excluded from the
// changed entries in any case.
void TPageModel::EditCell(std::string_view name, int row, int column, std::string_view text) {
    AtBoundary([&] {
        const TPageComponent& c = Component(name);
        if (!IsFocused(name)) SetFocus(name);
        if (Cell(name, row, column) == text) return;
        SetCell(name, row, column, text);
        if (c.OnCellEdit) {
            const auto handler = c.OnCellEdit;
            handler(row, column);
        }
    });
}

// A wrong kind or a missing handler throws straight to the caller instead of becoming a page
// message. The handler is copied before the action runs.
bool TPageModel::LoadGridFile(std::string_view name, const std::string& path) {
    const TPageComponent& c = Component(name);
    if (c.Kind != TComponentKind::Grid || !c.OnLoadFile)
        throw EZeltaError(Ru("в компонент не загружается файл: ") + c.Name);
    const TFileHandler handler = c.OnLoadFile;
    return AtBoundary([&] { handler(path); });
}

// A hidden or disabled action, or one without OnFile, returns false without asking for a file.
// With no answer or an empty path the handler is skipped and the result is still true.
bool TPageModel::ClickFileAction(std::string_view name) {
    const TPageComponent& c = Component(name);
    if (c.Kind != TComponentKind::FileAction) throw EZeltaError(Ru("не действие с файлом: ") + c.Name);
    if (!c.Visible || !c.Enabled || !c.OnFile) return false;
    const TFileRequest request = c.Request;
    const TFileHandler handler = c.OnFile;
    const TPageHandler prepare = c.OnClick;
    return AtBoundary([&] {
        // The action's own first step, before anything is asked; it stops the action with EAbort.
        if (prepare) prepare();
        if (!fileAsker_) throw EZeltaError(Ru("не задано, где спросить имя файла: ") + c.Name);
        const std::optional<std::string> path = fileAsker_(request);
        if (path && !path->empty()) handler(*path);
    });
}

void TPageModel::SetCells(std::string_view name, std::vector<std::vector<std::string>> cells) {
    TPageComponent& c = Get(name);
    c.Cells = std::move(cells);
    Notify(TPageEvent::Cells, c.Name);
}

// Negative indices throw. Otherwise the grid grows to fit. Example: SetCell on an empty grid at
// row 3, column 2 leaves 4 rows, the last with 3 cells. An unchanged cell notifies nothing.
void TPageModel::SetCell(std::string_view name, int row, int column, std::string_view text) {
    TPageComponent& c = Get(name);
    if (row < 0 || column < 0) throw EZeltaError(Ru("нет ячейки таблицы ") + c.Name);
    const auto r = static_cast<std::size_t>(row);
    const auto k = static_cast<std::size_t>(column);
    // Writing past the end grows the grid, as a string grid's row and column counts would be raised.
    if (r >= c.Cells.size()) c.Cells.resize(r + 1);
    RefuseNonFinite(c, text);
    std::vector<std::string>& line = c.Cells[r];
    if (k >= line.size()) line.resize(k + 1);
    if (line[k] == text) return;
    line[k] = std::string(text);
    Notify(TPageEvent::Cells, c.Name);
}

// Never grows the grid: outside the cells it returns a reference to one static empty string.
const std::string& TPageModel::Cell(std::string_view name, int row, int column) const {
    static const std::string kEmpty;
    const TPageComponent& c = Component(name);
    if (row < 0 || column < 0 || static_cast<std::size_t>(row) >= c.Cells.size()) return kEmpty;
    const std::vector<std::string>& line = c.Cells[static_cast<std::size_t>(row)];
    return static_cast<std::size_t>(column) < line.size() ? line[static_cast<std::size_t>(column)] : kEmpty;
}

// Rows are joined with the two-character "\n" text and cells with tabs, the same form as the
// dictionary's line breaks. A data-backed grid lists every row of active data in its visible
// fields. A text grid drops the fixed rows and columns and its trailing blank rows. Example: cells
// {{"","A"},{"r1","5"},{"r2",""}} with 1 fixed row and column gives rows {"5"},{""}; the blank one
// is dropped, leaving "5".
std::string TPageModel::GridText(std::string_view name) const {
    const TPageComponent& c = Component(name);
    std::vector<std::vector<std::string>> rows;
    if (c.Data) {
        // The records the grid shows, in its columns: the visible fields.
        TZeltaMemoryData& data = *c.Data;
        if (data.Active())
            for (int r = 0; r < data.RowCount(); ++r) {
                std::vector<std::string>& row = rows.emplace_back();
                for (int f = 0; f < data.FieldCount(); ++f)
                    if (data.Fields(f).Visible()) row.push_back(data.RowText(r, f));
            }
    } else {
        // Negative fixed counts count as 0, and `from` is clamped so a row shorter than FixedCols
        // yields an empty row.
        for (std::size_t r = static_cast<std::size_t>(std::max(c.FixedRows, 0)); r < c.Cells.size(); ++r) {
            const std::vector<std::string>& line = c.Cells[r];
            const std::size_t from =
                std::min(line.size(), static_cast<std::size_t>(std::max(c.FixedCols, 0)));
            rows.emplace_back(line.begin() + static_cast<std::ptrdiff_t>(from), line.end());
        }
        // Trailing rows with nothing in them (empty or blank cells) are the grid's spare rows, not data.
        auto blank = [](const std::vector<std::string>& row) {
            return std::all_of(row.begin(), row.end(), [](const std::string& cell) {
                return cell.find_first_not_of(' ') == std::string::npos;
            });
        };
        while (!rows.empty() && blank(rows.back())) rows.pop_back();
    }
    std::string text;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (r) text += "\\n";
        for (std::size_t k = 0; k < rows[r].size(); ++k) {
            if (k) text += '\t';
            text += rows[r][k];
        }
    }
    return text;
}

// The Typing filter runs outside the boundary. Inside it SetText then applies the component's
// Rule, so a decimal edit can see two conversions in a row.
void TPageModel::Enter(std::string_view name, std::string_view text) {
    const TPageComponent& c = Component(name);
    const std::string typed = c.Typing ? c.Typing(text) : std::string(text);
    AtBoundary(
        [&] {
            SetFocus(name);
            SetText(name, typed);
        },
        name);
}

// An index out of range throws to the caller, not as a page message. Choosing the current item
// again only moves the focus.
void TPageModel::Select(std::string_view name, int index) {
    TPageComponent& c = Get(name);
    if (index < 0 || index >= static_cast<int>(c.Items.size()))
        throw EZeltaError(Ru("нет элемента списка ") + c.Name + " " + std::to_string(index));
    AtBoundary(
        [&] {
            SetFocus(name);
            if (c.ItemIndex == index) return;
            c.ItemIndex = index;
            Notify(TPageEvent::Items, c.Name);
            RaiseChange(c);
        },
        name);
}

// Hidden or disabled components ignore clicks. A radio button is checked before its handler runs
// and outside the boundary, so it stays checked even if the handler fails.
void TPageModel::Click(std::string_view name) {
    TPageComponent& c = Get(name);
    if (!c.Visible || !c.Enabled) return;
    if (c.Kind == TComponentKind::RadioButton) SetChecked(name, true);
    if (!c.OnClick) return;
    const TPageHandler handler = c.OnClick;
    AtBoundary(handler);
}

bool TPageModel::Accepts(std::string_view name) const {
    const TPageComponent& c = Component(name);
    return c.Visible && c.Enabled && !c.ReadOnly;
}

namespace {

// Returns whether the field changed, so each setter notifies only on a real change.
template <typename TField> bool Assign(TField& field, TField value) {
    if (field == value) return false;
    field = value;
    return true;
}

} // namespace

// Clearing the mark also drops the range message, even when Invalid was already false.
void TPageModel::SetInvalid(std::string_view name, bool invalid) {
    TPageComponent& c = Get(name);
    if (!invalid) c.RangeError.clear();
    if (Assign(c.Invalid, invalid)) Notify(TPageEvent::State, c.Name);
}

void TPageModel::SetVisible(std::string_view name, bool visible) {
    TPageComponent& c = Get(name);
    if (Assign(c.Visible, visible)) Notify(TPageEvent::State, c.Name);
}

void TPageModel::SetEnabled(std::string_view name, bool enabled) {
    TPageComponent& c = Get(name);
    if (Assign(c.Enabled, enabled)) Notify(TPageEvent::State, c.Name);
}

void TPageModel::SetReadOnly(std::string_view name, bool readOnly) {
    TPageComponent& c = Get(name);
    if (Assign(c.ReadOnly, readOnly)) Notify(TPageEvent::State, c.Name);
}

void TPageModel::SetErrorFont(std::string_view name, bool errorFont) {
    TPageComponent& c = Get(name);
    if (Assign(c.ErrorFont, errorFont)) Notify(TPageEvent::State, c.Name);
}

void TPageModel::SetTabStop(std::string_view name, bool tabStop) {
    TPageComponent& c = Get(name);
    if (Assign(c.TabStop, tabStop)) Notify(TPageEvent::State, c.Name);
}

void TPageModel::SetDerived(std::string_view name, bool derived) {
    TPageComponent& c = Get(name);
    if (Assign(c.Derived, derived)) Notify(TPageEvent::State, c.Name);
}

void TPageModel::SetHelpTopic(int topic) {
    if (Assign(helpTopic_, topic)) Notify(TPageEvent::Help, "");
}

// Checking a radio button unchecks every other radio button with the same Panel number, notifying
// each one that changes. Unchecking touches no other component.
void TPageModel::SetChecked(std::string_view name, bool checked) {
    TPageComponent& c = Get(name);
    if (checked && c.Kind == TComponentKind::RadioButton)
        for (TPageComponent& other : components_)
            if (&other != &c && other.Kind == TComponentKind::RadioButton && other.Panel == c.Panel &&
                Assign(other.Checked, false))
                Notify(TPageEvent::State, other.Name);
    if (Assign(c.Checked, checked)) Notify(TPageEvent::State, c.Name);
}

// focused_ is updated before the old component's OnExit runs, so that handler already sees the new
// focus. Observers are told next, then OnEnter runs. Re-focusing the current component does
// nothing.
void TPageModel::SetFocus(std::string_view name) {
    const TPageComponent& c = Component(name);
    if (focused_ == c.Name) return;
    const TPageComponent* left = Find(focused_);
    focused_ = c.Name;
    if (left && left->OnExit) {
        const TPageHandler handler = left->OnExit;
        handler();
    }
    Notify(TPageEvent::Focus, c.Name);
    if (c.OnEnter) {
        const TPageHandler handler = c.OnEnter;
        handler();
    }
}

// Walks the components in order of addition, starting after `name` and wrapping around. It returns
// the first visible, enabled, writable input with TabStop on the same Panel, or an empty string;
// `name` itself is never returned.
std::string TPageModel::NextInput(std::string_view name) const {
    const TPageComponent& from = Component(name);
    const std::size_t n = components_.size();
    std::size_t at = 0;
    while (&components_[at] != &from) ++at;
    for (std::size_t k = 1; k < n; ++k) {
        const TPageComponent& c = components_[(at + k) % n];
        if (c.Role == TComponentRole::Input && c.Panel == from.Panel && c.Visible && c.Enabled && c.TabStop &&
            !c.ReadOnly)
            return c.Name;
    }
    return {};
}

// On a parse failure the range message is cleared, so the mark shows a bad number and not an old
// range message. Value changes only on success; CheckRange clears the mark then.
bool TPageModel::CheckValue(std::string_view name) {
    TPageComponent& c = Get(name);
    long double value = 0;
    if (!DecEditValue(c.Text, value)) {
        c.RangeError.clear();
        SetInvalid(name, true);
        return false;
    }
    if (!CheckRange(name, value)) return false;
    c.Value = value;
    return true;
}

bool TPageModel::CheckRange(std::string_view name, long double value) {
    TPageComponent& c = Get(name);
    if (c.Range.Contains(value)) {
        SetInvalid(name, false);
        return true;
    }
    RefuseValue(name, OutOfRangeMessage(Caption(name), c.Range));
    return false;
}

// Observers are told when the mark is newly set or the message differs, so a new message on an
// already invalid entry is still shown.
void TPageModel::RefuseValue(std::string_view name, std::string message) {
    TPageComponent& c = Get(name);
    const bool changed = c.RangeError != message;
    c.RangeError = std::move(message);
    // The message travels with the mark: the window can show it beside the entry.
    if (!Assign(c.Invalid, true) && !changed) return;
    Notify(TPageEvent::State, c.Name);
}

// Returns the first non-empty message in the order the names are given, or an empty string.
std::string TPageModel::RangeError(std::initializer_list<std::string_view> names) const {
    for (std::string_view name : names)
        if (const std::string& error = Component(name).RangeError; !error.empty()) return error;
    return {};
}

// Example: Label "Mass:" with Symbol "m" gives "Mass m". An empty label with Symbol "C" and unit
// "mg/l" gives "C, mg/l". With nothing at all the component's name is used.
std::string TPageModel::Caption(std::string_view name) const {
    const TPageComponent& c = Component(name);
    std::string caption = TrimBlanks(PlainCaption(c.Label));
    // A colon, comma or dash that leads the eye on to the entry belongs to the layout, not to the name.
    while (!caption.empty() && std::string_view(":,- ").find(caption.back()) != std::string_view::npos)
        caption.pop_back();
    const std::string symbol = TrimBlanks(PlainCaption(c.Symbol));
    if (caption.empty()) {
        // A symbol alone does not say which of two entries it is: the unit does (mg/l or mg-eq/l).
        const std::string unit = TrimBlanks(PlainCaption(c.Unit));
        caption = symbol.empty() || unit.empty() ? symbol : symbol + ", " + unit;
    } else if (!symbol.empty()) {
        caption += " " + symbol;
    }
    return caption.empty() ? c.Name : caption;
}

// Blank text is not marked invalid but still returns false, so an empty date is allowed on screen
// yet never read as a date.
bool TPageModel::CheckDate(std::string_view name) {
    int year = 0, month = 0, day = 0;
    const std::string& text = Text(name);
    const bool date = ParseDateText(text, year, month, day);
    SetInvalid(name, !date && !TrimBlanks(text).empty());
    return date;
}

bool TPageModel::CheckEdits(std::initializer_list<std::string_view> names) {
    bool all = true;
    // CheckValue comes first in the expression, so every edit is checked and marked even after one
    // has failed; `all && CheckValue(...)` would stop at the first failure.
    for (std::string_view name : names) all = CheckValue(name) && all;
    return all;
}

// The number comes from EditNumber on the text, not from the Value that CheckValue stored. A
// failure message is a dictionary text.
bool TPageModel::ReadEdit(std::string_view name, double& value, std::string& message) {
    if (!CheckValue(name)) {
        message = TextByKey("dzcalc152");
        return false;
    }
    value = EditNumber(Text(name));
    message.clear();
    return true;
}

// Moves the handler out for the guard's lifetime, so writes to this component raise no OnChange.
// The destructor moves it back, replacing any handler set meanwhile.
TPageModel::TDetachedChange::TDetachedChange(TPageModel& page, std::string_view name)
    : component_(page.Get(name)), saved_(std::move(component_.OnChange)) {
    component_.OnChange = nullptr;
}

TPageModel::TDetachedChange::~TDetachedChange() {
    component_.OnChange = std::move(saved_);
}

void TPageModel::ShowMessage(std::string_view text) {
    messages_.emplace_back(text);
    Notify(TPageEvent::Message, {});
}

// The swap hands over the queued messages and leaves the queue empty.
std::vector<std::string> TPageModel::TakeMessages() {
    std::vector<std::string> out;
    out.swap(messages_);
    return out;
}

// Names in order of addition, the order in which options are applied and saved.
std::vector<std::string> TPageModel::PersistentNames() const {
    std::vector<std::string> names;
    for (const TPageComponent& c : components_)
        if (c.Persistent) names.push_back(c.Name);
    return names;
}

// For lists the stored text must parse as an index in -1..size-1, else nothing changes and false
// is returned. Text goes through SetText, so rules and OnChange run outside any boundary; an
// EZeltaError there becomes false.
bool TPageModel::ApplyOption(const TZeltaCalcOptions& options, std::string_view name) {
    const TPageComponent& c = Component(name);
    if (IsListKind(c.Kind)) {
        const TZeltaCalcOption* o = options.Find(name);
        int index = 0;
        if (!o || !TryStrToInt(o->Value, index) || index < -1 || index >= static_cast<int>(c.Items.size()))
            return false;
        SetItemIndex(name, index);
        return true;
    }
    // A key the file does not have (a page newer than the file) leaves the page's own starting text: an
    // emptied entry would only be marked as wrong.
    const TZeltaCalcOption* o = options.Find(name);
    if (!o) return false;
    try {
        SetText(name, o->Value);
    } catch (const EZeltaError&) {
        return false;
    }
    return true;
}

// Lists store ItemIndex as a decimal number and every other kind stores its raw Text; ApplyOption
// reads the same two forms back.
void TPageModel::SaveOption(TZeltaCalcOptions& options, std::string_view name) const {
    const TPageComponent& c = Component(name);
    options.Set(name, IsListKind(c.Kind) ? std::to_string(c.ItemIndex) : c.Text);
}

void TPageModel::ApplyOptions(const TZeltaCalcOptions& options) {
    // Each key is applied alone, and the results are ignored: a key that is missing or bad leaves
    // that component as it was.
    for (const std::string& name : PersistentNames()) ApplyOption(options, name);
}

void TPageModel::SaveOptions(TZeltaCalcOptions& options) const {
    for (const std::string& name : PersistentNames()) SaveOption(options, name);
}

} // namespace zc
