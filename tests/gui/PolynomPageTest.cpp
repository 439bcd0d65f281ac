// The approximation page in the main window: points typed into the table cell by cell, the fit with its
// message, the results and the computed Y, and the continuation table.
#include "math/PolynomPage.h"
#include "ModalGuard.h"
#include "app/BuiltInDictionary.h"
#include "app/frmZeltaCalc.h"
#include "charts/ZeltaCharts2View.h"
#include "widgets/QtText.h"
#include "widgets/ZeltaChemicalEdits.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace zc;
using namespace zc::polynom;

// Each test builds its own main window on an options file in the shared temporary folder, and
// cleanup checks through the guard that no modal window was left open or shown without leave.
class PolynomPageTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir_;
    test::TModalGuard guard_;

private slots:
    void initTestCase() { LoadBuiltInDictionary(); }
    void cleanup() { ZC_VERIFY_NO_UNEXPECTED_MODAL(guard_); }

    void typedPointsAreFittedAndContinued() {
        TZeltaCalcForm form((dir_.path() + QStringLiteral("/z_calc.opt")).toStdString(), {});
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QWidget* page = form.ShowPage("tsPolinom");
        QVERIFY(page);
        auto* grid = page->findChild<QTableView*>(QString::fromLatin1(kPoints));
        // The points grid must offer its full fixed number of rows before anything is typed; its
        // third column is the computed Y.
        QCOMPARE(grid->model()->rowCount(), kPointRows);
        QCOMPARE(grid->model()->headerData(2, Qt::Horizontal).toString(), QRu("Y расч."));
        // The corner of each grid carries its title, as the row numbers' column has one.
        for (const char* name : {kPoints, kContinuation}) {
            auto* corner = page->findChild<QTableView*>(QString::fromLatin1(name))
                               ->findChild<QAbstractButton*>(QStringLiteral("CornerTitle"));
            QVERIFY(corner);
            QCOMPARE(corner->text(), QRu("№"));
        }

        // Typed as a user types: a cell chosen, the number keyed in, Enter.
        const char* points[][2] = {{"1", "2"}, {"2", "4"}, {"3", "8"}, {"4", "16"}, {"5", "32"}};
        // Five points with Y = 2^X, so an exponential fit should come out exact, for example 2^5 =
        // 32 in the last row.
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 2; ++col) {
                grid->setCurrentIndex(grid->model()->index(row, col));
                grid->setFocus();
                // The first key opens the cell's editor, which takes the rest.
                const QString text = QString::fromLatin1(points[row][col]);
                // The first key goes to the grid and opens the cell's editor, which then has focus
                // and takes the rest; for "16" that is "1" to the grid and "6" to the editor,
                // while a one-digit value sends an empty string.
                QTest::keyClicks(grid, text.left(1));
                QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                QApplication::processEvents(); // the cell is committed once the key's event is over
            }
        TPolynomPage& model = form.PageModels().Get<TPolynomPage>("tsPolinom");
        // The model's cell indices run one past the grid's: the "32" typed at grid row 4, column 1
        // reads back as Cell(kPoints, 5, 2).
        QCOMPARE(model.Cell(kPoints, 5, 2), std::string("32"));

        // The fit reports through a message box, so an answerer records what it was told and the
        // guard's allowance is held in a local until the test ends.
        test::TDialogAnswerer dialogs;
        auto allow = guard_.Allow();
        QTest::mouseClick(page->findChild<QPushButton*>(QString::fromLatin1(kFit)), Qt::LeftButton);
        QTRY_VERIFY(dialogs.Told.contains(QRu("показательной моделью")));
        // Family 5 is the number this check expects for the exponential model named in the
        // message.
        QCOMPARE(model.Family(), 5);
        auto text = [page](const char* name) {
            return page->findChild<QLineEdit*>(QString::fromLatin1(name))->text();
        };
        QCOMPARE(text(kA0), QStringLiteral("0"));
        // 0.301 is log10 2 at three decimals, so the equation gives 10^(0.301·X) ≈ 2^X.
        QCOMPARE(text(kA1), QStringLiteral("0.301"));
        QCOMPARE(text(kA2), QString());
        QCOMPARE(text(kR), QStringLiteral("1"));
        QCOMPARE(text(kEquation), QStringLiteral("Y = 10^(0 + 0.301 * X)"));
        QCOMPARE(text(kTuring), QStringLiteral("1"));
        // The computed Y of the fifth point, 10^(0.301·5) ≈ 32, is shown rounded as "32".
        QCOMPARE(grid->model()->data(grid->model()->index(4, 2)).toString(), QStringLiteral("32"));

        // The step is typed over the whole old text, so the continuation table's X advances by 2.
        auto* step = page->findChild<QLineEdit*>(QString::fromLatin1(kStep));
        step->selectAll();
        QTest::keyClicks(step, QStringLiteral("2"));
        QTest::mouseClick(page->findChild<QPushButton*>(QString::fromLatin1(kExtrapolate)), Qt::LeftButton);
        auto* continuation = page->findChild<QTableView*>(QString::fromLatin1(kContinuation));
        // The continuation starts one step past the last point: 5 + 2 = 7, and 2^7 = 128.
        QCOMPARE(continuation->model()->data(continuation->model()->index(0, 0)).toString(),
                 QStringLiteral("7"));
        QCOMPARE(continuation->model()->data(continuation->model()->index(0, 1)).toString(),
                 QStringLiteral("128"));
        // The third row's X holds a single space rather than a number, and no continuation cell
        // can be edited.
        QCOMPARE(continuation->model()->data(continuation->model()->index(2, 0)).toString(),
                 QStringLiteral(" "));
        QVERIFY(!(continuation->model()->flags(continuation->model()->index(0, 0)) & Qt::ItemIsEditable));
    }

    // The chart tab: the fitted points and the model drawn, zoomed with a drag, panned, zoomed out
    // through the history, and saved as a picture that is not blank.
    void chartZoomsPansAndSaves() {
        TZeltaCalcForm form((dir_.path() + QStringLiteral("/z_calc.opt")).toStdString(), {});
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QWidget* page = form.ShowPage("tsPolinom");
        TPolynomPage& model = form.PageModels().Get<TPolynomPage>("tsPolinom");
        // The fit's message is answered as it comes.
        test::TDialogAnswerer dialogs;
        auto allow = guard_.Allow();
        // The points go straight into the model as "X;Y" lines, skipping the grid, and the fit is
        // started without a click.
        model.LoadTableBytes("0.5;3.1\n1;1.9\n2;1.45\n4;1.2\n8;1.12\n");
        model.ApprBtnClick();
        auto* tabs = page->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
        // Only once the chart's tab is current and events have run is the chart visible with its
        // plot area laid out.
        tabs->setCurrentIndex(1);
        QApplication::processEvents();
        auto* chart = page->findChild<TZtCharts2*>();
        QVERIFY(chart && chart->isVisible());
        QCOMPARE(model.ChartData().RecordCount(), 5);
        QCOMPARE(model.ChartSource().Model, 3); // the page's family
        // The chart's source must hold two lines for the five fitted points.
        QCOMPARE(model.ChartSource().LineCount(), 2);
        chart->repaint();

        Tzc2Chart& c = model.Chart();
        const Tzc2Rect plot = c.PlotRect;
        QVERIFY(plot.Width() > 100);
        // Every drag stays on the plot's vertical middle, so only horizontal distances count.
        const int y = int(plot.Top + plot.Height() / 2);
        // In the default zoom mode a 100-pixel drag to the right zooms in, adds one history entry
        // and enables zoom out.
        QTest::mousePress(chart, Qt::LeftButton, {}, QPoint(int(plot.Left + 50), y));
        QTest::mouseMove(chart, QPoint(int(plot.Left + 150), y));
        QTest::mouseRelease(chart, Qt::LeftButton, {}, QPoint(int(plot.Left + 150), y));
        QCOMPARE(c.History.size(), std::size_t{1});
        QVERIFY(c.View.Scale > 1);
        auto* navigator = page->findChild<Tzc2Navigator*>();
        QVERIFY(navigator->Button(zc2ActZoomOut)->isEnabled());
        // The pan button puts the chart in mouse mode 1; dragging 40 pixels to the left must then
        // raise the view's offset.
        QTest::mouseClick(navigator->Button(zc2ActPan), Qt::LeftButton);
        QCOMPARE(c.MouseMode, 1);
        const double offset = c.View.Offset;
        QTest::mousePress(chart, Qt::LeftButton, {}, QPoint(int(plot.Left + 100), y));
        QTest::mouseMove(chart, QPoint(int(plot.Left + 60), y));
        QTest::mouseRelease(chart, Qt::LeftButton, {}, QPoint(int(plot.Left + 60), y));
        QVERIFY(c.View.Offset > offset);
        // With a single entry in the history, one zoom out empties it, sets the scale back to 1,
        // disables the button again and rechecks the zoom mode.
        QTest::mouseClick(navigator->Button(zc2ActZoomOut), Qt::LeftButton);
        QVERIFY(c.History.empty());
        QCOMPARE(c.View.Scale, 1.0);
        QVERIFY(!navigator->Button(zc2ActZoomOut)->isEnabled());
        QVERIFY(navigator->Button(zc2ActZoom)->isChecked());

        const QString png = dir_.filePath(QStringLiteral("chart.png"));
        QVERIFY(chart->SavePictureTo(png));
        QImage saved(png);
        // The saved picture is in device pixels, the widget's size times its pixel ratio.
        QCOMPARE(saved.size(), chart->size() * chart->devicePixelRatioF());
        // Not blank: the series' colours are in it, not only the background.
        int coloured = 0;
        // Only every second pixel in each direction is sampled, about a quarter of the image, and
        // more than 200 of them must be other than white.
        for (int yy = 0; yy < saved.height(); yy += 2)
            for (int xx = 0; xx < saved.width(); xx += 2)
                if (saved.pixelColor(xx, yy) != QColor(Qt::white)) ++coloured;
        QVERIFY(coloured > 200);
    }
};

QTEST_MAIN(PolynomPageTest)
#include "PolynomPageTest.moc"
