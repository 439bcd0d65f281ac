// The depth tab in the main window: its place among the corrosion tabs and its help, readings typed
// into the grid (a new area in the spare row), Enter in a date pressing the button, the extreme depths
// written but never typed, the results and the forecast, the messages as boxes with the focus where the
// fault is, the inputs kept in the options file, and a layout that fits the window at 100 %.
#include "corrosion/MaxDepthPage.h"
#include "ModalGuard.h"
#include "PageChecks.h"
#include "app/BuiltInDictionary.h"
#include "app/frmZeltaCalc.h"
#include "widgets/FrozenColumnsView.h"
#include "widgets/HelpWindow.h"
#include "widgets/QtText.h"
#include "widgets/ZeltaChemicalEdits.h"
#include "widgets/ZeltaChemicalLabels.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace zc;
using namespace zc::maxdepth;

class MaxDepthPageTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir_;
    test::TModalGuard guard_;
    std::unique_ptr<TZeltaCalcForm> form_;

    std::string OptPath() const { return (dir_.path() + QStringLiteral("/z_calc.opt")).toStdString(); }
    QWidget* Page() const { return form_->findChild<QWidget*>(QStringLiteral("TabSheet10")); }
    template <typename T = TChDecEdit> T* W(const char* name) const {
        return Page()->findChild<T*>(QString::fromLatin1(name));
    }
    QTableView* Table() const { return W<QTableView>(kTable); }
    QAbstractItemModel* Grid() const { return Table()->model(); }
    TMGRFrame& Model() const { return form_->PageModels().Get<TMGRFrame>("tsMGR"); }
    void Show() {
        QVERIFY(form_->ShowPage("tsMGR"));
        QApplication::processEvents();
    }
    void Type(const char* name, const QString& text) {
        auto* edit = W<QLineEdit>(name);
        QVERIFY2(edit, name);
        test::TypeInto(edit, text);
    }
    void TypeCell(const QString& text) { test::TypeCell(Table(), text); }
    void Go(int row, int column) { Table()->setCurrentIndex(Grid()->index(row, column)); }
    QString Cell(int row, int column) const { return Grid()->data(Grid()->index(row, column)).toString(); }
    QString Text(const char* name) const { return W(name)->text(); }
    void Calculate() {
        auto* button = W<QPushButton>(kCalculate);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }

private slots:
    void initTestCase() {
        LoadBuiltInDictionary();
        QVERIFY(dir_.isValid());
    }

    void init() {
        QFile::remove(QString::fromStdString(OptPath()));
        form_ = std::make_unique<TZeltaCalcForm>(OptPath(), std::vector<std::string>{});
        form_->show();
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        QVERIFY(Page());
    }

    void cleanup() {
        form_.reset();
        ZC_VERIFY_NO_UNEXPECTED_MODAL(guard_);
    }

    void placeCaptionAndHelp() {
        auto* tabs = Page()->findChild<QTabWidget*>(QStringLiteral("pcCorrosion"));
        QVERIFY(tabs);
        const int index = tabs->indexOf(tabs->findChild<QWidget*>(QStringLiteral("tsMGR")));
        QCOMPARE(index, tabs->count() - 2); // before the coupons
        QCOMPARE(tabs->tabText(index), QRu("Оценка МГР"));
        Show();
        // The short caption stays whole beside the long ones.
        QVERIFY(tabs->tabBar()->tabRect(index).width() >=
                tabs->tabBar()->fontMetrics().horizontalAdvance(QRu("Оценка МГР")));
        QCOMPARE(HelpContextOf(Table()), 5016);
        QCOMPARE(W<QPushButton>(kCalculate)->text(),
                 QRu("Расчитать оценку максимальной глубины коррозионного разрушения"));
        // The scale parameter's caption draws its Greek letter.
        bool alpha = false;
        for (auto* label : Page()->findChildren<TZtUniLabel*>())
            if (label->isVisible() && label->Caption().find("#w945#") != std::string::npos) alpha = true;
        QVERIFY(alpha);
        QCOMPARE(Grid()->headerData(3, Qt::Horizontal).toString(), QRu("Экстремальные\nзначения глубины"));
        QCOMPARE(Grid()->headerData(4, Qt::Horizontal).toString(), QStringLiteral(" \n1"));
        QCOMPARE(Grid()->columnCount(), 54);
    }

    // Four areas typed cell by cell with a decimal comma; Enter in the survey date computes.
    void readingsTypedAndComputed() {
        Show();
        const char* rows[][3] = {
            {"10", "9,5", "9,1"}, {"10", "9,6", ""}, {"10", "9,3", "9,8"}, {"10,2", "9,9", "9,4"}};
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 3; ++k) {
                if (!*rows[r][k]) continue;
                Go(r, k == 0 ? 2 : 3 + k);
                TypeCell(QString::fromLatin1(rows[r][k]));
            }
        QCOMPARE(Grid()->rowCount(), 5); // four areas and the spare row
        QCOMPARE(Cell(3, 0), QStringLiteral("4"));
        QCOMPARE(Cell(3, 2), QStringLiteral("10.2"));
        // The extreme depth is the calculation's.
        QVERIFY(!(Grid()->flags(Grid()->index(0, 3)) & Qt::ItemIsEditable));
        QVERIFY(!(Grid()->flags(Grid()->index(0, 0)) & Qt::ItemIsEditable));
        Type(kCommissioned, QStringLiteral("31.01.2008"));
        Type(kSurveyed, QStringLiteral("29.02.2008"));
        QTest::keyClick(W<QLineEdit>(kSurveyed), Qt::Key_Return);
        QCOMPARE(Cell(0, 3), QStringLiteral("0.9"));
        QCOMPARE(Cell(1, 3), QStringLiteral("0.4"));
        QCOMPARE(Text(kLocation), QStringLiteral("0.576"));
        QCOMPARE(Text(kMgr), QStringLiteral("1.847"));
        QCOMPARE(Text(kObservedRate), QStringLiteral("10.8"));
        QCOMPARE(Text(kForecast), QStringLiteral("29.05.2008 - 29.07.2008"));
        QVERIFY(W(kForecast)->isReadOnly());
    }

    // A date that is no date and too few areas: each told in a box, the focus on the date at fault,
    // the results as they were.
    void messagesInBoxes() {
        Show();
        Model().UserAction([this] { Model().LoadTableBytes("1;10;9.5\n2;10;9.6\n3;10;9.3\n4;10;9.9\n"); });
        Calculate();
        const QString kept = Text(kMgr);
        QVERIFY(!kept.isEmpty());
        Type(kCommissioned, QStringLiteral("31.04.2008"));
        {
            auto allow = guard_.Allow();
            test::TDialogAnswerer answerer;
            Calculate();
            QTRY_VERIFY(answerer.Told.contains(QRu("Не корректная дата ввода")));
        }
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(W<QLineEdit>(kCommissioned)));
        Type(kCommissioned, QStringLiteral("01.01.2001"));
        Table()->setFocus();
        Go(3, 4);
        QTest::keyClick(Table(), Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(Grid()->rowCount(), 4);
        {
            auto allow = guard_.Allow();
            test::TDialogAnswerer answerer;
            Calculate();
            QTRY_VERIFY(answerer.Told.contains(QRu("Число единичных площадок должно быть больше трех!")));
        }
        QCOMPARE(Text(kMgr), kept);
    }

    // Scrolled to the last readings, the first four columns stay; a click on them is a click on the table.
    void firstColumnsStay() {
        Show();
        std::string line = "3;10.2";
        for (int j = 0; j < kReadings; ++j) line += ";9." + std::to_string(j % 10);
        Model().UserAction([&] { Model().LoadTableBytes(line + "\n" + line + "\n"); });
        auto* table = qobject_cast<TFrozenColumnsView*>(Table());
        QVERIFY(table);
        QTableView* frozen = table->Frozen();
        QVERIFY(frozen->isVisible());
        QCOMPARE(frozen->model(), Grid());
        QCOMPARE(frozen->focusPolicy(), Qt::NoFocus);
        for (int column = 0; column < Grid()->columnCount(); ++column)
            QCOMPARE(frozen->isColumnHidden(column), column >= 4);
        const int frozenWidth = frozen->columnViewportPosition(3) + frozen->columnWidth(3);
        QVERIFY(frozenWidth > 0 && frozenWidth < Table()->viewport()->width() / 2);

        // To the last reading with the arrows, then back left: every cell reached lies clear of them.
        Table()->setFocus();
        Go(0, 4);
        for (int k = 4; k < Grid()->columnCount() - 1; ++k) QTest::keyClick(Table(), Qt::Key_Right);
        QCOMPARE(Table()->currentIndex().column(), 53);
        QVERIFY(Table()->horizontalScrollBar()->value() > 0);
        for (int k = 53; k > 4; --k) {
            QTest::keyClick(Table(), Qt::Key_Left);
            QVERIFY2(Table()->visualRect(Table()->currentIndex()).left() >= frozenWidth,
                     qPrintable(QString::number(k)));
        }
        // A click on the thickness of the second area, scrolled away: the table's cursor goes there.
        Go(1, 40);
        QVERIFY(Table()->horizontalScrollBar()->value() > 0);
        const QRect cell = frozen->visualRect(Grid()->index(1, 2));
        QTest::mousePress(frozen->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseRelease(frozen->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(Table()->currentIndex(), Grid()->index(1, 2));
        QCOMPARE(Table()->horizontalScrollBar()->value(), 0);
        TypeCell(QStringLiteral("11,5"));
        QCOMPARE(Cell(1, 2), QStringLiteral("11.5"));
        QCOMPARE(frozen->model()->data(Grid()->index(1, 2)).toString(), QStringLiteral("11.5"));
    }

    void inputsKeptInTheOptionsFile() {
        Show();
        Type(kSectionLength, QStringLiteral("250"));
        Type(kAreaLength, QStringLiteral("0,25"));
        Type(kSurveyed, QStringLiteral("15.06.2010"));
        QVERIFY(form_->SaveOptions());
        form_ = std::make_unique<TZeltaCalcForm>(OptPath(), std::vector<std::string>{});
        QVERIFY(form_->LoadOptions());
        Show();
        QCOMPARE(Text(kSectionLength), QStringLiteral("250"));
        QCOMPARE(Text(kAreaLength), QStringLiteral("0.25"));
        QCOMPARE(W<QLineEdit>(kSurveyed)->text(), QStringLiteral("15.06.2010"));
        QCOMPARE(W<QLineEdit>(kCommissioned)->text(), QStringLiteral("01.01.2001"));
    }

    void nothingOverlapsOrIsCut() {
        Show();
        auto* scroll = qobject_cast<QScrollArea*>(form_->PageView("tsMGR"));
        QVERIFY(scroll);
        QTRY_VERIFY(!scroll->horizontalScrollBar()->isVisible() && !scroll->verticalScrollBar()->isVisible());
        const QString fault = test::LayoutFault(scroll->widget());
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
};

QTEST_MAIN(MaxDepthPageTest)
#include "MaxDepthPageTest.moc"
