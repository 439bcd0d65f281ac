// The main window: start with and without an options file, the pages, the title, Esc, closing, and the
// options written at the end.
#include "PageChecks.h"
#include "app/BuiltInDictionary.h"
#include "app/CalcOptionsForm.h"
#include "app/GlobalHotKey.h"
#include "app/ZeltaCalcOptions.h"
#include "app/frmZeltaCalc.h"
#include "common/Files.h"
#include "units/UnitsPage.h"
#include "widgets/FileDialogs.h"
#include "widgets/HelpWindow.h"
#include "widgets/QtText.h"
#include "widgets/ZeltaChemicalEdits.h"

#include "calc/CalcMemo.h"
#include "calc/CalculatorPage.h"
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

using namespace zc;

namespace {
// Scans the top-level widgets for a visible one named HelpWindow, so a help window that was closed
// counts as absent; returns null when none is shown or when the match is not a QTextBrowser.
QTextBrowser* FindHelpWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("HelpWindow") && w->isVisible())
            return qobject_cast<QTextBrowser*>(w);
    return nullptr;
}
} // namespace

// Each test builds its own TZeltaCalcForm on one options path inside a shared temporary folder.
// init deletes that file first, so every test starts as a first start unless it writes the file
// itself.
class MainWindowTest : public QObject {
    Q_OBJECT
private:
    // Lives for the whole run and is checked once in initTestCase; every options file, dialog
    // folder and stray file of the tests is made inside it.
    QTemporaryDir dir_;
    // Rebuilt from the folder on each call, so all forms in these tests read and write the same
    // z_calc.opt.
    std::string OptPath() const { return (dir_.path() + QStringLiteral("/z_calc.opt")).toStdString(); }

private slots:
    void initTestCase() {
        // Loaded once, before any form is constructed.
        LoadBuiltInDictionary();
        QVERIFY(dir_.isValid());
    }

    // QFile::remove does not delete a folder, so a test that leaves a folder at this path must
    // remove it itself, as anOptionsFileThatCannotBeReadNeverStopsTheStart does.
    void init() { QFile::remove(QString::fromStdString(OptPath())); }

    void pagesInOrderWithTheirCaptions() {
        // The form is never shown here; the page count, captions, order and title all come from
        // construction alone.
        TZeltaCalcForm form(OptPath(), {});
        const char* captions[] = {"Калькулятор", "Переводы единиц", "Химия", "т. Менделеева",
                                  "Математика",  "Коррозия",        "Соли",  "Расчеты для трубопроводов",
                                  "О программе"};
        QCOMPARE(form.Pages()->count(), 9);
        // Captions are compared in order, each decoded from the UTF-8 bytes of the array above.
        for (int i = 0; i < 9; ++i) QCOMPARE(form.Pages()->tabText(i), QString::fromUtf8(captions[i]));
        QCOMPARE(form.Pages()->widget(0)->objectName(), QStringLiteral("taCalc"));
        QCOMPARE(form.Pages()->currentIndex(), 0);
        QCOMPARE(form.windowTitle(), QRu("Зельта-калк"));
        // The ninth page, index 8, has to be visible as well as present.
        QVERIFY(form.Pages()->isTabVisible(8));
    }

