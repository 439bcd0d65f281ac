/*
 * Connects the widgets of a page to its TPageModel through per-class adapters. A static map keyed
 * by Qt meta-object class names holds one adapter per widget class, and FindWidgetAdapter climbs a
 * widget's class chain to the nearest entry. The TPageBinding constructor finds each component's
 * widget by object name, checks that its adapter accepts the component's kind, and lets the
 * adapter connect the widget's signals to UserEdit, UserSelect or UserClick, which forward to the
 * model. Model changes come back through an observer into Update and ToWidget, which call the
 * adapter's Show with syncing_ set, so the signals this raises are not taken for the user's. An
 * event filter on every bound widget turns focus changes and some key presses into model calls.
 */
#include "widgets/PageBinding.h"

#include "common/Errors.h"
#include "widgets/FileDialogs.h"
#include "widgets/HelpWindow.h"
#include "widgets/PageDateEdit.h"
#include "widgets/PageGrid.h"
#include "widgets/QtText.h"
#include "widgets/ZeltaChemicalEdits.h"
#include "widgets/ZeltaChemicalLabels.h"
#include "widgets/ZeltaDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zc {
namespace {

// The model keeps memo lines joined by "\r\n", the widget by "\n": "a\r\nb" is shown as "a\nb".
// Show compares against this form so an unchanged text is not rewritten.
QString MemoText(const std::string& text) {
    QString s = Qs(text);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

// On error the role becomes red; otherwise it goes back to the application palette's colour for
// that widget, so a cleared error leaves no trace.
void SetTextColor(QWidget* w, QPalette::ColorRole role, bool error) {
    QPalette p = w->palette();
    p.setColor(role, error ? QColor(Qt::red) : QApplication::palette(w).color(role));
    w->setPalette(p);
}

// Why an entry is marked, at hand where the mark is: its tooltip while the number is out of range (the
// tooltip it had before comes back after).
void ShowRangeError(QWidget* w, const std::string& error) {
    // The designed tooltip is saved only while nothing is saved yet. With tip "Mass", the error
    // "too big" saves "Mass"; a following "too small" replaces only the shown tip, and clearing
    // the error brings "Mass" back and empties the property.
    static const char* const kOwnTip = "zcOwnToolTip";
    if (!error.empty()) {
        if (!w->property(kOwnTip).isValid()) w->setProperty(kOwnTip, w->toolTip());
        w->setToolTip(Qs(error));
    } else if (const QVariant own = w->property(kOwnTip); own.isValid()) {
        w->setToolTip(own.toString());
        w->setProperty(kOwnTip, QVariant());
    }
}

class TDecEditAdapter : public TWidgetAdapter {
public:
    bool Accepts(TComponentKind kind) const override { return kind == TComponentKind::DecimalEdit; }
    // Connect runs once per widget, from the binding's constructor. The name is copied into the
    // lambda, which outlives this call; using the binding as the connection's context drops the
    // connection when the binding is destroyed.
    void Connect(TPageBinding& binding, const TPageComponent& c, QWidget* w) const override {
        auto* dec = static_cast<TChDecEdit*>(w);
        if (c.Role == TComponentRole::Result) dec->MakeResultField();
        const std::string name = c.Name;
        QObject::connect(dec, &TChDecEdit::Changed, &binding,
                         [&binding, dec, name] { binding.UserEdit(name, FromQs(dec->text())); });
    }
    void Show(TPageBinding&, const TPageComponent& c, QWidget* w) const override {
        auto* dec = static_cast<TChDecEdit*>(w);
        const QString text = Qs(c.Text);
        // Compared first because setText moves the cursor; an echo of the user's own typing leaves
        // the text equal and the cursor where it was.
        if (dec->text() != text) {
            dec->setText(text);
            // A long result is read from its first digit: scrolled to its end it would look smaller.
            if (!dec->hasFocus()) dec->setCursorPosition(0);
        }
        // A result is read-only whatever ReadOnly says.
        dec->setReadOnly(c.ReadOnly || c.Role == TComponentRole::Result);
        // The colour choice is ordered: Invalid wins over Derived, Derived over TabStop, so an
        // input both invalid and derived gets the invalid colour; an empty QColor is passed for an
        // ordinary input.
        if (c.Role != TComponentRole::Result) {
            // An input the model keeps out of the tab order shows a result for now (an input and a
            // result that swap roles): tinted, and reached only by a click. An input written from the
            // one in use (two views of one value) is tinted lighter while that one has the focus.
            dec->SetColor(c.Invalid   ? ColorFromBgr(kDecEditInvalidColor)
                          : c.Derived ? ColorFromBgr(kDecEditDerivedColor)
                          : c.TabStop ? QColor()
                                      : ColorFromBgr(kDecEditResultColor));
            // Tab reaches it too; it becomes the input only when clicked or typed into (eventFilter).
            dec->setFocusPolicy(Qt::StrongFocus);
            ShowRangeError(dec, c.RangeError);
        }
        // The error font colour applies to inputs and results alike.
        SetTextColor(dec, QPalette::Text, c.ErrorFont);
    }
};

class TFormulaEditAdapter : public TWidgetAdapter {
public:
    bool Accepts(TComponentKind kind) const override { return kind == TComponentKind::FormulaEdit; }
    void Connect(TPageBinding& binding, const TPageComponent& c, QWidget* w) const override {
        auto* formula = static_cast<TZeltaChemFEdit*>(w);
        const std::string name = c.Name;
        QObject::connect(formula, &TZeltaChemFEdit::Changed, &binding,
                         [&binding, formula, name] { binding.UserEdit(name, formula->Text()); });
    }
    void Show(TPageBinding&, const TPageComponent& c, QWidget* w) const override {
        auto* formula = static_cast<TZeltaChemFEdit*>(w);
        // Set only when the text differs from the model's.
        if (formula->Text() != c.Text) formula->SetText(c.Text);
    }
};

class TLineEditAdapter : public TWidgetAdapter {
public:
    bool Accepts(TComponentKind kind) const override { return kind == TComponentKind::Edit; }
    void Connect(TPageBinding& binding, const TPageComponent& c, QWidget* w) const override {
        const std::string name = c.Name;
        // textEdited comes only from the user, not from setText, so Show's writes do not echo
        // back.
        QObject::connect(static_cast<QLineEdit*>(w), &QLineEdit::textEdited, &binding,
                         [&binding, name](const QString& t) { binding.UserEdit(name, FromQs(t)); });
    }
    void Show(TPageBinding&, const TPageComponent& c, QWidget* w) const override {
        auto* edit = static_cast<QLineEdit*>(w);
        if (edit->text() != Qs(c.Text)) edit->setText(Qs(c.Text));
        edit->setReadOnly(c.ReadOnly);
    }
};

class TMemoAdapter : public TWidgetAdapter {
public:
    bool Accepts(TComponentKind kind) const override { return kind == TComponentKind::Memo; }
    void Connect(TPageBinding& binding, const TPageComponent& c, QWidget* w) const override {
        auto* memo = static_cast<QPlainTextEdit*>(w);
        const std::string name = c.Name;
        // textChanged also fires on setPlainText; the writes that Show makes are dropped by
        // UserEdit while syncing_ is set. Lines go back to the model joined by "\r\n".
        QObject::connect(memo, &QPlainTextEdit::textChanged, &binding, [&binding, memo, name] {
            QString t = memo->toPlainText();
            t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
            binding.UserEdit(name, FromQs(t));
        });
    }
    void Show(TPageBinding&, const TPageComponent& c, QWidget* w) const override {
        auto* memo = static_cast<QPlainTextEdit*>(w);
        if (memo->toPlainText() != MemoText(c.Text)) memo->setPlainText(MemoText(c.Text));
        memo->setReadOnly(c.ReadOnly);
    }
};

class TComboAdapter : public TWidgetAdapter {
public:
    bool Accepts(TComponentKind kind) const override { return kind == TComponentKind::List; }
    void Connect(TPageBinding& binding, const TPageComponent& c, QWidget* w) const override {
        const std::string name = c.Name;
        // activated comes only from the user, not from setCurrentIndex.
        QObject::connect(static_cast<QComboBox*>(w), &QComboBox::activated, &binding,
                         [&binding, name](int index) { binding.UserSelect(name, index); });
    }
    void Show(TPageBinding&, const TPageComponent& c, QWidget* w) const override {
        auto* combo = static_cast<QComboBox*>(w);
        QStringList items;
        for (const auto& i : c.Items) items << Qs(i);
        QStringList current;
        for (int i = 0; i < combo->count(); ++i) current << combo->itemText(i);
        // The items are rebuilt only when their texts differ, so an unchanged list keeps its
        // widget state.
        if (current != items) {
            combo->clear();
            combo->addItems(items);
        }
        // An index of -1 leaves no item current, as Qt handles it.
        combo->setCurrentIndex(c.ItemIndex);
    }
};

// A group box whose radio buttons are the items, made from the component's items.
class TRadioGroupAdapter : public TWidgetAdapter {
public:
    bool Accepts(TComponentKind kind) const override { return kind == TComponentKind::RadioGroup; }
    void Connect(TPageBinding& binding, const TPageComponent& c, QWidget* w) const override {
        // The button group is made once in Connect and found again by object name in Show; Connect
        // runs for every widget before the first Refresh, so the lookup finds it.
        auto* group = new QButtonGroup(w);
        group->setObjectName(QStringLiteral("RadioButtons"));
        const std::string name = c.Name;
        // A button's id is its item index, so the clicked id is the index the model selects.
        QObject::connect(group, &QButtonGroup::idClicked, &binding,
                         [&binding, name](int index) { binding.UserSelect(name, index); });
    }
    void Show(TPageBinding& binding, const TPageComponent& c, QWidget* w) const override {
        auto* box = static_cast<QGroupBox*>(w);
        auto* group =
            box->findChild<QButtonGroup*>(QStringLiteral("RadioButtons"), Qt::FindDirectChildrenOnly);
        // A designed box without a layout gets a vertical one, which owns the buttons' placement.
        if (!box->layout()) new QVBoxLayout(box);
        const QList<QAbstractButton*> buttons = group->buttons();
        // The buttons are rebuilt only when count or texts differ: items ["A","B"] against buttons
        // "A","C" rebuild both.
        bool same = buttons.size() == static_cast<int>(c.Items.size());
        for (int i = 0; same && i < buttons.size(); ++i)
            same = buttons[i]->text() == Qs(c.Items[std::size_t(i)]);
        if (!same) {
            for (QAbstractButton* b : buttons) {
                group->removeButton(b);
                // Each old button is deleted; Watch drops its entry from names_ when it is
                // destroyed.
                delete b;
            }
            for (std::size_t i = 0; i < c.Items.size(); ++i) {
                auto* radio = new QRadioButton(Qs(c.Items[i]), box);
                // Buttons are named after the component plus their index, e.g. "Kind0", "Kind1".
                radio->setObjectName(Qs(c.Name) + QString::number(i));
                group->addButton(radio, static_cast<int>(i));
                box->layout()->addWidget(radio);
                // Tab lands on a button: the focus is the group's.
                binding.Watch(radio, c.Name);
            }
        }
        // button() returns null for an index with no button, e.g. -1, which leads to the clearing
        // branch.
        if (QAbstractButton* checked = group->button(c.ItemIndex)) {
            checked->setChecked(true);
        } else if (QAbstractButton* current = group->checkedButton()) {
            // Nothing chosen: every button goes off.
            group->setExclusive(false);
            current->setChecked(false);
            group->setExclusive(true);
        }
    }
};

class TFormulaLabelAdapter : public TWidgetAdapter {
public:
    // Three adapters accept Label; which one a label gets is decided by its class in
    // FindWidgetAdapter, not by the kind.
    bool Accepts(TComponentKind kind) const override { return kind == TComponentKind::Label; }
    void Connect(TPageBinding&, const TPageComponent&, QWidget*) const override {}
    void Show(TPageBinding&, const TPageComponent& c, QWidget* w) const override {
        static_cast<TZeltaChemFLabel*>(w)->SetCaption(c.Text);
    }
};

// A unit label whose markup the page changes ("г/м#u3#" or "мг/л").
class TUnitLabelAdapter : public TWidgetAdapter {
public:
    bool Accepts(TComponentKind kind) const override { return kind == TComponentKind::Label; }
    void Connect(TPageBinding&, const TPageComponent&, QWidget*) const override {}
    void Show(TPageBinding&, const TPageComponent& c, QWidget* w) const override {
        auto* label = static_cast<TZtUniLabel*>(w);
        // Set only when the markup differs from the model's.
        if (label->Caption() != c.Text) label->SetCaption(c.Text);
    }
};

class TLabelAdapter : public TWidgetAdapter {
public:
    bool Accepts(TComponentKind kind) const override { return kind == TComponentKind::Label; }
    void Connect(TPageBinding&, const TPageComponent&, QWidget*) const override {}
    void Show(TPageBinding&, const TPageComponent& c, QWidget* w) const override {
        auto* label = static_cast<QLabel*>(w);
        label->setText(Qs(c.Text));
        SetTextColor(label, QPalette::WindowText, c.ErrorFont);
    }
};

class TButtonAdapter : public TWidgetAdapter {
public:
    bool Accepts(TComponentKind kind) const override {
        return kind == TComponentKind::Button || kind == TComponentKind::FileAction;
    }
    void Connect(TPageBinding& binding, const TPageComponent& c, QWidget* w) const override {
        const std::string name = c.Name;
        QObject::connect(static_cast<QAbstractButton*>(w), &QAbstractButton::clicked, &binding,
                         [&binding, name] { binding.UserClick(name); });
    }
    void Show(TPageBinding&, const TPageComponent& c, QWidget* w) const override {
        auto* button = static_cast<QAbstractButton*>(w);
        // A model text always wins. Without one, the component's Label fills in only a button with
        // neither text nor icon, so designed captions and icon-only buttons are kept.
        if (!c.Text.empty())
            button->setText(Qs(c.Text));
        else if (button->text().isEmpty() && button->icon().isNull() && !c.Label.empty())
            button->setText(Qs(c.Label));
    }
};

// A radio button of its own (not one of a radio group's items): checked as the model says.
class TRadioButtonAdapter : public TWidgetAdapter {
public:
    bool Accepts(TComponentKind kind) const override { return kind == TComponentKind::RadioButton; }
    void Connect(TPageBinding& binding, const TPageComponent& c, QWidget* w) const override {
        // The radio buttons of one model panel are siblings or one button group: Qt's exclusivity agrees
        // with the model's.
        auto* radio = static_cast<QRadioButton*>(w);
        const std::string name = c.Name;
        // A click goes to the model as a click, not as a selection; the model decides which button
        // ends up checked.
        QObject::connect(radio, &QAbstractButton::clicked, &binding,
                         [&binding, name] { binding.UserClick(name); });
    }
    void Show(TPageBinding&, const TPageComponent& c, QWidget* w) const override {
        auto* radio = static_cast<QRadioButton*>(w);
        // The Label fills in only a button designed without text.
        if (radio->text().isEmpty() && !c.Label.empty()) radio->setText(Qs(c.Label));
        radio->setChecked(c.Checked);
    }
};

// A part of the page: only shown or hidden, enabled or not, as every component is.
class TPanelAdapter : public TWidgetAdapter {
public:
    bool Accepts(TComponentKind kind) const override { return kind == TComponentKind::Panel; }
    void Connect(TPageBinding&, const TPageComponent&, QWidget*) const override {}
    // Visibility and the enabled state are set by ToWidget for every kind, so a panel needs
    // nothing more.
    void Show(TPageBinding&, const TPageComponent&, QWidget*) const override {}
};

std::map<std::string, std::unique_ptr<TWidgetAdapter>>& Adapters() {
    // Built once on first use. Keys are the class names as Qt's meta-objects spell them, namespace
    // included.
    static std::map<std::string, std::unique_ptr<TWidgetAdapter>> adapters = [] {
        std::map<std::string, std::unique_ptr<TWidgetAdapter>> a;
        a["zc::TChDecEdit"] = std::make_unique<TDecEditAdapter>();
        a["zc::TZeltaChemFEdit"] = std::make_unique<TFormulaEditAdapter>();
        a["QLineEdit"] = std::make_unique<TLineEditAdapter>();
        a["QPlainTextEdit"] = std::make_unique<TMemoAdapter>();
        a["QComboBox"] = std::make_unique<TComboAdapter>();
        a["QGroupBox"] = std::make_unique<TRadioGroupAdapter>();
        a["zc::TZeltaChemFLabel"] = std::make_unique<TFormulaLabelAdapter>();
        a["zc::TZtUniLabel"] = std::make_unique<TUnitLabelAdapter>();
        a["QLabel"] = std::make_unique<TLabelAdapter>();
        // Reached by every button class without an entry of its own; QRadioButton has one and is
        // found first.
        a["QAbstractButton"] = std::make_unique<TButtonAdapter>();
        a["QRadioButton"] = std::make_unique<TRadioButtonAdapter>();
        a["zc::TPageDateEdit"] = MakeDateEditAdapter();
        a["QTableView"] = MakeGridAdapter();
        // Any widget without an adapter of its own can be a panel, and only a panel.
        a["QWidget"] = std::make_unique<TPanelAdapter>();
        return a;
    }();
    return adapters;
}

} // namespace

// The most derived class is tried first and the first hit wins: a QTextEdit, with no entry, passes
// QAbstractScrollArea and QFrame and gets the QWidget entry, which accepts only a Panel.
const TWidgetAdapter* FindWidgetAdapter(const QWidget* w) {
    const auto& adapters = Adapters();
    for (const QMetaObject* meta = w->metaObject(); meta; meta = meta->superClass()) {
        auto it = adapters.find(meta->className());
        if (it != adapters.end()) return it->second.get();
    }
    return nullptr;
}

void RegisterWidgetAdapter(const char* className, std::unique_ptr<TWidgetAdapter> adapter) {
    // A class already in the map gets its adapter replaced.
    Adapters()[className] = std::move(adapter);
}

// The binding is a child of root; the model's lifetime token is held weakly so every later call
// can tell whether the model still exists.
TPageBinding::TPageBinding(QWidget* root, TPageModel& model, std::initializer_list<const char*> ownWidgets)
    : QObject(root), model_(model), root_(root), lifetime_(model.Lifetime()) {
    const std::set<std::string> own(ownWidgets.begin(), ownWidgets.end());
    for (const TPageComponent& c : model_.Components()) {
        // Components named in ownWidgets are neither looked up nor connected, and Widget() returns
        // null for them.
        if (own.count(c.Name)) continue;
        // The search reaches all descendants of root, not only its direct children.
        QWidget* w = root->findChild<QWidget*>(QString::fromStdString(c.Name));
        // A missing widget or an adapter that refuses the kind stops the binding at once with an
        // error naming the widget.
        if (!w) throw EZeltaError("the page has no widget named " + c.Name);
        const TWidgetAdapter* adapter = FindWidgetAdapter(w);
        if (!adapter || !adapter->Accepts(c.Kind))
            throw EZeltaError("the widget " + c.Name + " (" + w->metaObject()->className() +
                              ") cannot stand for a component of the kind " + KindName(c.Kind));
        // The widget is held through QPointer, so ToWidget skips it once it has been deleted.
        widgets_[c.Name] = {w, adapter};
        names_[w] = c.Name;
        w->installEventFilter(this);
        adapter->Connect(*this, c, w);
    }
    // From here on, each model change reaches Update.
    observer_ =
        model_.AddObserver([this](TPageEvent event, const std::string& name) { Update(event, name); });
    model_.SetFileAsker(
        [this](const TFileRequest& request) -> std::optional<std::string> {
            // The filter string is split at ";;" with empty parts dropped: "Text (*.txt);;All (*)"
            // gives two filters. A cancelled dialog returns an empty path, which the model
            // receives as no answer.
            const QStringList filters = Qs(request.Filter).split(QStringLiteral(";;"), Qt::SkipEmptyParts);
            const QString path = request.Save
                                     ? AskSaveFileName(root_, Qs(request.Title), filters, Qs(request.Suffix))
                                     : AskOpenFileName(root_, Qs(request.Title), filters);
            if (path.isEmpty()) return std::nullopt;
            return PathFromQs(path);
        },
        this);
    // Refresh first so the widgets show the model's state before help and messages appear.
    Refresh();
    ShowHelpTopic();
    // Messages raised while the model was made, before any window showed it.
    ShowMessages();
}

TPageBinding::~TPageBinding() {
    // The model may be gone already (a window torn down in any order): then there is nothing to detach.
    if (!ModelAlive()) return;
    model_.RemoveObserver(observer_);
    model_.ClearFileAsker(this);
}

void TPageBinding::Watch(QWidget* part, const std::string& name) {
    // The part's focus counts as the component's, through the same eventFilter.
    names_[part] = name;
    part->installEventFilter(this);
    // The entry is dropped when the part dies, so a rebuilt radio group leaves no stale pointer in
    // names_.
    connect(part, &QObject::destroyed, this, [this, part] { names_.erase(part); });
}

QWidget* TPageBinding::Widget(const std::string& name) const {
    auto it = widgets_.find(name);
    // Null for an unknown or own-bound name and for a widget already deleted.
    return it == widgets_.end() ? nullptr : it->second.Widget.data();
}

void TPageBinding::UserEdit(const std::string& name, const std::string& text) {
    // Signals raised while ToWidget writes a widget, or after the model is gone, reach no model.
    if (syncing_ || !ModelAlive()) return;
    model_.UserEdit(name, text);
}

void TPageBinding::UserSelect(const std::string& name, int index) {
    if (syncing_ || !ModelAlive()) return;
    // An index outside the model's items is ignored: with three items, 3 and -1 are both dropped.
    if (index < 0 || index >= static_cast<int>(model_.Component(name).Items.size())) return;
    model_.Select(name, index);
}

void TPageBinding::UserClick(const std::string& name) {
    if (syncing_ || !ModelAlive()) return;
    // A file action goes through its own entry point, so the model can ask for a path through the
    // file asker set in the constructor.
    if (model_.Component(name).Kind == TComponentKind::FileAction)
        model_.ClickFileAction(name);
    else
        model_.Click(name);
}

void TPageBinding::Refresh() {
    for (const TPageComponent& c : model_.Components()) ToWidget(c);
}

void TPageBinding::ToWidget(const TPageComponent& c) {
    auto it = widgets_.find(c.Name);
    if (it == widgets_.end() || !it->second.Widget) return;
    QWidget* w = it->second.Widget;
    // The previous flag is restored rather than cleared, so a ToWidget nested inside another's
    // Show does not end the outer one's sync early.
    const bool was = syncing_;
    syncing_ = true;
    it->second.Adapter->Show(*this, c, w);
    // Visibility and the enabled state are set after Show, for every kind.
    w->setVisible(c.Visible);
    w->setEnabled(c.Enabled);
    syncing_ = was;
}

void TPageBinding::ShowHelpTopic() {
    // The page's own help now (a mode of the page with a help of its own) before its tab's.
    SetHelpContext(root_, model_.HelpTopic());
}

void TPageBinding::ShowMessages() {
    // Shown once the model's handler is over, as the program's message box.
    for (const std::string& text : model_.TakeMessages()) ShowMessageBoxLater(text, this);
}

void TPageBinding::Update(TPageEvent event, const std::string& name) {
    // Message and Help events carry no component; the others need a bound widget, and a name with
    // none, e.g. an own-bound one, is ignored.
    if (event == TPageEvent::Message) {
        ShowMessages();
        return;
    }
    if (event == TPageEvent::Help) {
        ShowHelpTopic();
        return;
    }
    QWidget* w = Widget(name);
    if (!w) return;
    if (event == TPageEvent::Focus) {
        // setFocus raises FocusIn, which eventFilter forwards to the model only when the model
        // does not yet see the component focused.
        if (!w->hasFocus()) w->setFocus();
        return;
    }
    // Any other event rewrites just that component.
    ToWidget(model_.Component(name));
}

namespace {

// A key that changes an edit's text (typing, deleting, pasting, cutting, undoing).
bool EditsText(const QKeyEvent* key) {
    // Copy is not in the list: Ctrl+C leaves the text alone.
    if (key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Cut) ||
        key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo))
        return true;
    if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete) return true;
    // Shift and keypad keys still count as typing, so Shift+A ("A") edits the text while Alt+X
    // does not.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    return mods == Qt::NoModifier && !key->text().isEmpty() && key->text().at(0).isPrint();
}

} // namespace

