#pragma once
// Checks shared by the page tests: a laid-out panel whose parts are whole and apart, and a page driven
// by names — inputs typed into the widgets of those names, results read from theirs.
#include "widgets/ZeltaChemicalEdits.h"

#include <QApplication>
#include <QLineEdit>
#include <QString>
#include <QTableView>
#include <QTest>
#include <QWidget>

#include <utility>
#include <vector>

namespace zc::test {

// The direct parts of `panel` that are shown keep at least their minimum size, lie inside the panel
// and do not overlap one another. Returns the first fault, empty when there is none.
inline QString LayoutFault(const QWidget* panel) {
    const QList<QWidget*> parts = panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (const QWidget* a : parts) {
        if (!a->isVisible()) continue;
        const QSize need = a->minimumSizeHint();
        if (a->width() < need.width() || a->height() < need.height())
            return QStringLiteral("%1 cut (%2x%3 of %4x%5)")
                .arg(a->objectName())
                .arg(a->width())
                .arg(a->height())
                .arg(need.width())
                .arg(need.height());
        if (!panel->rect().contains(a->geometry())) return a->objectName() + QStringLiteral(" outside");
        for (const QWidget* b : parts)
            if (a != b && b->isVisible() && a->geometry().intersects(b->geometry()))
                return a->objectName() + QStringLiteral(" over ") + b->objectName();
    }
    return {};
}

// Types into the table's current cell as the user does: the first key opens the editor, the rest go to
// it, Enter commits and the editor closes.
inline void TypeCell(QTableView* table, const QString& text) {
    table->setFocus();
    QTest::keyClicks(table, text.left(1));
    QWidget* editor = QApplication::focusWidget();
    QVERIFY(editor && editor != table && table->isAncestorOf(editor));
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(table));
}

// Replaces the edit's text by typing, as the user does: a click, all selected, the keys (Delete for an
// empty text).
inline void TypeInto(QLineEdit* edit, const QString& text) {
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(4, edit->height() / 2));
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
}

// Types each text into the edit of its name under `root` (clicked, all selected, typed as keys), in
// order; then compares each expected text with the text of the widget of its name. Returns the first
// difference, empty when all match.
inline QString RunPage(QWidget* root, const std::vector<std::pair<const char*, QString>>& inputs,
                       const std::vector<std::pair<const char*, QString>>& expected) {
    for (const auto& [name, text] : inputs) {
        auto* edit = root->findChild<QLineEdit*>(QString::fromLatin1(name));
        if (!edit) return QStringLiteral("no edit ") + QLatin1String(name);
        TypeInto(edit, text);
    }
    for (const auto& [name, text] : expected) {
        auto* edit = root->findChild<QLineEdit*>(QString::fromLatin1(name));
        if (!edit) return QStringLiteral("no edit ") + QLatin1String(name);
        if (edit->text() != text)
            return QStringLiteral("%1: \"%2\", expected \"%3\"").arg(QLatin1String(name), edit->text(), text);
    }
    return {};
}

} // namespace zc::test