    void firstStartThenOptionsKeepUnknownPairs() {
        {
            TZeltaCalcForm form(OptPath(), {});
            // The file is missing because init removed it, so LoadOptions returns false;
            // SaveOptions then writes the defaults that are read back below.
            QVERIFY(!form.LoadOptions()); // first start: the welcome window is due
            QVERIFY(form.SaveOptions());
        }
        TZeltaCalcOptions written;
        QVERIFY(written.LoadFromFile(OptPath()));
        // The written defaults 67 and 3 are the pair that KeySequenceOf turns into Ctrl+Alt+C in
        // hotKeyCodesAndDialog.
        QCOMPARE(QString::fromStdString(written.Get("HotKey")), QStringLiteral("67"));
        QCOMPARE(QString::fromStdString(written.Get("HotShifts")), QStringLiteral("3"));

        // A file made by hand: keys no page knows (of a later version, say), a bad number, and a known
        // key changed.
        TZeltaCalcOptions hand;
        // Pairs keep the order in which they are Set: edLater_P becomes item 0 and Polinom.Data1
        // item 3, which the checks on Item(0) and Item(3) below rely on.
        hand.Set("edLater_P", "12,5");
        hand.Set("HotShifts", "not a number");
        hand.Set("HotKey", "68");
        hand.Set("Polinom.Data1", "1;2;3");
        hand.SaveToFile(OptPath());
        {
            TZeltaCalcForm form(OptPath(), {});
            QVERIFY(form.LoadOptions());
            // The changed HotKey is taken from the file, while HotShifts, which does not parse,
            // leaves the model at 3.
            QCOMPARE(form.Model().HotKey, 68);
            QCOMPARE(form.Model().HotShifts, 3); // not a number: the designed value stays
            QVERIFY(form.SaveOptions());
        }
        TZeltaCalcOptions after;
        QVERIFY(after.LoadFromFile(OptPath()));
        // The hand-made pairs stay in their places; the pages' own keys join after them.
        QVERIFY(after.Count() > 4);
        QVERIFY(after.Has("edEnterF"));
        QVERIFY(after.Has("Calc_AutoChange"));
        QVERIFY(after.Has("fis_3_1"));
        QCOMPARE(QString::fromStdString(after.Item(0).Name), QStringLiteral("edLater_P"));
        QCOMPARE(QString::fromStdString(after.Item(0).Value), QStringLiteral("12,5"));
        // The unparsable text is written back as the model's value, 3.
        QCOMPARE(QString::fromStdString(after.Get("HotShifts")), QStringLiteral("3"));
        QCOMPARE(QString::fromStdString(after.Item(3).Value), QStringLiteral("1;2;3"));
    }

    void damagedOptionsLoadWhatTheyCan() {
        TZeltaCalcOptions hand;
        hand.Set("HotKey", "70");
        hand.Set("other", "x");
        std::string bytes = hand.SaveToBytes();
        // Dropping the final byte cuts short only the last pair written, the one for other, while
        // HotKey, set first, still loads whole as 70.
        bytes.resize(bytes.size() - 1); // the last value cut short
        WriteFileAtomically(OptPath(), bytes);
        TZeltaCalcForm form(OptPath(), {});
        QVERIFY(form.LoadOptions());
        QCOMPARE(form.Model().HotKey, 70);
    }

