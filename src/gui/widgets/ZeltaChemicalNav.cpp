/*
 * Makes Enter in a panel's input move the focus to the next input, in tab order. The navigator is
 * a child of the panel and its event filter, so the panel deletes it. eventFilter sees only the
 * Enter presses that reached the panel itself. It leaves buttons, item views and multi-line text
 * editors alone, and asks NextInput, which walks the window's focus chain, for the next focusable
 * widget inside the panel. FrameFocus is separate and only sets a focus-border style sheet on a
 * tool button.
 */
#include "widgets/ZeltaChemicalNav.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolButton>
#include <QWidget>

namespace zc {

void FrameFocus(QToolButton* button) {
    button->setStyleSheet(
        QStringLiteral("QToolButton:focus { border: 1px solid palette(highlight); border-radius: 2px; }"));
}

// Having the panel as QObject parent ties the filter's lifetime to the panel, so Install's raw
// pointer needs no deleting.
TEnterNavigator::TEnterNavigator(QWidget* panel) : QObject(panel), panel_(panel) {
    panel->installEventFilter(this);
}

TEnterNavigator* TEnterNavigator::Install(QWidget* panel) {
    return new TEnterNavigator(panel);
}

QWidget* TEnterNavigator::NextInput(QWidget* panel, QWidget* from) {
    QWidget* w = from;
    // The focus chain is a ring over the whole window; one turn is enough.
    for (;;) {
        w = w->nextInFocusChain();
        // Coming back round to `from` means the panel has no other input, so Enter is left
        // unhandled. A broken chain ends the search the same way.
        if (w == from || w == nullptr) return nullptr;
        // Skips widgets outside the panel and widgets that pass their focus to a proxy, since the
        // proxy is met on its own. It also skips containers of `from`, which would otherwise take
        // focus back from their own child.
        if (!panel->isAncestorOf(w) || w->focusProxy() || w->isAncestorOf(from)) continue;
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() || !w->isVisible()) continue;
        return w;
    }
}

bool TEnterNavigator::eventFilter(QObject* watched, QEvent* event) {
    // Key presses reach the panel only when the focused input left them unhandled.
    if (watched != panel_ || event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    // Only plain Enter or keypad Enter moves on; Shift+Enter, Ctrl+Enter and the like pass through
    // unchanged.
    if (key->modifiers() & ~Qt::KeypadModifier) return false;
    QWidget* from = QApplication::focusWidget();
    if (!from || !panel_->isAncestorOf(from)) return false;
    if (qobject_cast<QAbstractButton*>(from) || qobject_cast<QAbstractItemView*>(from) ||
        qobject_cast<QTextEdit*>(from) || qobject_cast<QPlainTextEdit*>(from))
        return false;
    QWidget* next = NextInput(panel_, from);
    if (!next) return false;
    next->setFocus(Qt::TabFocusReason);
    // Returning true consumes the press, so no dialog default button also reacts to it.
    return true;
}

} // namespace zc
