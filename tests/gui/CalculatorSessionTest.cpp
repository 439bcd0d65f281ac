// The calculator's document kept between runs in the window: saved a moment after a change and at
// exit, restored with its caret, inputs, base and angle; a damaged session file set aside and told;
// the switch in the settings; the formula set's name in the title and the recent list.
#include "ModalGuard.h"
#include "app/BuiltInDictionary.h"
#include "app/frmZeltaCalc.h"
#include "calc/CalcMemo.h"
#include "calc/CalcVarPanel.h"
#include "calc/CalculatorPage.h"
#include "common/Numbers.h"
#include "widgets/QtText.h"
#include "widgets/ZeltaChemicalEdits.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>

#include <memory>

using namespace zc;

class CalculatorSessionTest : public QObject {
    Q_OBJECT
private:
    // Every test shares this temporary directory: options, session, backup and formula set files
    // all live here, and initTestCase points the settings variable at it.
    QTemporaryDir dir_;
    // Tests hold the result of guard_.Allow() only while they expect a dialog; cleanup checks
    // through this guard that no other modal window appeared.
    test::TModalGuard guard_;
    // Held for the whole run so the comma stays the decimal separator that typed values such as
    // "0,5" use.
    std::unique_ptr<TScopedDecimalSeparator> sep_;

    std::string OptPath() const { return dir_.filePath(QStringLiteral("z_calc.opt")).toStdString(); }
    QString SesPath() const { return dir_.filePath(QStringLiteral("z_calc.ses")); }

