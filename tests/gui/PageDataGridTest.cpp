// A dataset in a grid: its visible fields as columns with their titles and widths, thousands of records
// shown and scrolled, a typed cell posted to its record (a text the field cannot take is told and the
// record stays), the dataset's own changes coming back row by row, and either going first.
#include "widgets/PageDataGrid.h"
#include "ModalGuard.h"
#include "app/BuiltInDictionary.h"
#include "data/ZeltaMemoryData.h"
#include "widgets/PageBinding.h"
#include "widgets/QtText.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace zc;

namespace {

// A page with a table of points: X and Y typed, their sum calculated, a hidden note.
class TPointsPage : public TPageModel {
public:
    explicit TPointsPage(int records) {
        data.AddField("X", TFieldType::Float).SetDisplayLabel(Ru("Абсцисса|X"));
        data.AddField("Y", TFieldType::Float).SetDisplayWidth(12);
        data.AddField("Sum", TFieldType::Float, 0, TFieldKind::Calculated);
        data.AddField("Note", TFieldType::String, 10).SetVisible(false);
        data.OnCalcFields = [](TZeltaMemoryData& d) {
            if (!d.FieldByName("X").IsNull())
                d.FieldByName("Sum").SetAsFloat(d.FieldByName("X").AsFloat() + d.FieldByName("Y").AsFloat());
        };
        data.Open();
        for (int i = 0; i < records; ++i) {
            data.Append();
            data.FieldByName("X").SetAsFloat(i);
            data.FieldByName("Y").SetAsFloat(0.5);
            data.Post();
        }
        AddDataGrid("emd", Ru("Точки"), data, nullptr);
    }
    TPageComponent& Grid() { return Get("emd"); }
    TZeltaMemoryData data;
};

std::unique_ptr<QWidget> GridWindow(TPageModel& model) {
    auto root = std::make_unique<QWidget>();
    auto* view = new QTableView(root.get());
    view->setObjectName(QStringLiteral("emd"));
    (new QVBoxLayout(root.get()))->addWidget(view);
    new TPageBinding(root.get(), model);
    root->resize(500, 400);
    return root;
}

} // namespace

class PageDataGridTest : public QObject {
    Q_OBJECT
private:
    test::TModalGuard guard_;

private slots:
    void initTestCase() { LoadBuiltInDictionary(); }
    void cleanup() { ZC_VERIFY_NO_UNEXPECTED_MODAL(guard_); }

