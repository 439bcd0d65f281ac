/*
 * Filters key presses on a page panel so that Enter goes to the current table cell, to a decimal
 * edit's own handling, or to the page's default button.
 */
#include "widgets/DefaultButton.h"

#include "widgets/ZeltaChemicalEdits.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>

namespace zc {

TDefaultButton::TDefaultButton(QWidget* panel, QTableView* table, QPushButton* button)
    : QObject(panel), panel_(panel), table_(table), button_(button) {
    panel->installEventFilter(this);
}

bool TDefaultButton::eventFilter(QObject* watched, QEvent* event) {
    if (watched != panel_ || event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    // Only Enter with no modifier but the keypad's is handled; Ctrl+Enter and the like pass on.
    if (key->modifiers() & ~Qt::KeypadModifier) return false;
    QWidget* from = QApplication::focusWidget();
    if (!from || !panel_->isAncestorOf(from)) return false;
    if (from == table_ || table_->isAncestorOf(from)) {
        // An open editor takes Enter itself; this is a cell that is not being edited.
        const QModelIndex current = table_->currentIndex();
        if (current.isValid() && (table_->model()->flags(current) & Qt::ItemIsEditable))
            table_->edit(current);
        // Consumed even when the cell is not editable, so the default button is never pressed from
        // within the table.
        return true;
    }
    if (qobject_cast<TChDecEdit*>(from)) return false;
    if (button_->isEnabled() && button_->isVisible()) button_->click();
    return true;
}

} // namespace zc
