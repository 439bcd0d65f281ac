// The coupon tab in the main window: coupons typed into the grid (a new one in the spare row, one
// removed with Ctrl+Delete), the dates typed, Enter in a date pressing "Расчет" and in the grid editing
// a cell, the rate column written but never typed, the messages as boxes, the inputs kept in the
// options file, and a layout whose parts neither overlap nor get cut.
#include "corrosion/CouponsPage.h"
#include "ModalGuard.h"
#include "PageChecks.h"
#include "app/BuiltInDictionary.h"
#include "app/frmZeltaCalc.h"
#include "widgets/HelpWindow.h"
#include "widgets/PageDateEdit.h"
#include "widgets/QtText.h"
#include "widgets/ZeltaChemicalEdits.h"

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
using namespace zc::coupons;

class CouponsPageTest : public QObject {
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
    void Show() {
        QVERIFY(form_->ShowPage("tsCorrView"));
        QApplication::processEvents();
    }
    // Clicks into the edit, selects all and types the text as keys.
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

    void lastOfTheCorrosionTabs() {
        auto* tabs = Page()->findChild<QTabWidget*>(QStringLiteral("pcCorrosion"));
        QVERIFY(tabs);
        QCOMPARE(tabs->widget(tabs->count() - 1)->objectName(), QStringLiteral("tsCorrView"));
        QCOMPARE(tabs->tabText(tabs->count() - 1), QRu("Расчет скорости коррозии по образцам"));
        Show();
        QCOMPARE(HelpContextOf(Table()), 5017);
        QCOMPARE(W<QPushButton>(kCalculate)->text(), QRu("&Расчет"));
    }