    void thousandsOfRecordsShownAndScrolled() {
        TPointsPage page(10000);
        auto root = GridWindow(page);
        root->show();
        QVERIFY(QTest::qWaitForWindowExposed(root.get()));
        auto* view = root->findChild<QTableView*>(QStringLiteral("emd"));
        QAbstractItemModel* model = view->model();
        QCOMPARE(model->rowCount(), 10000);
        QCOMPARE(model->columnCount(), 3); // the hidden note is no column
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QRu("Абсцисса\nX"));
        QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Sum"));
        QVERIFY(view->columnWidth(1) >= 12 * view->fontMetrics().averageCharWidth());
        view->scrollToBottom();
        QApplication::processEvents();
        QCOMPARE(view->verticalScrollBar()->value(), view->verticalScrollBar()->maximum());
        QCOMPARE(model->data(model->index(9999, 0)).toString(), QStringLiteral("9999"));
        QCOMPARE(model->data(model->index(9999, 2)).toString(), QStringLiteral("9999.5"));
        QCOMPARE(page.GridText("emd").substr(0, 18), std::string("0\t0.5\t0.5\\n1\t0.5\t1"));
    }

    // A typed cell reaches its record and the calculated field follows; a text that is no number is
    // told, and the record keeps its value.
    void typedCellsArePostedOrTold() {
        TPointsPage page(3);
        auto root = GridWindow(page);
        QAbstractItemModel* model = root->findChild<QTableView*>(QStringLiteral("emd"))->model();
        QVERIFY(model->flags(model->index(1, 1)) & Qt::ItemIsEditable);
        QVERIFY(!(model->flags(model->index(1, 2)) & Qt::ItemIsEditable)); // calculated
        QVERIFY(model->setData(model->index(1, 1), QStringLiteral("2,25")));
        QCOMPARE(model->data(model->index(1, 1)).toString(), QStringLiteral("2.25"));
        QCOMPARE(model->data(model->index(1, 2)).toString(), QStringLiteral("3.25"));

        test::TDialogAnswerer dialogs;
        auto allow = guard_.Allow();
        QVERIFY(!model->setData(model->index(1, 1), QStringLiteral("abc")));
        QTRY_VERIFY(dialogs.Told.contains(QStringLiteral("abc")));
        QCOMPARE(page.data.State(), TDataSetState::Browse);
        QCOMPARE(model->data(model->index(1, 1)).toString(), QStringLiteral("2.25"));
    }

    // The dataset's own changes reach the grid row by row; a reload or filter resets it.
    void theDatasetsChangesComeBack() {
        TPointsPage page(3);
        auto root = GridWindow(page);
        QAbstractItemModel* model = root->findChild<QTableView*>(QStringLiteral("emd"))->model();
        page.data.Last();
        page.data.Delete();
        QCOMPARE(model->rowCount(), 2);
        page.data.Append();
        page.data.FieldByName("X").SetAsFloat(7);
        page.data.Post();
        QCOMPARE(model->rowCount(), 3);
        QCOMPARE(model->data(model->index(2, 0)).toString(), QStringLiteral("7"));
        page.data.SetOnFilterRecord([](TZeltaMemoryData& d) { return d.FieldByName("X").AsFloat() > 0.5; });
        page.data.SetFiltered(true);
        QCOMPARE(model->rowCount(), 2);
        page.data.ClearRecords();
        QCOMPARE(model->rowCount(), 0);
        QCOMPARE(page.GridText("emd"), std::string());
    }

    // A grid whose records the user adds and removes: a spare row after the last takes a typed record
    // (nothing typed, or a text the field cannot take, adds none), Ctrl+Delete removes the current one;
    // a field the page writes is shown but not typed into. The spare row is never data.
    void recordsAddedAndRemoved() {
        TPointsPage page(2);
        page.Grid().EditRows = true;
        page.Grid().ReadOnlyFields = {"Y"};
        auto root = GridWindow(page);
        root->show();
        root->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(root.get()));
        auto* view = root->findChild<QTableView*>(QStringLiteral("emd"));
        QAbstractItemModel* model = view->model();
        QCOMPARE(model->rowCount(), 3);
        QCOMPARE(model->headerData(2, Qt::Vertical).toString(), QStringLiteral("*"));
        QVERIFY(!(model->flags(model->index(0, 1)) & Qt::ItemIsEditable));
        QVERIFY(model->data(model->index(0, 1), Qt::BackgroundRole).isValid());
        QVERIFY(!model->data(model->index(0, 0), Qt::BackgroundRole).isValid());
        QVERIFY(model->flags(model->index(2, 0)) & Qt::ItemIsEditable);

        QVERIFY(!model->setData(model->index(2, 0), QStringLiteral("  ")));
        QCOMPARE(page.data.RecordCount(), 2);
        {
            test::TDialogAnswerer dialogs;
            auto allow = guard_.Allow();
            QVERIFY(!model->setData(model->index(2, 0), QStringLiteral("abc")));
            QTRY_VERIFY(dialogs.Told.contains(QStringLiteral("abc")));
        }
        QCOMPARE(page.data.RecordCount(), 2);
        QCOMPARE(model->rowCount(), 3);
        root->activateWindow(); // the box took it
        QVERIFY(QTest::qWaitForWindowActive(root.get()));

        view->setCurrentIndex(model->index(2, 0));
        QVERIFY(model->setData(model->index(2, 0), QStringLiteral("7")));
        QCOMPARE(page.data.RecordCount(), 3);
        QCOMPARE(model->rowCount(), 4);
        QCOMPARE(view->currentIndex().row(), 2); // on the new record, not the new spare row
        QCOMPARE(model->data(model->index(2, 0)).toString(), QStringLiteral("7"));
        QCOMPARE(page.GridText("emd"), std::string("0\t0.5\t0.5\\n1\t0.5\t1.5\\n7\t\t7"));

        view->setFocus();
        view->setCurrentIndex(model->index(0, 0));
        QTest::keyClick(view, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(page.data.RecordCount(), 2);
        QCOMPARE(model->rowCount(), 3);
        QCOMPARE(model->data(model->index(0, 0)).toString(), QStringLiteral("1"));
        // A grid the page does not let the user type into has no spare row and removes nothing.
        page.SetReadOnly("emd", true);
        QCOMPARE(model->rowCount(), 2);
        view->setCurrentIndex(model->index(0, 0));
        QTest::keyClick(view, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(page.data.RecordCount(), 2);
    }

    void datasetAndGridGoInEitherOrder() {
        auto page = std::make_unique<TPointsPage>(2);
        auto root = GridWindow(*page);
        auto* view = root->findChild<QTableView*>(QStringLiteral("emd"));
        page.reset();
        QCOMPARE(view->model()->rowCount(), 0);
        view->viewport()->repaint();
        TPointsPage again(2);
        { auto other = GridWindow(again); }
        again.data.Append(); // no grid left to tell
        again.data.Post();
        QCOMPARE(again.data.RecordCount(), 3);
    }
};

QTEST_MAIN(PageDataGridTest)
#include "PageDataGridTest.moc"
