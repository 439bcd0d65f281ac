#pragma once
// The page model: what a page's components hold and how they react, without a window. A page derives
// from TPageModel, declares its components in tab order and attaches its handlers; the desktop program
// binds widgets to the components by name, zcalc run drives them from the command line, and the
// options file reads and writes their texts by name.
#include "app/ZeltaCalcOptions.h"

#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zc {

// The widget a component stands for.
enum class TComponentKind {
    Edit,        // single-line text
    DecimalEdit, // numeric input or result: shows "." as the decimal sign, CheckValue marks bad text
    FormulaEdit, // chemical formula in the formula edit's internal form
    Memo,        // lines of text, joined by "\r\n"
    Label,       // caption or status text
    List,        // items with a selected index (combo box, list box, radio group)
    Button
};

// What the component is for; zcalc run prints inputs, results and status texts.
enum class TComponentRole { Input, Result, Status, Other };

using TPageHandler = std::function<void()>;
// The text rule of a component: what it keeps of a text written into it.
using TTextRule = std::function<std::string(std::string_view)>;

struct TPageComponent {
    std::string Name;
    TComponentKind Kind = TComponentKind::Edit;
    TComponentRole Role = TComponentRole::Other;

    std::string Text;               // for a list: unused (see TPageModel::ShownText)
    std::vector<std::string> Items; // lists
    int ItemIndex = -1;             // lists; -1 when nothing is selected
    long double Value = 0;          // decimal edits: the number of the last successful CheckValue

    bool Invalid = false; // decimal edits: the text failed CheckValue (painted light red)
    bool Visible = true;
    bool Enabled = true;
    bool ReadOnly = false;
    bool TabStop = true;
    bool ErrorFont = false;  // the text is painted in the error colour
    bool Persistent = false; // kept in the options file under the component's name
    int Panel = 0;           // Enter moves to the next input of the same panel

    // Set by the page when it declares the component.
    TPageHandler OnChange; // after every change of the text, or of the index chosen by the user
    TPageHandler OnClick;  // buttons
    TPageHandler OnEnter;  // when the component takes the focus
    TTextRule Rule;        // applied to every text written into the component (decimal and formula edits)
    TTextRule Typing;      // what typing the given text puts in (key filters); empty: everything
};

// What changed, for the widget binding.
enum class TPageEvent { Text, Items, State, Focus, Message };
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
    // Clicks a button (nothing happens when it is disabled or hidden).
    void Click(std::string_view name);
    // Whether the user can enter or choose something in the component now: shown, enabled, writable.
    bool Accepts(std::string_view name) const;

    // State of the components; each change is reported to the observer.
    void SetInvalid(std::string_view name, bool invalid);
    void SetVisible(std::string_view name, bool visible);
    void SetEnabled(std::string_view name, bool enabled);
    void SetReadOnly(std::string_view name, bool readOnly);
    void SetErrorFont(std::string_view name, bool errorFont);
    void SetTabStop(std::string_view name, bool tabStop);

    // Focus: the name of the focused component, empty when none. SetFocus raises the OnEnter of a
    // component that was not focused.
    const std::string& Focused() const { return focused_; }
    bool IsFocused(std::string_view name) const { return focused_ == name; }
    void SetFocus(std::string_view name);
    // Where Enter moves from `name`: the next input of the same panel in tab order that can take the
    // focus (wrapping round); empty when there is none.
    std::string NextInput(std::string_view name) const;
    // The page became the active page of the main window.
    virtual void PageActivated() {}

    // Decimal edits. CheckValue converts the text ("," and "." both count as the decimal sign, a lone
    // "-" is 0), stores the number on success and sets or clears the invalid mark.
    bool CheckValue(std::string_view name);
    long double Value(std::string_view name) const { return Component(name).Value; }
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
    // an absent key empties a text. It returns false when the key does not apply (a list index that is
    // absent, not a number or out of range: nothing changes) or when a handler failed on the new text.
    std::vector<std::string> PersistentNames() const;
    bool ApplyOption(const TZeltaCalcOptions& options, std::string_view name);
    void SaveOption(TZeltaCalcOptions& options, std::string_view name) const;
    // Every persistent component in tab order; a key that does not apply is skipped.
    // A page whose components depend on each other's restored state completes the restore here.
    virtual void ApplyOptions(const TZeltaCalcOptions& options);
    void SaveOptions(TZeltaCalcOptions& options) const;

    // One observer, the widget binding; it is told after each change.
    void SetObserver(TPageObserver observer) { observer_ = std::move(observer); }

protected:
    // Declares the next component in tab order. Decimal edits get their text rule here.
    TPageComponent& Add(std::string name, TComponentKind kind, TComponentRole role);
    TPageComponent& Get(std::string_view name);

private:
    void Notify(TPageEvent event, const std::string& name);
    void RaiseChange(TPageComponent& c);
    // Runs a user action; an EZeltaError from a handler becomes a message.
    void AtBoundary(const std::function<void()>& action);

    std::deque<TPageComponent> components_;
    std::map<std::string, TPageComponent*, std::less<>> byName_;
    std::vector<const TPageComponent*> running_; // handlers under way, innermost last
    std::string focused_;
    std::vector<std::string> messages_;
    TPageObserver observer_;
};

} // namespace zc
