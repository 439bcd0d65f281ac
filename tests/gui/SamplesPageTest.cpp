// The sample tab in the main window: a sample file loaded, the two-level titles over the ion and index
// columns, the first four columns staying while the rest scroll, an edited cell recomputing its sample's
// indicators, the missing file told in a box, and a layout that fits the window.
#include "water/SamplesPage.h"
#include "ModalGuard.h"
#include "PageChecks.h"
#include "app/BuiltInDictionary.h"
#include "app/frmZeltaCalc.h"
#include "widgets/FrozenColumnsView.h"
#include "widgets/GroupHeaderView.h"
#include "widgets/HelpWindow.h"
#include "widgets/QtText.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QHeaderView>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <optional>

#include <memory>

using namespace zc;
using namespace zc::samples;

class SamplesPageTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir_;
    // Watches for modal dialogs; a test that expects one opens a scope with Allow(), and cleanup()
    // checks for any others.
    test::TModalGuard guard_;
    std::unique_ptr<TZeltaCalcForm> form_;

    std::string OptPath() const { return (dir_.path() + QStringLiteral("/z_calc.opt")).toStdString(); }
    // Looked up by object name; init() verifies it exists, so the helpers below dereference it
    // without checks.
    QWidget* Page() const { return form_->findChild<QWidget*>(QStringLiteral("TabSheet11")); }
    TFrozenColumnsView* Table() const {
        return Page()->findChild<TFrozenColumnsView*>(QString::fromLatin1(kGrid));
    }
    QAbstractItemModel* Grid() const { return Table()->model(); }
    // The page's model, fetched from the form's registry under the same name Show() opens.
    TSolCsvPage& Model() const { return form_->PageModels().Get<TSolCsvPage>("TabSheet6"); }
    // Returns the text the table's model gives for the cell; an empty cell gives an empty QString,
    // as row 1, column 26 does before editing.
    QString Cell(int row, int column) const { return Grid()->data(Grid()->index(row, column)).toString(); }
    void Show() {
        QVERIFY(form_->ShowPage("TabSheet6"));
        // Pending events are processed so the page is built and laid out before the checks read
        // it.
        QApplication::processEvents();
    }
    // The line "h" is not read as a sample, since the grid then shows two. The second sample
    // leaves field 13 empty (400 in the first) and field 19 empty (6.5 in the first). The first
    // sample writes field 17 with a comma, the second with a point.
    void Load() {
        // The load runs inside UserAction, the same wrapper used for the failing load in
        // missingFileToldInABox.
        Model().UserAction([this] {
            Model().LoadSamplesBytes(
                "h\n1;2;К-5;12;50;40;20;5;1;1010;5000;300;100;400;50;3000;100;0,05;7;6.5;9000;25;0.2\n"
                "2;2;К-5;14;50;40;20;5;1;1010;5000;300;100;;50;3000;100;0.05;7;;9000;25;0.2\n");
        });
    }