    // A start as the program makes it: options, then the session.
    std::unique_ptr<TZeltaCalcForm> Start() {
        // Loads options before restoring the session, in that order. Returns null if the window
        // never gets exposed, so each caller checks it with QVERIFY(form).
        auto form = std::make_unique<TZeltaCalcForm>(OptPath(), std::vector<std::string>{});
        form->LoadOptions();
        form->RestoreSession();
        form->show();
        if (!QTest::qWaitForWindowExposed(form.get())) return nullptr;
        return form;
    }
    // ASCII characters go through as key clicks and a newline as Return. A character at or above
    // 0x80, such as the Cyrillic in "мм", is inserted as text instead, since keyClick takes a
    // single Latin-1 char.
    static void Type(TciCalcMemo* memo, const QString& text) {
        memo->setFocus();
        for (const QChar c : text) {
            if (c == QLatin1Char('\n'))
                QTest::keyClick(memo, Qt::Key_Return);
            else if (c.unicode() < 0x80)
                QTest::keyClick(memo, c.toLatin1());
            else
                memo->insertPlainText(QString(c));
        }
    }
    // Finds the panel row by variable name. It selects all first so the typed value replaces
    // whatever the edit held.
    static void TypeValue(TCalculatorPage* calc, const char* name, const QString& value) {
        TCalcVarPanel* panel = calc->VarPanel();
        TChDecEdit* edit = panel->ValueEdit(panel->RowOf(QString::fromLatin1(name)));
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, value);
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        // Set before any form is built, so no test reads or writes settings outside the temporary
        // directory.
        qputenv("ZELTACALC_SETTINGS_DIR", dir_.path().toUtf8());
        LoadBuiltInDictionary();
        sep_ = std::make_unique<TScopedDecimalSeparator>(',');
    }
    void init() {
        // Runs before each test, so no session, backup or formula set file leaks from one test
        // into the next.
        for (const char* f : {"z_calc.opt", "z_calc.ses", "z_calc.ses.bak", "z_calc.fns"})
            QFile::remove(dir_.filePath(QString::fromLatin1(f)));
    }
    void cleanup() { ZC_VERIFY_NO_UNEXPECTED_MODAL(guard_); }

    void documentComesBackAfterARestart() {
        {
            auto form = Start();
            QVERIFY(form);
            TCalculatorPage* calc = form->Calculator();
            // The formulas use s and k, which the variable panel then lists as rows. With s=8 and
            // k=0,5 the first line gives 530-16=514, and the second gives 514*0.5=257.
            Type(calc->Memo(), QRu("d := 530 - 2*s = / мм\nw := d*k =\n// примечание"));
            TypeValue(calc, "s", QStringLiteral("8"));
            TypeValue(calc, "k", QStringLiteral("0,5"));
            calc->VarPanel()->MeasureEdit(calc->VarPanel()->RowOf(QStringLiteral("s")))->setText(QRu("мм"));
            // The second button group's first button is the angle choice checked after the restart
            // as AngleIndex 0.
            calc->findChildren<QButtonGroup*>()[1]->button(0)->click(); // "Градусы"
            // The caret is put in block 1, three characters in; the restored form must put it back
            // at exactly this place.
            QTextCursor caret(calc->Memo()->document()->findBlockByNumber(1));
            caret.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 3);
            calc->Memo()->setTextCursor(caret);
            // Written a moment after the change, without waiting for the exit.
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(SesPath()), 3000);
            QVERIFY(form->SaveSession());
            QVERIFY(form->SaveOptions());
        }
        auto form = Start();
        QVERIFY(form);
        TCalculatorPage* calc = form->Calculator();
        // The results 514 and 257 are written after each "=", and the comment line stays as typed.
        QCOMPARE(calc->Text(), QRu("d := 530 - 2*s =514 / мм\nw := d*k =257 \n// примечание"));
        QCOMPARE(calc->Memo()->textCursor().blockNumber(), 1);
        QCOMPARE(calc->Memo()->textCursor().positionInBlock(), 3);
        QCOMPARE(calc->VarPanel()->MeasureEdit(calc->VarPanel()->RowOf(QStringLiteral("s")))->text(),
                 QRu("мм"));
        QCOMPARE(calc->VarPanel()->ValueEdit(calc->VarPanel()->RowOf(QStringLiteral("k")))->text(),
                 QStringLiteral("0.5"));
        QVERIFY(calc->findChildren<QButtonGroup*>()[1]->button(0)->isChecked());
        QCOMPARE(calc->Model().AngleIndex, 0);
        // The restored document is where undo starts.
        QVERIFY(!calc->Memo()->document()->isUndoAvailable());
    }

    void damagedSessionIsSetAsideAndTold() {
        QFile bad(SesPath());
        QVERIFY(bad.open(QIODevice::WriteOnly));
        // The formula section declares Count=2 but holds only one entry, so the file cannot be
        // read back whole.
        bad.write("[session]\r\nBase=2\r\n[formula]\r\nCount=2\r\n1=a := 1\r\n");
        bad.close();
        QString told;
        std::unique_ptr<TZeltaCalcForm> form;
        {
            auto allow = guard_.Allow();
            // Polls every 10 ms for the modal notice, because Start blocks while it is shown. The
            // poll gathers all label text and then accepts the dialog so startup can go on.
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, [&] {
                auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                if (!dialog) return;
                for (QLabel* l : dialog->findChildren<QLabel*>()) told += l->text();
                dialog->accept();
            });
            poll.start(10);
            form = Start();
            QVERIFY(form);
            QTRY_VERIFY(!told.isEmpty());
        }
        // The notice must name the backup file the damaged session was moved to.
        QVERIFY2(told.contains(QRu("z_calc.ses.bak")), qPrintable(told));
        QVERIFY(QFile::exists(SesPath() + QStringLiteral(".bak")));
        // Nothing from the damaged file is restored; the page starts empty.
        QCOMPARE(form->Calculator()->Text(), QString());
        // The page works and is saved again as usual.
        Type(form->Calculator()->Memo(), QStringLiteral("1+1 ="));
        QVERIFY(form->SaveSession());
        QVERIFY(QFile::exists(SesPath()));
    }

    void switchedOffTheNextStartIsEmpty() {
        {
            auto form = Start();
            QVERIFY(form);
            Type(form->Calculator()->Memo(), QStringLiteral("2*3 ="));
            QVERIFY(form->SaveSession());
            QVERIFY(QFile::exists(SesPath()));
            auto allow = guard_.Allow();
            // A zero-delay timer fires only once an event loop runs, which here is the one of the
            // modal options dialog that ShowOptions opens. The callback unticks the keep-document
            // box and accepts the dialog.
            QTimer::singleShot(0, [] {
                QWidget* dialog = QApplication::activeModalWidget();
                auto* box = dialog->findChild<QCheckBox*>(QStringLiteral("cbKeepDocument"));
                QCOMPARE(box->text(), QRu("Сохранять документ между запусками"));
                QVERIFY(box->isChecked());
                box->setChecked(false);
                qobject_cast<QDialog*>(dialog)->accept();
            });
            form->Calculator()->ShowOptions();
            QVERIFY(!form->Calculator()->Model().KeepSession);
            QVERIFY(form->SaveSession());
            QVERIFY(form->SaveOptions());
            // With keeping switched off, saving the session removes the existing file rather than
            // writing it.
            QVERIFY(!QFile::exists(SesPath()));
        }
        auto form = Start();
        QVERIFY(form);
        QCOMPARE(form->Calculator()->Text(), QString());
        QVERIFY(!form->Calculator()->Model().KeepSession);
    }

    void fileNameInTheTitleAndTheRecentList() {
        auto form = Start();
        QVERIFY(form);
        TCalculatorPage* calc = form->Calculator();
        QCOMPARE(form->windowTitle(), QRu("Зельта-калк"));
        Type(calc->Memo(), QStringLiteral("x := 2 ="));
        QVERIFY(!form->isWindowModified()); // no file yet: nothing to mark
        const QString path = dir_.filePath(QRu("расчёт трубы.zcf"));
        // Replaces the save-file prompt with a fixed path, so no file dialog opens.
        calc->AskSaveFile = [&](const QString&, bool) { return path; };
        calc->SaveFormulaSet();
        QVERIFY(QFile::exists(path)); // the name as given, Cyrillic and all
        // "[*]" is Qt's placeholder for the modified mark, shown only when windowModified is set.
        QCOMPARE(form->windowTitle(), QRu("расчёт трубы.zcf[*] \u2014 Зельта-калк"));
        QVERIFY(!form->isWindowModified());
        Type(calc->Memo(), QStringLiteral("\n3"));
        QVERIFY(form->isWindowModified());

        // The load button's menu offers the file; choosing it loads it back.
        auto* load = calc->findChild<QToolButton*>(QStringLiteral("sbLoadFormuls"));
        QMenu* menu = load->menu();
        QVERIFY(menu);
        // Emitting aboutToShow fills the menu the same way opening it would, without showing it.
        emit menu->aboutToShow();
        QList<QAction*> items;
        for (QAction* a : menu->actions())
            if (a->text().contains(QRu("расчёт трубы.zcf"))) items << a;
        // Exactly one entry must match, so the same file must not be listed twice.
        QCOMPARE(items.size(), 1);
        items.front()->trigger();
        // The file holds the text as saved, so the later "\n3" is gone and the form counts as
        // unmodified again.
        QCOMPARE(calc->Text(), QStringLiteral("x := 2 =2 "));
        QVERIFY(!form->isWindowModified());
        // The file name and its mark survive a restart.
        Type(calc->Memo(), QStringLiteral(" "));
        QVERIFY(form->SaveSession());
        QVERIFY(form->SaveOptions());
        form.reset();
        form = Start();
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QRu("расчёт трубы.zcf[*] \u2014 Зельта-калк"));
        QVERIFY(form->isWindowModified());
        QCOMPARE(form->Calculator()->Model().RecentFiles.size(), std::size_t(1));
    }
};

// Creates the application and runs each private slot, with init and cleanup around every test.
QTEST_MAIN(CalculatorSessionTest)
#include "CalculatorSessionTest.moc"
