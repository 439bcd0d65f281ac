// The program used without a mouse: a walk with Tab through every page (and every tab of a page)
// reaches every control, and the calculator page's shortcuts do what their buttons do.
#include "ModalGuard.h"
#include "app/BuiltInDictionary.h"
#include "app/frmZeltaCalc.h"
#include "calc/CalcMemo.h"
#include "calc/CalcVarPanel.h"
#include "calc/CalculatorPage.h"
#include "widgets/QtText.h"
#include "widgets/ZeltaChemicalEdits.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace zc;

namespace {

QString Describe(const QWidget* w) {
    QString text =
        w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) text += QStringLiteral(" \"%1\"").arg(b->text());
    return text;
}

// A control the user works with, as opposed to a label, a frame or a scroll bar.
bool IsControl(const QWidget* w) {
    if (qobject_cast<const QTabBar*>(w) || qobject_cast<const QTabBar*>(w->parentWidget())) return false;
    // A table's headers and corner button are parts of the table, reached with it.
    if (qobject_cast<const QAbstractItemView*>(w->parentWidget())) return false;
    // So are a line edit's own buttons (a date edit's calendar, opened from the edit with Alt+Down).
    if (qobject_cast<const QLineEdit*>(w->parentWidget())) return false;
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        // Results without a tab stop are the page's convention; one that takes Tab is checked too.
        return !e->isReadOnly() || (e->focusPolicy() & Qt::TabFocus);
    if (auto* e = qobject_cast<const QPlainTextEdit*>(w)) return !e->isReadOnly();
    if (qobject_cast<const QComboBox*>(w) && qobject_cast<const QComboBox*>(w->parentWidget())) return false;
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QAbstractSpinBox*>(w);
}

} // namespace

class KeyboardTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir_;
    test::TModalGuard guard_;
    std::unique_ptr<TZeltaCalcForm> form_;

    // Tab from the page's tab bar until the focus comes round; every control shown must be met.
    void WalkPage(const QString& where) {
        QWidget* page = form_->Pages()->currentWidget();
        QApplication::processEvents();
        form_->Pages()->tabBar()->setFocus();
        QApplication::processEvents();
        QSet<QWidget*> reached;
        QWidget* start = QApplication::focusWidget();
        QVERIFY2(start, qPrintable(where));
        for (int i = 0; i < 400; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* now = QApplication::focusWidget();
            if (!now || now == start) break;
            reached.insert(now);
        }
        QStringList missed;
        QSet<QButtonGroup*> groupsReached;
        for (QWidget* w : reached)
            if (auto* r = qobject_cast<QRadioButton*>(w); r && r->group()) groupsReached.insert(r->group());
        for (QWidget* w : page->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(form_.get()) || !w->isEnabled() || !IsControl(w)) continue;
            if (reached.contains(w) || (w->focusProxy() && reached.contains(w->focusProxy()))) continue;
            // In a group of radio buttons Tab enters at the chosen one; the arrows move inside.
            if (auto* r = qobject_cast<QRadioButton*>(w);
                r && r->group() && groupsReached.contains(r->group()))
                continue;
            missed << Describe(w);
        }
        QVERIFY2(missed.isEmpty(), qPrintable(where + QStringLiteral(": never reached by Tab: ") +
                                              missed.join(QStringLiteral(", "))));
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        qputenv("ZELTACALC_SETTINGS_DIR", dir_.path().toUtf8());
        LoadBuiltInDictionary();
    }
    void init() {
        form_ = std::make_unique<TZeltaCalcForm>(dir_.filePath(QStringLiteral("z_calc.opt")).toStdString(),
                                                 std::vector<std::string>{});
        form_->show();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    }
    void cleanup() {
        form_.reset();
        ZC_VERIFY_NO_UNEXPECTED_MODAL(guard_);
    }

    void tabReachesEveryControlOfEveryPage() {
        // The calculator shows its variable panel once the document has variables.
        form_->Calculator()->SetText(QStringLiteral("y := x*2 ="));
        QTabWidget* pages = form_->Pages();
        for (int i = 0; i < pages->count(); ++i) {
            if (!pages->isTabVisible(i)) continue;
            pages->setCurrentIndex(i);
            const QList<QTabWidget*> inner = pages->widget(i)->findChildren<QTabWidget*>();
            if (inner.isEmpty()) {
                WalkPage(pages->tabText(i));
                continue;
            }
            for (QTabWidget* tabs : inner)
                for (int k = 0; k < tabs->count(); ++k) {
                    tabs->setCurrentIndex(k);
                    WalkPage(pages->tabText(i) + QStringLiteral(" / ") + tabs->tabText(k));
                }
        }
    }

    void undoTakesBackWordsAndRedoAnswersBothKeys() {
        TciCalcMemo* memo = form_->Calculator()->Memo();
        memo->setFocus();
        QTest::keyClicks(memo, QStringLiteral("x := 12 ="));
        QCOMPARE(form_->Calculator()->Text(), QStringLiteral("x := 12 =12 "));
        QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(form_->Calculator()->Text(), QStringLiteral("x := "));
        QTest::keyClick(memo, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(form_->Calculator()->Text(), QStringLiteral("x := 12 =12 "));
        QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(form_->Calculator()->Text(), QString());
        QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(form_->Calculator()->Text(), QStringLiteral("x := "));
        // Deleting is a step of its own, and a caret moved elsewhere starts a new one.
        form_->Calculator()->SetText(QString());
        QTest::keyClicks(memo, QStringLiteral("abc"));
        QTest::keyClick(memo, Qt::Key_Backspace);
        QTest::keyClick(memo, Qt::Key_Backspace);
        QTest::keyClick(memo, Qt::Key_Home);
        QTest::keyClicks(memo, QStringLiteral("y"));
        QCOMPARE(form_->Calculator()->Text(), QStringLiteral("ya"));
        QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(form_->Calculator()->Text(), QStringLiteral("a"));
        QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(form_->Calculator()->Text(), QStringLiteral("abc"));
    }

    void aValueTypedInThePanelEndsTheTypingStep() {
        TCalculatorPage* calc = form_->Calculator();
        TciCalcMemo* memo = calc->Memo();
        memo->setFocus();
        QTest::keyClicks(memo, QStringLiteral("y := x*2 ="));
        QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, QStringLiteral("q := 5"));
        // A value typed in the panel rewrites the result above; the caret stays at the end.
        TCalcVarPanel* panel = calc->VarPanel();
        TChDecEdit* x = panel->ValueEdit(panel->RowOf(QStringLiteral("x")));
        x->setFocus();
        x->selectAll();
        QTest::keyClicks(x, QStringLiteral("3"));
        const QString rewritten = QStringLiteral("y := x*2 =6 \nq := 5");
        QCOMPARE(calc->Text(), rewritten);
        memo->setFocus();
        QTest::keyClicks(memo, QStringLiteral("5"));
        QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
        // Only the key typed after the panel's change is taken back.
        QCOMPARE(calc->Text(), rewritten);
    }

    void calculatorShortcutsDoWhatTheirButtonsDo() {
        TCalculatorPage* calc = form_->Calculator();
        QWidget* memo = calc->Memo();
        memo->setFocus();
        QTest::keyClicks(memo, QStringLiteral("a := 5 ="));
        int asked = 0;
        const QString path = dir_.filePath(QStringLiteral("keys.zcf"));
        calc->AskSaveFile = [&](const QString&, bool) {
            ++asked;
            return path;
        };
        calc->AskOpenFile = [&](const QString&) {
            ++asked;
            return QString();
        };
        QTest::keyClick(memo, Qt::Key_S, Qt::ControlModifier); // no file yet: asks where
        QCOMPARE(asked, 1);
        QVERIFY(QFile::exists(path));
        QTest::keyClicks(memo, QStringLiteral("+1"));
        QVERIFY(form_->isWindowModified());
        QTest::keyClick(memo, Qt::Key_S, Qt::ControlModifier); // into its file, without asking
        QCOMPARE(asked, 1);
        QVERIFY(!form_->isWindowModified());
        QTest::keyClick(memo, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(asked, 2);
        QTest::keyClick(memo, Qt::Key_M, Qt::ControlModifier);
        QVERIFY(calc->IsCompact());
        QTest::keyClick(memo, Qt::Key_M, Qt::ControlModifier);
        QVERIFY(!calc->IsCompact());
        // Ctrl+Shift+S opens the dialog that saves the document as a function.
        {
            auto allow = guard_.Allow();
            QString title;
            QTimer::singleShot(0, [&title] {
                QWidget* modal = QApplication::activeModalWidget();
                title = modal ? modal->windowTitle() : QString();
                if (auto* d = qobject_cast<QDialog*>(modal)) d->reject();
            });
            QTest::keyClick(memo, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
            QVERIFY(!title.isEmpty());
        }
    }
};

QTEST_MAIN(KeyboardTest)
#include "KeyboardTest.moc"