private slots:
    // Runs once before any test, so every window built in init() finds the dictionary loaded.
    void initTestCase() {
        LoadBuiltInDictionary();
        QVERIFY(dir_.isValid());
    }

    // The options file is removed before the form is built, so each test starts from defaults and
    // not from what an earlier test saved. The window must be active before the keyboard tests
    // send their keys.
    void init() {
        QFile::remove(QString::fromStdString(OptPath()));
        form_ = std::make_unique<TZeltaCalcForm>(OptPath(), std::vector<std::string>{});
        form_->show();
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        QVERIFY(Page());
    }

    // The form goes first, then the guard reports any modal dialog that appeared outside an
    // Allow() scope.
    void cleanup() {
        form_.reset();
        ZC_VERIFY_NO_UNEXPECTED_MODAL(guard_);
    }

    void placeTitlesAndHelp() {
        auto* tabs = Page()->findChild<QTabWidget*>(QStringLiteral("pcSalts"));
        QVERIFY(tabs);
        // The comparative tab is the last of the salts tabs, checked before Show() opens it.
        QCOMPARE(tabs->widget(tabs->count() - 1)->objectName(), QStringLiteral("TabSheet6"));
        QCOMPARE(tabs->tabText(tabs->count() - 1), QRu("Сравнительный расчет"));
        Show();
        QCOMPARE(HelpContextOf(Table()), 5053);
        auto* header = qobject_cast<TGroupHeaderView*>(Table()->horizontalHeader());
        QVERIFY(header);
        // Each title holds the upper and lower header text joined by "|". Column 23 has no "|", so
        // it has a single level.
        QCOMPARE(header->Titles().size(), kFields);
        QCOMPARE(header->Titles()[10], QRu("Ионный состав воды, мг/дм3|Cl"));
        QCOMPARE(header->Titles()[24], QRu("Методика Оддо Томсона|Индекс насыщения (трехфазный поток)"));
        QCOMPARE(header->Titles()[23], QRu("Показатель стабильности по РД СибНИИНП"));
        // The two-level header must be at least three text lines high.
        QVERIFY(header->height() >= 3 * header->fontMetrics().height());
        auto* title = Page()->findChild<QLabel*>(QString::fromLatin1(kTitle));
        QVERIFY(title);
        QCOMPARE(title->text(), QRu("Расчет выпадения карбонатов:"));
    }

    void loadedComputedAndEdited() {
        Show();
        Load();
        QCOMPARE(Grid()->rowCount(), 3); // two samples and the spare row
        // The comma in "0,05" of the first sample is read as a decimal point and shown as "0.05".
        QCOMPARE(Cell(0, 17), QStringLiteral("0.05"));
        QCOMPARE(Cell(0, 24), QStringLiteral("-0.352137"));
        // The second sample, with no calcium, gets "0" in column 24 and nothing in column 26.
        QCOMPARE(Cell(1, 24), QStringLiteral("0"));
        QCOMPARE(Cell(1, 26), QString());
        // Computed columns cannot be edited.
        QVERIFY(!(Grid()->flags(Grid()->index(0, 24)) & Qt::ItemIsEditable));
        // The calcium of the second sample typed: its indicators follow.
        Table()->setCurrentIndex(Grid()->index(1, 13));
        test::TypeCell(Table(), QStringLiteral("400"));
        // With 400 typed into field 13, the second sample gives the same column 24 as the first
        // sample.
        QCOMPARE(Cell(1, 24), QStringLiteral("-0.352137"));
        // Scrolled to the indicators, the sample's number and well stay in sight.
        QTest::keyClick(Table(), Qt::Key_End);
        QVERIFY(Table()->horizontalScrollBar()->value() > 0);
        QVERIFY(Table()->Frozen()->isVisible());
        // The frozen part keeps columns 0 to 3 and hides column 4 onward, so the first four stay
        // while the rest scroll.
        QVERIFY(!Table()->Frozen()->isColumnHidden(3));
        QVERIFY(Table()->Frozen()->isColumnHidden(4));
    }

    // Saving waits for samples; then the button writes the spreadsheet to the name the dialog gives.
    void saveButtonWritesTheSpreadsheet() {
        Show();
        auto* save = Page()->findChild<QToolButton*>(QString::fromLatin1(kSave));
        QVERIFY(save);
        // The save button is disabled with no samples and is enabled only after Load().
        QVERIFY(!save->isEnabled());
        Load();
        QTRY_VERIFY(save->isEnabled());
        const QString path = dir_.path() + QStringLiteral("/samples.xls");
        // Any request other than saving an "xls" file gets no name, so an unexpected dialog writes
        // nothing and the file check below fails.
        Model().SetFileAsker([&](const TFileRequest& request) -> std::optional<std::string> {
            if (!request.Save || request.Suffix != "xls") return std::nullopt;
            return path.toStdString();
        });
        QTest::mouseClick(save, Qt::LeftButton);
        // QTRY waits, because the file may appear only after later events.
        QTRY_VERIFY(QFile::exists(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // A compound document: its signature, and whole sectors after the header.
        QCOMPARE(file.read(8), QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
        QCOMPARE(file.size() % 512, 0);
    }

    void missingFileToldInABox() {
        Show();
        // Samples are loaded first, so the test can show that the failed load clears them.
        Load();
        {
            auto allow = guard_.Allow();
            test::TDialogAnswerer answerer;
            Model().UserAction(
                [this] { Model().LoadSamples((dir_.path() + QStringLiteral("/none.csv")).toStdString()); });
            // The box's text is read from what the answerer recorded; the Allow() scope ends
            // before cleanup's check.
            QTRY_VERIFY(answerer.Told.contains(QRu("Файл не найден")));
        }
        // The earlier two samples are gone; only the spare row remains.
        QCOMPARE(Grid()->rowCount(), 1);
    }

    void nothingOverlapsOrIsCut() {
        Show();
        auto* scroll = qobject_cast<QScrollArea*>(form_->PageView("TabSheet6"));
        QVERIFY(scroll);
        // Hidden scroll bars mean the page fits the window's first size. LayoutFault returns an
        // empty string when no part overlaps or is cut, and a description otherwise.
        QTRY_VERIFY(!scroll->horizontalScrollBar()->isVisible() && !scroll->verticalScrollBar()->isVisible());
        const QString fault = test::LayoutFault(scroll->widget());
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
};

QTEST_MAIN(SamplesPageTest)
#include "SamplesPageTest.moc"
