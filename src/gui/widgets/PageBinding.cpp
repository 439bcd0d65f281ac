#include "widgets/PageBinding.h"

#include "common/Errors.h"
#include "widgets/QtText.h"
#include "widgets/ZeltaChemicalEdits.h"
#include "widgets/ZeltaChemicalLabels.h"
#include "widgets/ZeltaDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace zc {
namespace {

QString MemoText(const std::string& text) {
    QString s = Qs(text);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

} // namespace

TPageBinding::TPageBinding(QWidget* root, TPageModel& model) : QObject(root), model_(model) {
    for (const TPageComponent& c : model_.Components()) {
        QWidget* w = root->findChild<QWidget*>(QString::fromStdString(c.Name));
        if (!w) throw EZeltaError("the page has no widget named " + c.Name);
        Bind(c, w);
    }
    model_.SetObserver([this](TPageEvent event, const std::string& name) { Update(event, name); });
    Refresh();
}

TPageBinding::~TPageBinding() {
    model_.SetObserver({});
}

QWidget* TPageBinding::Widget(const std::string& name) const {
    auto it = widgets_.find(name);
    return it == widgets_.end() ? nullptr : it->second.data();
}

void TPageBinding::Bind(const TPageComponent& c, QWidget* w) {
    widgets_[c.Name] = w;
    names_[w] = c.Name;
    w->installEventFilter(this);
    const std::string name = c.Name;
    if (auto* dec = qobject_cast<TChDecEdit*>(w)) {
        if (c.Role == TComponentRole::Result) dec->MakeResultField();
        connect(dec, &TChDecEdit::Changed, this, [this, dec, name] { FromUser(name, FromQs(dec->text())); });
    } else if (auto* formula = qobject_cast<TZeltaChemFEdit*>(w)) {
        connect(formula, &TZeltaChemFEdit::Changed, this,
                [this, formula, name] { FromUser(name, formula->Text()); });
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        connect(edit, &QLineEdit::textEdited, this,
                [this, name](const QString& t) { FromUser(name, FromQs(t)); });
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
        connect(memo, &QPlainTextEdit::textChanged, this, [this, memo, name] {
            QString t = memo->toPlainText();
            t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
            FromUser(name, FromQs(t));
        });
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        connect(combo, &QComboBox::activated, this, [this, name](int index) {
            if (syncing_) return;
            model_.Select(name, index);
        });
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        connect(button, &QAbstractButton::clicked, this, [this, name] {
            if (!syncing_) model_.Click(name);
        });
    }
}

void TPageBinding::FromUser(const std::string& name, const std::string& text) {
    if (syncing_) return;
    if (!model_.IsFocused(name)) model_.SetFocus(name);
    if (model_.Text(name) != text) model_.SetText(name, text);
}

void TPageBinding::Refresh() {
    for (const TPageComponent& c : model_.Components())
        if (QWidget* w = Widget(c.Name)) ToWidget(c, w);
}

void TPageBinding::ToWidget(const TPageComponent& c, QWidget* w) {
    const bool was = syncing_;
    syncing_ = true;
    const QString text = Qs(c.Text);
    if (auto* dec = qobject_cast<TChDecEdit*>(w)) {
        if (dec->text() != text) {
            dec->setText(text);
            // A long result is read from its first digit: scrolled to its end it would look smaller.
            if (!dec->hasFocus()) dec->setCursorPosition(0);
        }
        dec->setReadOnly(c.ReadOnly || c.Role == TComponentRole::Result);
        if (c.Role != TComponentRole::Result) {
            // An input the model keeps out of the tab order shows a result for now (an input and a
            // result that swap roles): tinted, and reached only by a click.
            dec->SetColor(c.Invalid   ? ColorFromBgr(kDecEditInvalidColor)
                          : c.TabStop ? QColor()
                                      : ColorFromBgr(kDecEditResultColor));
            // Tab reaches it too; it becomes the input only when clicked or typed into (eventFilter).
            dec->setFocusPolicy(Qt::StrongFocus);
        }
        QPalette pal = dec->palette();
        pal.setColor(QPalette::Text,
                     c.ErrorFont ? QColor(Qt::red) : QApplication::palette(dec).color(QPalette::Text));
        dec->setPalette(pal);
    } else if (auto* formula = qobject_cast<TZeltaChemFEdit*>(w)) {
        if (formula->Text() != c.Text) formula->SetText(c.Text);
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        if (edit->text() != text) edit->setText(text);
        edit->setReadOnly(c.ReadOnly);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
        if (memo->toPlainText() != MemoText(c.Text)) memo->setPlainText(MemoText(c.Text));
        memo->setReadOnly(c.ReadOnly);
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        QStringList items;
        for (const auto& i : c.Items) items << Qs(i);
        QStringList current;
        for (int i = 0; i < combo->count(); ++i) current << combo->itemText(i);
        if (current != items) {
            combo->clear();
            combo->addItems(items);
        }
        combo->setCurrentIndex(c.ItemIndex);
    } else if (auto* flabel = qobject_cast<TZeltaChemFLabel*>(w)) {
        flabel->SetCaption(c.Text);
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        label->setText(text);
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText,
                   c.ErrorFont ? QColor(Qt::red) : QApplication::palette().color(QPalette::WindowText));
        label->setPalette(p);
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        if (!c.Text.empty()) button->setText(text);
    }
    w->setVisible(c.Visible);
    w->setEnabled(c.Enabled);
    syncing_ = was;
}

void TPageBinding::Update(TPageEvent event, const std::string& name) {
    if (event == TPageEvent::Message) {
        // Shown once the model's handler is over, as the program's message box.
        for (const std::string& text : model_.TakeMessages()) ShowMessageBoxLater(text, this);
        return;
    }
    QWidget* w = Widget(name);
    if (!w) return;
    if (event == TPageEvent::Focus) {
        if (!w->hasFocus()) w->setFocus();
        return;
    }
    ToWidget(model_.Component(name), w);
}

namespace {

// A key that changes an edit's text (typing, deleting, pasting, cutting, undoing).
bool EditsText(const QKeyEvent* key) {
    if (key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Cut) ||
        key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo))
        return true;
    if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete) return true;
    const Qt::KeyboardModifiers mods = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    return mods == Qt::NoModifier && !key->text().isEmpty() && key->text().at(0).isPrint();
}

} // namespace

bool TPageBinding::IsSwappedResult(const std::string& name) const {
    const TPageComponent& c = model_.Component(name);
    return c.Kind == TComponentKind::DecimalEdit && c.Role != TComponentRole::Result && !c.TabStop;
}

bool TPageBinding::eventFilter(QObject* watched, QEvent* event) {
    auto it = names_.find(watched);
    if (it == names_.end()) return QObject::eventFilter(watched, event);
    const std::string& name = it->second;
    if (event->type() == QEvent::FocusIn) {
        // An input showing a result for now (the pressure and the wall of the strength page) entered
        // by Tab is only visited; a click, as ever, makes it the input at once.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const bool visit = IsSwappedResult(name) && reason != Qt::MouseFocusReason;
        if (!visit && !model_.IsFocused(name)) model_.SetFocus(name);
    } else if (event->type() == QEvent::KeyPress && !model_.IsFocused(name) && IsSwappedResult(name) &&
               EditsText(static_cast<QKeyEvent*>(event))) {
        // Typed into: it becomes the input before the key lands, as a click would have made it.
        model_.SetFocus(name);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zc