    void anOptionsFileThatCannotBeReadNeverStopsTheStart() {
        const QString path = QString::fromStdString(OptPath());
        // mkpath on a child path also creates z_calc.opt itself as a folder, so the options path
        // exists but cannot be read as a file.
        QDir().mkpath(path + QStringLiteral("/inside")); // a folder where the file should be
        QString told;
        QTimer poll;
        // Polls every 10 ms because the error box is modal and appears during the start; the
        // labels are read before the box is accepted, so its text reaches told.
        QObject::connect(&poll, &QTimer::timeout, [&told] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                for (QLabel* l : dialog->findChildren<QLabel*>()) told += l->text();
                dialog->accept();
            }
        });
        poll.start(10);
        {
            TZeltaCalcForm form(OptPath(), {});
            // LoadOptions returns true because something exists at the path, so no welcome window
            // is due, while the hot key keeps its default.
            QVERIFY(form.LoadOptions()); // there is a file: not a first start
            form.show();
            QTRY_VERIFY(!told.isEmpty());
            QVERIFY2(told.contains(QRu("не перезапишет")), qPrintable(told));
            QCOMPARE(form.Model().HotKey, TMainWindowModel::kDefaultHotKey);
            QString error;
            // The save is refused, which leaves the folder in place for the isDir check; it is
            // then removed by hand.
            QVERIFY(!form.SaveOptions(&error)); // nothing is saved over it
        }
        QVERIFY(QFileInfo(path).isDir());
        QDir(path).removeRecursively();
    }

    void failedSaveKeepsTheOldFile() {
        TZeltaCalcOptions hand;
        hand.Set("HotKey", "70");
        hand.SaveToFile(OptPath());
        // A save that cannot happen (its folder does not exist) reports why and touches nothing.
        TZeltaCalcForm form((dir_.path() + QStringLiteral("/missing/z_calc.opt")).toStdString(), {});
        QString error;
        // Besides returning false, the save fills the error out-parameter with a non-empty reason.
        QVERIFY(!form.SaveOptions(&error));
        QVERIFY(!error.isEmpty());
        TZeltaCalcOptions still;
        QVERIFY(still.LoadFromFile(OptPath()));
        QCOMPARE(QString::fromStdString(still.Get("HotKey")), QStringLiteral("70"));
    }

    void escMinimisesAndTrayCloseOnlyWhenReallyClosing() {
        // The -tray argument sets TrayStart; until ReallyClose is set, close() returns false.
        TZeltaCalcForm form(OptPath(), {"-tray"});
        QVERIFY(form.Model().TrayStart);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::keyClick(&form, Qt::Key_Escape);
        // Either outcome passes, hidden or minimised, and the check retries until one of them
        // holds.
        QTRY_VERIFY(!form.isVisible() || form.isMinimized());
        form.showNormal();
        QVERIFY(!form.close()); // a tray program closes only from its icon menu
        form.Model().ReallyClose = true;
        QVERIFY(form.close());
    }

    void helpOpensAtTheContextOfTheFocusedControl() {
        TZeltaCalcForm form(OptPath(), {});
        // A bare widget parented to the calculator page takes that page's help context, 5059,
        // while page 8 has context 0.
        QWidget* inCalculator = new QWidget(form.Pages()->widget(0));
        QCOMPARE(HelpContextOf(inCalculator), 5059);
        QCOMPARE(HelpContextOf(form.Pages()->widget(8)), 0);
        // With context 0 no help window opens, which FindHelpWindow confirms by returning null.
        ShowContextHelp(form.Pages()->widget(8)); // no context: nothing opens
        QVERIFY(!FindHelpWindow());
        ShowContextHelp(inCalculator);
        auto* help = FindHelpWindow();
        QVERIFY(help);
        QVERIFY(help->source().toString().endsWith(QStringLiteral("5059.html")));
        QVERIFY(help->toPlainText().contains(QRu("язык формул")));
        // A number with no page of its own falls back to index.html in the same window, through
        // the help pointer already held.
        ShowHelp(12345); // a context without a page of its own shows the contents
        QVERIFY(help->source().toString().endsWith(QStringLiteral("index.html")));
        help->close();
    }

    void everyToolHasItsHelpPageAndEscClosesIt() {
        TZeltaCalcForm form(OptPath(), {});
        // Every page of the page list, shown or not yet built, answers F1 with its own help page.
        for (const TPageInfo& info : PageList()) {
            // Each page of PageList is found by name even before it is built, so every page slot
            // exists from construction on.
            auto* tool = form.findChild<QWidget*>(QString::fromUtf8(info.Name.data(), int(info.Name.size())));
            QVERIFY2(tool, info.Name.data());
            QCOMPARE(HelpContextOf(tool), info.HelpTopic);
            // Each topic also needs its own html file, named by number, in HelpFolder.
            QVERIFY2(QFile::exists(HelpFolder() + QStringLiteral("/%1.html").arg(info.HelpTopic)),
                     info.Name.data());
        }
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // Index 1 is the page whose F1 help is 5060.html.
        form.Pages()->setCurrentIndex(1);
        QTest::keyClick(&form, Qt::Key_F1);
        QTextBrowser* help = FindHelpWindow();
        QVERIFY(help);
        QVERIFY(help->source().toString().endsWith(QStringLiteral("5060.html")));
        QVERIFY(QTest::qWaitForWindowExposed(help));
        // Esc hides the help window; QTRY retries until FindHelpWindow no longer finds a visible
        // one.
        QTest::keyClick(help, Qt::Key_Escape);
        QTRY_VERIFY(!FindHelpWindow());
    }

    void fileDialogsSpeakRussianAndShowTheirColumnsWhole() {
        // A subfolder and an empty .zcf file give the dialog's model both a folder row and a file
        // row to check.
        QDir(dir_.path()).mkpath(QStringLiteral("sub"));
        QFile file(dir_.filePath(QStringLiteral("set.zcf")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QString folderType, fileType;
        bool datesWhole = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            auto* model = dialog->findChild<QFileSystemModel*>();
            const QModelIndex sub = model->index(dir_.filePath(QStringLiteral("sub")));
            const QModelIndex set = model->index(dir_.filePath(QStringLiteral("set.zcf")));
            // QFileSystemModel fills its rows asynchronously, so the lambda returns early until
            // both indexes are valid and the parent holds at least two rows.
            if (!sub.isValid() || !set.isValid() || model->rowCount(sub.parent()) < 2) return;
            QApplication::processEvents();
            // Column 2 of QFileSystemModel is the type column and column 3 the date column.
            folderType = model->data(sub.siblingAtColumn(2)).toString();
            fileType = model->data(set.siblingAtColumn(2)).toString();
            auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
            const QString date = model->data(set.siblingAtColumn(3)).toString();
            // Passes when the date column is at least as wide as the file's date text in the
            // view's font.
            datesWhole = view->header()->sectionSize(3) >= view->fontMetrics().horizontalAdvance(date);
            dialog->reject();
        });
        poll.start(20);
        // Blocks until the timer rejects the dialog; the values gathered by the lambda are
        // compared only after it returns.
        AskOpenFileName(nullptr, QStringLiteral("test"), {QStringLiteral("*.* (*)")}, dir_.path());
        QCOMPARE(folderType, QRu("Папка"));
        QCOMPARE(fileType, QRu("Файл ZCF"));
        QVERIFY(datesWhole);
    }

    void aBrokenPackNeverStopsTheStart() {
        // An empty file, one of another format, a folder: the error box says so and the program goes on
        // without the unit catalogue.
        // The data folder comes back however the test ends.
        struct TRestore {
            // The destructor puts the saved value back even when a failed QVERIFY returns from the
            // test early.
            QByteArray saved = qgetenv("ZELTACALC_DATA_DIR");
            ~TRestore() { qputenv("ZELTACALC_DATA_DIR", saved); }
        } restore;
        QTemporaryDir data;
        const QString pack = data.filePath(QStringLiteral("z_calc.dat"));
        qputenv("ZELTACALC_DATA_DIR", data.path().toUtf8());
        // Each round first removes the file or folder left by the previous round, then writes its
        // own kind of broken pack at the same path.
        for (const char* kind : {"empty", "other", "folder", "flipped"}) {
            QFile::remove(pack);
            QDir(pack).removeRecursively();
            if (std::string(kind) == "folder") {
                QDir().mkpath(pack);
            } else if (std::string(kind) == "flipped") {
                // A bit flipped inside the unit table: its check value tells.
                QVERIFY(
                    QFile::copy(QStringLiteral(ZC_SOURCE_DIR "/tests/cli/golden/files/flipped.dat"), pack));
            } else {
                // The empty kind opens the file and writes nothing, so it has length 0; the other
                // kind writes bytes of another format.
                QFile f(pack);
                QVERIFY(f.open(QIODevice::WriteOnly));
                if (std::string(kind) == "other") f.write("PK\x03\x04 not a pack at all");
            }
            // Each round has its own told list and timer, so no message of one round is counted in
            // the next.
            QStringList told;
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, [&told] {
                if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                    for (QLabel* l : dialog->findChildren<QLabel*>()) told << l->text();
                    dialog->accept();
                }
            });
            poll.start(10);
            {
                TZeltaCalcForm form(OptPath(), {});
                form.show();
                QTRY_VERIFY(!told.isEmpty());
                // The units page's model ends up with no catalogue entries, so the start went on
                // without the pack.
                QCOMPARE(form.PageModels().Get<TMagnitudePage>("TabSheet4").Catalogue().Count(), 0);
            }
            // The strength page's own note of its missing steel table comes too.
            if (std::string(kind) != "flipped")
                QVERIFY2(told.join(QLatin1Char(' ')).contains(QRu("steel.dat")),
                         qPrintable(told.join(QLatin1Char(' '))));
            // Flipped must name the checksum; empty and other must show the format message as one
            // whole label, since QStringList::contains compares whole strings; folder gets only
            // the steel note check.
            if (std::string(kind) == "flipped")
                QVERIFY2(told.join(QLatin1Char(' ')).contains(QRu("контрольная сумма не сходится")),
                         qPrintable(told.join(QLatin1Char(' '))));
            else if (std::string(kind) != "folder")
                QVERIFY2(told.contains(QRu("Неверный формат файла")),
                         qPrintable(told.join(QLatin1Char(' '))));
        }
    }

    void hotKeyCodesAndDialog() {
        struct {
            int vk, shifts;
            const char* text;
        } cases[] = {
            {67, 3, "Ctrl+Alt+C"}, {'Z', 4, "Shift+Z"}, {'5', 2, "Ctrl+5"}, {113, 7, "Ctrl+Alt+Shift+F2"}};
        for (const auto& c : cases) {
            const QKeySequence seq = KeySequenceOf(c.vk, c.shifts);
            QCOMPARE(seq.toString(), QString::fromLatin1(c.text));
            int vk = 0, shifts = 0;
            QVERIFY(VirtualKeyOf(seq, vk, shifts));
            QCOMPARE(vk, c.vk);
            QCOMPARE(shifts, c.shifts);
        }
        int vk = 0, shifts = 0;
        // A key without any modifier, here Space, cannot be turned into a virtual key, so
        // VirtualKeyOf returns false.
        QVERIFY(!VirtualKeyOf(QKeySequence(Qt::Key_Space), vk, shifts));
        // Without global keys (offscreen) the dialog says so; under X the key is grabbed and let go.
        TGlobalHotKey hotKey;
        TCalcOptionsForm dialog(67, 3, hotKey.Available(), nullptr);
        QCOMPARE(dialog.windowTitle(), QRu("Настройки"));
        // The label lbNoGlobalKeys exists only when global hot keys are unavailable.
        QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("lbNoGlobalKeys")) != nullptr, !hotKey.Available());
        // K with 6, that is 2 plus 4, is Ctrl+Shift+K; Key reads back the same code and bits.
        dialog.Editor()->setKeySequence(KeySequenceOf('K', 6));
        QVERIFY(dialog.Key(vk, shifts));
        QCOMPARE(vk, int('K'));
        QCOMPARE(shifts, 6);
        // Registering succeeds exactly when global keys are available, and after Unregister no key
        // stays registered.
        QCOMPARE(hotKey.Register(67, 3), hotKey.Available());
        QCOMPARE(hotKey.Registered(), hotKey.Available());
        hotKey.Unregister();
        QVERIFY(!hotKey.Registered());
    }

    void chemistryPageWeighsWhatIsTypedAndKeepsItInTheOptions() {
        {
            TZeltaCalcForm form(OptPath(), {});
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            form.Pages()->setCurrentIndex(2);
            auto* formula = form.findChild<TZeltaChemFEdit*>(QStringLiteral("edEnterF"));
            auto* weight = form.findChild<TChDecEdit*>(QStringLiteral("edMolWeight"));
            auto* error = form.findChild<QLabel*>(QStringLiteral("lbMolError"));
            QVERIFY(formula && weight && error);
            // The chemistry page puts the focus in the formula field when it is shown; QTRY waits
            // for that.
            QTRY_VERIFY(formula->hasFocus()); // the page's focus rule
            QTest::keyClicks(formula, QStringLiteral("H2SO4"));
            QCOMPARE(weight->text(), QStringLiteral("98.082"));
            QVERIFY(error->text().isEmpty());
            // Backspace leaves H2SO, and Q makes H2SOQ, which gives no weight and an error naming
            // Q; the next Backspace and 4 restore H2SO4 before the save.
            QTest::keyClick(formula, Qt::Key_Backspace);
            QTest::keyClicks(formula, QStringLiteral("Q"));
            QVERIFY(weight->text().isEmpty());
            QCOMPARE(error->text(), QRu("элемент не найден в таблице : Q"));
            QTest::keyClick(formula, Qt::Key_Backspace);
            QTest::keyClicks(formula, QStringLiteral("4"));
            QVERIFY(form.SaveOptions());
        }
        TZeltaCalcOptions saved;
        QVERIFY(saved.LoadFromFile(OptPath()));
        QCOMPARE(QString::fromStdString(saved.Get("edEnterF")), QStringLiteral("H2SO4"));
        TZeltaCalcForm again(OptPath(), {});
        QVERIFY(again.LoadOptions());
        // The page is built when first shown, with what its model read from the options.
        QVERIFY(!again.findChild<TChDecEdit*>(QStringLiteral("edMolWeight")));
        QVERIFY(again.ShowPage("tsSubstance"));
        QCOMPARE(again.findChild<TChDecEdit*>(QStringLiteral("edMolWeight"))->text(),
                 QStringLiteral("98.082"));
    }

    // Every page of the page list, built as it is first shown, is laid out whole: no part cut or over
    // another at the window's first size.
    void everyPageIsLaidOutWhole() {
        TZeltaCalcForm form(OptPath(), {});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        for (const TPageInfo& info : PageList()) {
            QWidget* view = form.ShowPage(info.Name);
            QVERIFY2(view, info.Name.data());
            QApplication::processEvents();
            // A page wrapped in a scroll area is replaced by its content widget, so LayoutFault
            // checks the controls themselves.
            if (auto* scroll = qobject_cast<QScrollArea*>(view)) view = scroll->widget();
            const QString fault = test::LayoutFault(view);
            QVERIFY2(fault.isEmpty(),
                     qPrintable(QString::fromUtf8(info.Name.data()) + QStringLiteral(": ") + fault));
        }
    }

    // A page built as its tab is first shown has the focus in its first control, as on every later visit.
    void aPageShownFirstTakesTheFocus() {
        TZeltaCalcForm form(OptPath(), {});
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // Putting the focus in the memo first proves that showing the units slot is what moves the
        // focus.
        form.Calculator()->Memo()->setFocus();
        QWidget* slot = form.findChild<QWidget*>(QStringLiteral("TabSheet4"));
        form.Pages()->setCurrentWidget(slot);
        QApplication::processEvents();
        // The focus has to land on a control inside the slot, not on the slot widget itself.
        QVERIFY(QApplication::focusWidget() != slot);
        QVERIFY(slot->isAncestorOf(QApplication::focusWidget()));
        // A page inside a tab of several: its own tab is shown, and no other page is built on the way.
        QVERIFY(form.ShowPage("TabSheet3"));
        // Showing TabSheet3 must not build TabSheet17 on the way, so PageView returns null for it.
        QVERIFY(!form.PageView("TabSheet17"));
    }

    void editorHasTheFocusAtStart() {
        TZeltaCalcForm form(OptPath(), {});
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // The focus arrives after activation, so the comparison is retried.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form.Calculator()->Memo()));
    }

    void windowPlaceKeptAndPutBackOnTheScreen() {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        const TWindowRect kept{screen.left() + 20, screen.top() + 10, 1100, 700};
        {
            TZeltaCalcForm form(OptPath(), {});
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            form.resize(kept.Width, kept.Height);
            form.move(kept.Left, kept.Top);
            // Saved as the program saves it: after the window was closed.
            QVERIFY(form.close());
            QVERIFY(form.SaveOptions());
        }
        TZeltaCalcOptions options;
        QVERIFY(options.LoadFromFile(OptPath()));
        QCOMPARE(options.Get("WindowWidth"), std::string("1100"));
        QCOMPARE(options.Get("WindowMaximized"), std::string("false"));
        // Opened where it was, as far as this screen lets it (the offscreen one is small).
        const std::vector<TWindowRect> screens{
            {screen.left(), screen.top(), screen.width(), screen.height()}};
        // Two rounds: the kept left edge, and one 3000 px past the screen's right edge that
        // FitOnScreens has to pull back.
        for (const int left : {kept.Left, screen.right() + 3000}) {
            options.Set("WindowLeft", std::to_string(left));
            options.SaveToFile(OptPath());
            TZeltaCalcForm form(OptPath(), {});
            QVERIFY(form.LoadOptions());
            // Fitted with its frame: the offscreen windows have none, so a title bar is allowed for.
            const int title = TZeltaCalcForm::kTitleBarEstimate;
            // The title estimate is added to the height before fitting and taken off again in the
            // size check; the size never goes below minimumSize.
            const TWindowRect want = FitOnScreens({left, kept.Top, kept.Width, kept.Height + title}, screens);
            QCOMPARE(form.pos(), QPoint(want.Left, want.Top));
            QCOMPARE(form.size(), QSize(want.Width, want.Height - title).expandedTo(form.minimumSize()));
            QVERIFY(screen.contains(form.pos()));
        }
    }

    void trayStartWithoutANotificationAreaCanStillBeEnded() {
        // The upper-case -TRAY also starts in tray mode, which is why close() below returns false.
        TZeltaCalcForm form(OptPath(), {"-TRAY"});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(!form.close()); // closing only minimises
        // The Exit button is looked for only where no notification area exists.
        if (QSystemTrayIcon::isSystemTrayAvailable()) QSKIP("this desktop has a notification area");
        auto* exit = form.findChild<QToolButton*>(QStringLiteral("btnExit"));
        QVERIFY(exit);
        QCOMPARE(exit->text(), QRu("Выход"));
        QVERIFY(form.findChild<QToolButton*>(QStringLiteral("btnHelp"))); // help stays beside it
        form.showNormal();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Ctrl+Q sets ReallyClose and hides the window.
        QTest::keyClick(&form, Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(form.Model().ReallyClose);
        QTRY_VERIFY(!form.isVisible());
    }

    void plainStartClosesOnRequest() {
        // An unknown argument leaves TrayStart false, so close() succeeds at once.
        TZeltaCalcForm form(OptPath(), {"other"});
        QVERIFY(!form.Model().TrayStart);
        form.show();
        QVERIFY(form.close());
    }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