bool TPageBinding::TypeFiltered(const std::string& name, QObject* watched, const QKeyEvent* key) {
    // Text edits and memos type through their component's key filter ("," becomes "." in the
    // measurement lists); decimal edits show "." whatever is typed on their own.
    const TPageComponent& c = model_.Component(name);
    // Only text edits and memos with a key filter take part; everything else, decimal edits
    // included, types as usual.
    if (c.Kind != TComponentKind::Memo && c.Kind != TComponentKind::Edit) return false;
    if (!c.Typing || key->text().isEmpty() || !key->text().at(0).isPrint()) return false;
    const Qt::KeyboardModifiers mods = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (mods != Qt::NoModifier) return false;
    const QString typed = Qs(c.Typing(FromQs(key->text())));
    // When the filter returns the key's own text, false lets the widget handle the key itself.
    if (typed == key->text()) return false;
    if (auto* memo = qobject_cast<QPlainTextEdit*>(watched)) {
        if (memo->isReadOnly()) return false;
        // The filtered text is inserted at the cursor and the original key is swallowed by
        // eventFilter.
        memo->insertPlainText(typed);
        return true;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
        if (edit->isReadOnly()) return false;
        edit->insert(typed);
        return true;
    }
    // A watched widget that is neither memo nor line edit keeps its key.
    return false;
}

