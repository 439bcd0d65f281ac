/*
 * Replaces the designed texts of a window tree with their translations from a TmlDict.
 * TranslateForm builds a fresh TWalker, which visits the window and each descendant once. Menus
 * and actions are translated through their title, text and tooltip. Any other object goes through
 * its writable QString and QStringList properties, then through the combo items, tab captions and
 * text-box lines that properties do not reach. InstallFormTranslation adds one application-wide
 * filter that runs TranslateForm on each window at its first Show, and ExcludeProperty fills the
 * process-wide list the property pass skips.
 */
#include "widgets/MultiLangQt.h"

#include "common/MultiLang.h"
#include "widgets/QtText.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QMenu>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QSet>
#include <QTabWidget>
#include <QTextEdit>
#include <QWidget>

#include <utility>
#include <vector>

namespace zc {
namespace {

// Process-wide list of (class name, property name) pairs, created on first use and only ever
// appended to; a pair added twice simply matches twice.
std::vector<std::pair<QByteArray, QByteArray>>& Exclusions() {
    static std::vector<std::pair<QByteArray, QByteArray>> list;
    return list;
}

// Matches by inheritance: an exclusion added for a base class also covers every object whose class
// derives from it.
bool Excluded(const QObject* o, const char* property) {
    for (const auto& [cls, prop] : Exclusions())
        if (prop == property && o->inherits(cls.constData())) return true;
    return false;
}

QString Translate(const TmlDict& dict, const QString& text) {
    // An empty text goes back untouched and is never looked up.
    if (text.isEmpty()) return text;
    // The dictionary's texts are code page 1251 with "\n" where a text breaks its line.
    std::string t = FromQs(text);
    // Each "\n" becomes "\r\n" before the lookup, so "A\nB" is looked up as "A\r\nB".
    std::string crlf;
    for (char c : t) {
        if (c == '\n')
            crlf += "\r\n";
        else
            crlf += c;
    }
    std::string out = dict.TranslateText(crlf);
    // Back to Qt's line ends: only a "\r" directly followed by "\n" is dropped, so a reply
    // "X\r\nY" becomes "X\nY" while a lone "\r" is kept.
    std::string lf;
    for (std::size_t i = 0; i < out.size(); ++i)
        if (!(out[i] == '\r' && i + 1 < out.size() && out[i + 1] == '\n')) lf += out[i];
    return Qs(lf);
}

class TWalker {
public:
    explicit TWalker(const TmlDict& dict) : dict_(dict) {}

    // seen_ stops a second visit, as for an action reached both through its menu's action list and
    // as that menu's child. Menus and actions get only their own handling; every other object gets
    // the property pass and then Special.
    void Walk(QObject* o) {
        if (!o || seen_.contains(o)) return;
        seen_.insert(o);
        if (auto* menu = qobject_cast<QMenu*>(o)) {
            TranslateMenu(menu);
        } else if (auto* action = qobject_cast<QAction*>(o)) {
            TranslateAction(action);
        } else {
            Properties(o);
            Special(o);
        }
        // Children are walked after the object itself, depth first.
        for (QObject* child : o->children()) Walk(child);
    }

private:
    void Properties(QObject* o) {
        const QMetaObject* mo = o->metaObject();
        for (int i = 0; i < mo->propertyCount(); ++i) {
            const QMetaProperty p = mo->property(i);
            // Object names stay as they are; the page binding finds widgets by them.
            if (!p.isWritable() || qstrcmp(p.name(), "objectName") == 0 || Excluded(o, p.name())) continue;
            const int type = p.metaType().id();
            if (type == QMetaType::QString) {
                const QString before = p.read(o).toString();
                const QString after = Translate(dict_, before);
                // Written back only when the dictionary changed the text, so untranslated
                // properties are never set.
                if (after != before) p.write(o, after);
            } else if (type == QMetaType::QStringList) {
                const QStringList lines = p.read(o).toStringList();
                // A list is translated as one text: ["a","b"] is looked up as "a\nb" and the reply
                // is split at "\n" again, so the number of entries can change.
                const QString before = lines.join(QLatin1Char('\n'));
                const QString after = Translate(dict_, before);
                if (after != before) p.write(o, after.split(QLatin1Char('\n')));
            }
        }
    }

    // What the properties do not reach: list items, tab captions, the lines of text boxes.
    void Special(QObject* o) {
        if (auto* combo = qobject_cast<QComboBox*>(o)) {
            // Read before the items are renamed, because renaming the current item can change the
            // edit text; an editable combo then shows the translation of what it showed before.
            const QString current = combo->currentText();
            for (int i = 0; i < combo->count(); ++i)
                combo->setItemText(i, Translate(dict_, combo->itemText(i)));
            if (combo->isEditable()) combo->setEditText(Translate(dict_, current));
        } else if (auto* tabs = qobject_cast<QTabWidget*>(o)) {
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setTabText(i, Translate(dict_, tabs->tabText(i)));
                tabs->setTabToolTip(i, Translate(dict_, tabs->tabToolTip(i)));
            }
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(o)) {
            // Text boxes go line by line, unlike list properties: each line is a dictionary entry
            // of its own.
            QStringList lines = memo->toPlainText().split(QLatin1Char('\n'));
            for (QString& line : lines) line = Translate(dict_, line);
            const QString text = lines.join(QLatin1Char('\n'));
            if (text != memo->toPlainText()) memo->setPlainText(text);
        } else if (auto* rich = qobject_cast<QTextEdit*>(o)) {
            // Only a text edit that refuses rich text is touched, and only its plain text.
            if (!rich->acceptRichText()) {
                QStringList lines = rich->toPlainText().split(QLatin1Char('\n'));
                for (QString& line : lines) line = Translate(dict_, line);
                rich->setPlainText(lines.join(QLatin1Char('\n')));
            }
        }
    }

    void TranslateAction(QAction* a) {
        a->setText(Translate(dict_, a->text()));
        a->setToolTip(Translate(dict_, a->toolTip()));
        // The submenu goes through Walk, so it is marked seen and its title and actions are
        // translated too.
        if (QMenu* sub = a->menu()) Walk(sub);
    }

    void TranslateMenu(QMenu* menu) {
        menu->setTitle(Translate(dict_, menu->title()));
        // Actions are marked here so that the walk over the menu's children afterwards skips them.
        for (QAction* a : menu->actions())
            if (!seen_.contains(a)) {
                seen_.insert(a);
                TranslateAction(a);
            }
    }

    const TmlDict& dict_;
    QSet<QObject*> seen_;
};

// Translates each window once, when it is about to be shown for the first time.
class TShowFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            // The marker is a property of the window itself, so this filter translates a window at
            // most once however often it is shown again.
            if (w->isWindow() && !w->property("zcTranslated").toBool()) {
                w->setProperty("zcTranslated", true);
                TranslateForm(w, Dict());
            }
        }
        // The event is never swallowed; the Show goes on as usual.
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void TranslateForm(QWidget* form, const TmlDict& dict) {
    // Each call gets a fresh walker, so seen_ covers only this one walk.
    if (!form || !dict.HasTextDictionary()) return;
    TWalker(dict).Walk(form);
}

void ExcludeProperty(const char* className, const char* propertyName) {
    Exclusions().emplace_back(className, propertyName);
}

void InstallFormTranslation() {
    // The static pointer stops a second call from installing another filter; the filter is a child
    // of the application object.
    static TShowFilter* filter = nullptr;
    if (filter) return;
    filter = new TShowFilter(qApp);
    qApp->installEventFilter(filter);
}

} // namespace zc
