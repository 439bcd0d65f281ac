#include "app/PageModel.h"

#include "app/DecEditRules.h"
#include "app/MultiLang.h"
#include "common/Errors.h"
#include "common/Numbers.h"
#include "common/Text1251.h"

#include <algorithm>
#include <charconv>

namespace zc {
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

TPageComponent& TPageModel::Get(std::string_view name) {
    return const_cast<TPageComponent&>(Component(name));
}

void TPageModel::Notify(TPageEvent event, const std::string& name) {
    if (observer_) observer_(event, name);
}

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
    const TPageHandler handler = c.OnChange; // the handler may detach or replace itself
    handler();
}

void TPageModel::SetText(std::string_view name, std::string_view text) {
    TPageComponent& c = Get(name);
    std::string t = c.Rule ? c.Rule(text) : std::string(text);
    if (t == c.Text) return;
    c.Text = std::move(t);
    Notify(TPageEvent::Text, c.Name);
    RaiseChange(c);
}

std::string TPageModel::ShownText(std::string_view name) const {
    const TPageComponent& c = Component(name);
    if (c.Kind != TComponentKind::List) return c.Text;
    if (c.ItemIndex < 0 || c.ItemIndex >= static_cast<int>(c.Items.size())) return {};
    return c.Items[static_cast<std::size_t>(c.ItemIndex)];
}

void TPageModel::SetItems(std::string_view name, std::vector<std::string> items) {
    TPageComponent& c = Get(name);
    c.Items = std::move(items);
    if (c.ItemIndex >= static_cast<int>(c.Items.size())) c.ItemIndex = -1;
    Notify(TPageEvent::Items, c.Name);
}

void TPageModel::SetItemIndex(std::string_view name, int index) {
    TPageComponent& c = Get(name);
    if (index < -1 || index >= static_cast<int>(c.Items.size())) index = -1;
    if (c.ItemIndex == index) return;
    c.ItemIndex = index;
    Notify(TPageEvent::Items, c.Name);
}

void TPageModel::AtBoundary(const std::function<void()>& action) {
    if (!running_.empty()) {
        // Called from a handler: the outer event's boundary reports what goes wrong.
        action();
        return;
    }
    try {
        action();
    } catch (const EZeltaError& e) {
        ShowMessage(e.what());
    }
}

void TPageModel::Enter(std::string_view name, std::string_view text) {
    const TPageComponent& c = Component(name);
    const std::string typed = c.Typing ? c.Typing(text) : std::string(text);
    AtBoundary([&] {
        SetFocus(name);
        SetText(name, typed);
    });
}

void TPageModel::Select(std::string_view name, int index) {
    TPageComponent& c = Get(name);
    if (index < 0 || index >= static_cast<int>(c.Items.size()))
        throw EZeltaError(Ru("нет элемента списка ") + c.Name + " " + std::to_string(index));
    AtBoundary([&] {
        SetFocus(name);
        if (c.ItemIndex == index) return;
        c.ItemIndex = index;
        Notify(TPageEvent::Items, c.Name);
        RaiseChange(c);
    });
}

void TPageModel::Click(std::string_view name) {
    TPageComponent& c = Get(name);
    if (!c.Visible || !c.Enabled || !c.OnClick) return;
    const TPageHandler handler = c.OnClick;
    AtBoundary(handler);
}

bool TPageModel::Accepts(std::string_view name) const {
    const TPageComponent& c = Component(name);
    return c.Visible && c.Enabled && !c.ReadOnly;
}

namespace {

template <typename TField> bool Assign(TField& field, TField value) {
    if (field == value) return false;
    field = value;
    return true;
}

} // namespace

void TPageModel::SetInvalid(std::string_view name, bool invalid) {
    TPageComponent& c = Get(name);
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

void TPageModel::SetFocus(std::string_view name) {
    const TPageComponent& c = Component(name);
    if (focused_ == c.Name) return;
    focused_ = c.Name;
    Notify(TPageEvent::Focus, c.Name);
    if (c.OnEnter) {
        const TPageHandler handler = c.OnEnter;
        handler();
    }
}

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

bool TPageModel::CheckValue(std::string_view name) {
    TPageComponent& c = Get(name);
    long double value = 0;
    const bool ok = DecEditValue(c.Text, value);
    if (ok) c.Value = value;
    SetInvalid(name, !ok);
    return ok;
}

bool TPageModel::CheckEdits(std::initializer_list<std::string_view> names) {
    bool all = true;
    for (std::string_view name : names) all = CheckValue(name) && all;
    return all;
}

bool TPageModel::ReadEdit(std::string_view name, double& value, std::string& message) {
    if (!CheckValue(name)) {
        message = TextByKey("dzcalc152");
        return false;
    }
    value = EditNumber(Text(name));
    message.clear();
    return true;
}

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

std::vector<std::string> TPageModel::TakeMessages() {
    std::vector<std::string> out;
    out.swap(messages_);
    return out;
}

std::vector<std::string> TPageModel::PersistentNames() const {
    std::vector<std::string> names;
    for (const TPageComponent& c : components_)
        if (c.Persistent) names.push_back(c.Name);
    return names;
}

bool TPageModel::ApplyOption(const TZeltaCalcOptions& options, std::string_view name) {
    const TPageComponent& c = Component(name);
    if (c.Kind == TComponentKind::List) {
        const TZeltaCalcOption* o = options.Find(name);
        int index = 0;
        if (!o || !TryStrToInt(o->Value, index) || index < -1 || index >= static_cast<int>(c.Items.size()))
            return false;
        SetItemIndex(name, index);
        return true;
    }
    try {
        SetText(name, options.Get(name));
    } catch (const EZeltaError&) {
        return false;
    }
    return true;
}

void TPageModel::SaveOption(TZeltaCalcOptions& options, std::string_view name) const {
    const TPageComponent& c = Component(name);
    options.Set(name, c.Kind == TComponentKind::List ? std::to_string(c.ItemIndex) : c.Text);
}

void TPageModel::ApplyOptions(const TZeltaCalcOptions& options) {
    for (const std::string& name : PersistentNames()) ApplyOption(options, name);
}

void TPageModel::SaveOptions(TZeltaCalcOptions& options) const {
    for (const std::string& name : PersistentNames()) SaveOption(options, name);
}

} // namespace zc