    // Two coupons typed cell by cell (the second begun at its final mass), the dates typed, Enter in
    // the removal date computes: the rates 0.1 and 0.3 with t by one degree of freedom.
    void couponsTypedAndComputed() {
        Show();
        Type(kArea, QStringLiteral("16"));
        QCOMPARE(Grid()->rowCount(), 1); // the spare row
        QCOMPARE(Grid()->headerData(0, Qt::Vertical).toString(), QStringLiteral("*"));
        Go(0, 0);
        TypeCell(QStringLiteral("20"));
        QCOMPARE(Grid()->rowCount(), 2);
        QCOMPARE(Table()->currentIndex().row(), 0); // still on the new coupon
        QTest::keyClick(Table(), Qt::Key_Right);
        TypeCell(QStringLiteral("18,8"));
        QTest::keyClick(Table(), Qt::Key_Down);
        TypeCell(QStringLiteral("16.4"));
        QTest::keyClick(Table(), Qt::Key_Left);
        TypeCell(QStringLiteral("20"));
        QCOMPARE(Grid()->rowCount(), 3);
        QCOMPARE(Cell(0, 1), QStringLiteral("18.8"));
        QCOMPARE(Cell(1, 0), QStringLiteral("20"));
        // The rate is the calculation's: grey and never typed.
        QVERIFY(!(Grid()->flags(Grid()->index(0, 2)) & Qt::ItemIsEditable));
        QVERIFY(Grid()->flags(Grid()->index(0, 1)) & Qt::ItemIsEditable);
        QVERIFY(Grid()->data(Grid()->index(0, 2), Qt::BackgroundRole).isValid());

        // Enter on a cell that is not being edited edits it; Escape leaves it as it was.
        Go(1, 1);
        QTest::keyClick(Table(), Qt::Key_Return);
        QVERIFY(QApplication::focusWidget() != Table() && Table()->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(Cell(1, 1), QStringLiteral("16.4"));
        QCOMPARE(Text(kMean), QString());

        Type(kInstalled, QStringLiteral("01.01.2023"));
        Type(kRemoved, QStringLiteral("17.12.2023"));
        QTest::keyClick(W<QLineEdit>(kRemoved), Qt::Key_Return);
        QCOMPARE(Cell(0, 2), QStringLiteral("0.1"));
        QCOMPARE(Cell(1, 2), QStringLiteral("0.3"));
        QCOMPARE(Text(kMean), QStringLiteral("0.2000"));
        QCOMPARE(Text(kHalfWidth), QStringLiteral("0.6314"));
        QCOMPARE(Text(kMax), QStringLiteral("0.3000"));
        QVERIFY(W(kMean)->isReadOnly());

        // A coupon added by mistake goes with Ctrl+Delete, the spare row stays.
        Go(2, 0);
        TypeCell(QStringLiteral("5"));
        QCOMPARE(Grid()->rowCount(), 4);
        Go(2, 1);
        QTest::keyClick(Table(), Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(Grid()->rowCount(), 3);
        QCOMPARE(Cell(2, 0), QString());
        QTest::keyClick(Table(), Qt::Key_Delete, Qt::ControlModifier); // on the spare row: nothing
        QCOMPARE(Grid()->rowCount(), 3);
    }

    // A mass that is no number, a zero area, a text that is no date and a coupon without its final mass:
    // each told in a box, the results and the table as they were.
    void messagesInBoxes() {
        Show();
        Go(0, 0);
        TypeCell(QStringLiteral("1"));
        {
            auto allow = guard_.Allow();
            test::TDialogAnswerer answerer;
            QTest::keyClick(Table(), Qt::Key_Right);
            QTest::keyClick(Table(), Qt::Key_X);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTRY_VERIFY(answerer.Told.contains(QStringLiteral("x")));
        }
        form_->activateWindow(); // the box took it
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        QCOMPARE(Cell(0, 1), QString());
        QCOMPARE(Grid()->rowCount(), 2);

        Type(kInstalled, QStringLiteral("31.02.2023"));
        QVERIFY(W<QLineEdit>(kInstalled)->palette().color(QPalette::Base) !=
                W<QLineEdit>(kRemoved)->palette().color(QPalette::Base));
        {
            auto allow = guard_.Allow();
            test::TDialogAnswerer answerer;
            Calculate();
            QTRY_VERIFY(answerer.Told.contains(QRu("Площадь образца должна быть указана")));
        }
        Type(kArea, QStringLiteral("10"));
        Type(kRemoved, QStringLiteral("01.01.2024"));
        {
            auto allow = guard_.Allow();
            test::TDialogAnswerer answerer;
            Calculate();
            QTRY_VERIFY(answerer.Told.contains(QRu("не дата")));
        }
        QCOMPARE(Cell(0, 2), QString());
        Type(kInstalled, QStringLiteral("01.01.2023"));
        {
            // One coupon without its final mass: left out and named (no loss of the whole coupon), then
            // too few.
            auto allow = guard_.Allow();
            test::TDialogAnswerer answerer;
            Calculate();
            QTRY_VERIFY(answerer.Told.contains(QRu("Слишком мало замеров")));
            QVERIFY(answerer.Told.contains(QRu("Не учтены строки таблицы без конечной массы: 1")));
        }
        QCOMPARE(Cell(0, 2), QString());
        QCOMPARE(Text(kMean), QString());
    }

    // The inputs in the options file, the coupons typed in the tables file beside it.
    void inputsAndTableKept() {
        Show();
        Go(0, 0);
        TypeCell(QStringLiteral("25,4312"));
        Type(kArea, QStringLiteral("12,5"));
        Type(kInstalled, QStringLiteral("01.03.2023"));
        Type(kRemoved, QStringLiteral("15.09.2023"));
        QVERIFY(form_->SaveOptions());
        form_ = std::make_unique<TZeltaCalcForm>(OptPath(), std::vector<std::string>{});
        QVERIFY(form_->LoadOptions());
        Show();
        QCOMPARE(Text(kArea), QStringLiteral("12.5"));
        QCOMPARE(W<QLineEdit>(kInstalled)->text(), QStringLiteral("01.03.2023"));
        QCOMPARE(W<QLineEdit>(kRemoved)->text(), QStringLiteral("15.09.2023"));
        QCOMPARE(Grid()->rowCount(), 2);
        QCOMPARE(Cell(0, 0), QStringLiteral("25.4312"));
        QCOMPARE(Cell(0, 1), QString());
    }

    void nothingOverlapsOrIsCut() {
        Show();
        auto* scroll = qobject_cast<QScrollArea*>(form_->PageView("tsCorrView"));
        QVERIFY(scroll);
        QTRY_VERIFY(!scroll->horizontalScrollBar()->isVisible() && !scroll->verticalScrollBar()->isVisible());
        const QString fault = test::LayoutFault(scroll->widget());
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        // The three columns of the grid whole.
        QTableView* table = Table();
        QVERIFY(table->horizontalHeader()->length() <= table->viewport()->width());
    }
};

QTEST_MAIN(CouponsPageTest)
#include "CouponsPageTest.moc"