bool TPageBinding::IsSwappedResult(const std::string& name) const {
    const TPageComponent& c = model_.Component(name);
    // A decimal input the model keeps out of the tab order.
    return c.Kind == TComponentKind::DecimalEdit && c.Role != TComponentRole::Result && !c.TabStop;
}

bool TPageBinding::eventFilter(QObject* watched, QEvent* event) {
    auto it = names_.find(watched);
    // Events of unwatched objects, or any event once the model is gone, pass through untouched.
    if (it == names_.end() || !ModelAlive()) return QObject::eventFilter(watched, event);
    const std::string& name = it->second;
    if (event->type() == QEvent::FocusIn) {
        // An input showing a result for now (the pressure and the wall of the strength page) entered
        // by Tab is only visited; a click, as ever, makes it the input at once.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Tab or any non-mouse focus only visits a swapped result; a click or any other component
        // makes it the model's focus, and a radio button's focus counts for its group.
        const bool visit = IsSwappedResult(name) && reason != Qt::MouseFocusReason;
        if (!visit && !model_.IsFocused(name)) model_.UserFocus(name);
    } else if (event->type() == QEvent::KeyPress &&
               TypeFiltered(name, watched, static_cast<QKeyEvent*>(event))) {
        // Swallowed: TypeFiltered already inserted the filtered text.
        return true;
    } else if (event->type() == QEvent::KeyPress && !model_.IsFocused(name) && IsSwappedResult(name) &&
               EditsText(static_cast<QKeyEvent*>(event))) {
        // Typed into: it becomes the input before the key lands, as a click would have made it.
        model_.UserFocus(name);
    }
    // In the third branch the key is not consumed: the model switches first, and the key then
    // reaches the widget.
    return QObject::eventFilter(watched, event);
}

} // namespace zc
