// The chart's options dialog: reached from the chart's settings, every change on the chart at once,
// the panels by chart type, the series' own options and the way back to the defaults.
#include "ModalGuard.h"
#include "app/BuiltInDictionary.h"
#include "charts/ZeltaCharts2DataSrc.h"
#include "charts/ZeltaCharts2Pickers.h"
#include "charts/ZeltaCharts2View.h"
#include "charts/frmZtCharts2Options.h"
#include "data/ZeltaMemoryData.h"
#include "widgets/QtText.h"
#include "widgets/ZeltaDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace zc;

namespace {

// A chart of five measured points and their approximation: two series.
struct TChartFixture {
    // The table the series read from. It is declared first, so it is destroyed last, after the
    // source and the chart that point to it.
    TZeltaMemoryData data;
    Tzc2Chart chart;
    Tzc2SimpleData source;
    // Kept behind a pointer so it is built only after the chart has its type and its source. As
    // the last member it is destroyed first, before the chart it was built on.
    std::unique_ptr<TZtCharts2> widget;
    // Counts calls of the two change hooks set at the end of the constructor. Tests compare it
    // with 0 to show that filling a form or picking a series writes nothing.
    int repaints = 0;

    // With withSource false the source still reads the table but is never attached, so the chart
    // has no series and the form's series list stays empty.
    explicit TChartFixture(bool withSource = true) {
        data.AddField("Date", TFieldType::Float);
        data.AddField("Value", TFieldType::Float);
        data.Open();
        // Five rows: Date runs from 1 to 5 and Value is 3 + 1.5 / i, for example 4.5 in the first
        // row and 3.3 in the fifth.
        for (int i = 1; i <= 5; ++i) {
            data.Append();
            data.FieldByName("Date").SetAsFloat(i);
            data.FieldByName("Value").SetAsFloat(3.0 + 1.5 / i);
            data.Post();
        }
        chart.SetChartType(Tzc2ChartType::ctMathApprox);
        source.FieldDate = "Date";
        source.FieldValue = "Value";
        source.AllowedModels = 1u << 3;
        source.SetDataSource(&data);
        // Attaching the source gives the chart its two series, the measured points and their
        // approximation, which LineCount confirms in the first test.
        if (withSource) source.SetChart(&chart);
        widget = std::make_unique<TZtCharts2>(chart);
        widget->resize(400, 300);
        // This paint happens before the hooks below are set, so loading the data is not counted
        // and repaints starts at 0.
        widget->Picture(); // the first paint loads the data
        // Every repaint request, whether through the parameters or the chart.
        chart.Params.OnChange = [this] { ++repaints; };
        chart.OnInvalidate = [this] { ++repaints; };
    }
};

// Answers the first modal dialog of class D that opens, while the returned object lives.
template <class D> std::unique_ptr<QTimer> Answer(std::function<void(D&)> answer) {
    // The timer polls every 10 ms. It must be running before the call that opens the dialog,
    // because that call blocks while the modal dialog is up, and only the dialog's own event loop
    // still delivers the timeout.
    auto timer = std::make_unique<QTimer>();
    // The raw timer pointer in the capture stays valid because the connection is destroyed with
    // the timer. Dropping the returned pointer therefore also stops the polling when no dialog
    // came.
    QObject::connect(timer.get(), &QTimer::timeout, [t = timer.get(), answer] {
        if (auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget())) {
            // The timer is stopped before answering, so only the first matching dialog is
            // answered, even if it stays up for a moment or the answer opens another one.
            t->stop();
            answer(*dialog);
        }
    });
    timer->start(10);
    return timer;
}

// Looks a child up by object name. qFatal ends the whole run on a missing name, so a renamed
// widget is reported by name instead of failing later on a null pointer.
template <class W> W* Child(QWidget& form, const char* name) {
    W* w = form.findChild<W*>(QString::fromLatin1(name));
    if (!w) qFatal("no %s", name);
    return w;
}

} // namespace

class ChartOptionsTest : public QObject {
    Q_OBJECT
    test::TModalGuard guard_;

private slots:
    void initTestCase() {
        // Non-native dialogs are QWidgets, so activeModalWidget returns the colour and font
        // dialogs and Answer can cast and drive them.
        QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        LoadBuiltInDictionary();
    }
    // Runs after every test slot and fails it if a modal dialog opened outside an Allow scope.
    void cleanup() { ZC_VERIFY_NO_UNEXPECTED_MODAL(guard_); }

    void theSettingsButtonAndMenuOpenTheDialog() {
        TChartFixture f;
        QCOMPARE(f.source.LineCount(), 2);
        Tzc2Navigator navigator(*f.widget);
        int opened = 0;
        QString caption;
        int listed = -1;
        // The returned object is held for the whole test, over both openings of the options
        // dialog.
        auto allow = guard_.Allow();
        // Each call builds a fresh poller, because Answer stops after its first dialog. The form
        // notes its title and series count, then closes itself with Escape.
        auto answer = [&] {
            return Answer<Tzc2OptionsForm>([&](Tzc2OptionsForm& form) {
                ++opened;
                caption = form.windowTitle();
                listed = Child<QListWidget>(form, "lbDataLinesList")->count();
                QTest::keyClick(&form, Qt::Key_Escape);
            });
        };
        {
            auto timer = answer();
            // click returns only after the dialog has closed, so the answer has already run and
            // opened is 1.
            navigator.Button(zc2ActParams)->click();
            QCOMPARE(opened, 1);
        }
        QCOMPARE(caption, QRu("Настройки"));
        QCOMPARE(listed, 2);
        {
            auto timer = answer();
            // The same action, this time reached through the chart's menu command instead of the
            // navigator button.
            f.chart.MenuCommand(zc2ActParams);
            QCOMPARE(opened, 2);
        }
    }

    void aChartWithoutSettingsNeverOpensTheDialog() {
        TChartFixture f;
        // Settings are switched off on the chart itself, and no Allow scope is held while the
        // action runs.
        f.chart.SetEnableParams(false);
        f.chart.DoAction(zc2ActParams); // the guard fails the test if anything opens
    }

    void commonChangesReachTheParametersAtOnce() {
        TChartFixture f;
        // The form has no OK step: every control writes to chart.Params as it changes, which the
        // repaint counter makes visible.
        Tzc2OptionsForm form(f.chart);
        form.show();
        QCOMPARE(f.repaints, 0); // filling changes nothing

        // From white one colour up the list by the keyboard: aqua.
        QTest::keyClick(Child<TZtColorComboBox>(form, "ccbBackColor"), Qt::Key_Up);
        QCOMPARE(f.chart.Params.BackColor(), Tzc2Color(0xFFFF00));
        // One key press produces exactly one repaint request.
        QCOMPARE(f.repaints, 1);
        {
            auto allow = guard_.Allow();
            auto timer = Answer<QColorDialog>([](QColorDialog& d) {
                d.setCurrentColor(QColor(0x12, 0x34, 0x56));
                d.accept();
            });
            auto* box = Child<TZtColorComboBox>(form, "ccbChartBackColor");
            // In Qt, setCurrentIndex does not emit activated, which only a user's choice sends.
            // The signal is emitted by hand so the last entry opens the colour dialog.
            box->setCurrentIndex(box->count() - 1);
            emit box->activated(box->count() - 1); // "Другой..."
        }
        // QColor(0x12, 0x34, 0x56) comes back as 0x563412, so the chart colour holds red in its
        // lowest byte. That is also why the aqua above reads 0xFFFF00.
        QCOMPARE(f.chart.Params.ChartBackColor(), Tzc2Color(0x563412));

        // Space toggles the check box. The vertical grid turns on while the horizontal one stays
        // off, which shows that each box drives its own flag.
        QTest::keyClick(Child<QCheckBox>(form, "cbGridVVisible"), Qt::Key_Space);
        QVERIFY(f.chart.Params.GridVVisible());
        QVERIFY(!f.chart.Params.GridHVisible());
        QTest::keyClick(Child<QCheckBox>(form, "cbGridHVisible"), Qt::Key_Space);
        QVERIFY(f.chart.Params.GridHVisible());

        auto* precision = Child<QSpinBox>(form, "rseValuesPrecision");
        precision->setValue(4);
        QCOMPARE(f.chart.Params.ValuesPrecision(), 4);
        // A spin box value of 0 is stored as 1 in the parameters. Restoring the defaults later
        // gives 0.
        precision->setValue(0);
        QCOMPARE(f.chart.Params.ValuesPrecision(), 1);
    }

    void thePanelsFollowTheChartType() {
        // The expected state for one chart type: positions covers both number-position boxes, and
        // other and hist cover the two extra panels.
        struct TCase {
            Tzc2ChartType type;
            bool positions, other, hist;
            bool dataSeriesPen; // the data series' picker; the approximation's is always the pen
        } cases[] = {
            {Tzc2ChartType::ctMathApprox, false, false, false, false},
            {Tzc2ChartType::ctBppt, true, false, false, false},
            {Tzc2ChartType::ctEmerCount1, false, true, false, true},
            {Tzc2ChartType::ctHistData, false, true, true, true},
        };
        // One fixture serves all the cases. The type is changed on the chart, and a fresh form is
        // built after each change and destroyed at the end of the iteration.
        TChartFixture f;
        for (const TCase& c : cases) {
            f.chart.SetChartType(c.type);
            Tzc2OptionsForm form(f.chart);
            form.show();
            // Shown on its tab, whichever tab is in front.
            auto shown = [&form](const char* name) {
                return Child<QWidget>(form, name)->isVisibleTo(Child<QWidget>(form, "tsSeries"));
            };
            // cbDefNumPos is checked with plain isVisible. For ctBppt it must therefore sit on the
            // tab that is in front when the form opens.
            QCOMPARE(Child<QWidget>(form, "cbDefNumPos")->isVisible(), c.positions);
            QCOMPARE(shown("cbDefNumPosP"), c.positions);
            QCOMPARE(shown("pnOtherOptions"), c.other);
            QCOMPARE(shown("pnHistData"), c.hist);
            if (c.type == Tzc2ChartType::ctHistData)
                QCOMPARE(Child<QLabel>(form, "lStdLine")->text(), QRu("Критический коэфф. сопротивления"));

            QVERIFY(shown("pnLineOptions"));
            // Before any row is picked, the data series' picker is shown: the pen or the brush
            // depending on the type, with lPenBrush naming it.
            QCOMPARE(shown("opPen"), c.dataSeriesPen);
            QCOMPARE(shown("opBrush"), !c.dataSeriesPen);
            QCOMPARE(Child<QLabel>(form, "lPenBrush")->text(),
                     c.dataSeriesPen ? QRu("Линия") : QRu("Заливка"));
            // Row 1, the approximation, brings up the pen picker and its label for every chart
            // type.
            Child<QListWidget>(form, "lbDataLinesList")->setCurrentRow(1); // the approximation
            QVERIFY(shown("opPen"));
            QVERIFY(!shown("opBrush"));
            QCOMPARE(Child<QLabel>(form, "lPenBrush")->text(), QRu("Линия"));
        }
    }

    void aChartWithoutSeriesHidesTheSeriesPanel() {
        TChartFixture f(false);
        Tzc2OptionsForm form(f.chart);
        form.show();
        QCOMPARE(Child<QListWidget>(form, "lbDataLinesList")->count(), 0);
        // Judged up to the series tab, like shown() above, because that tab need not be in front.
        QVERIFY(!Child<QWidget>(form, "pnLineOptions")->isVisibleTo(Child<QWidget>(form, "tsSeries")));
    }

    void theSeriesOptionsChangeTheSelectedSeries() {
        TChartFixture f;
        // These are references into the source's options, so whatever the form writes shows up
        // here at once. dataBefore is a copy used for the comparison at the end.
        Tzc2DataLineOption& data = *f.source.Line(0).Option;
        Tzc2DataLineOption& approx = *f.source.Line(1).Option;
        const Tzc2DataLineOption dataBefore = data;
        Tzc2OptionsForm form(f.chart);
        form.show();
        // Only selecting the approximation must not count as a change, as the next checks confirm.
        Child<QListWidget>(form, "lbDataLinesList")->setCurrentRow(1);
        auto* ownFont = Child<QCheckBox>(form, "opSelfFont");
        QVERIFY(!ownFont->isChecked());
        QCOMPARE(f.repaints, 0); // showing a series' options changes nothing

        {
            auto allow = guard_.Allow();
            auto timer = Answer<QFontDialog>([](QFontDialog& d) {
                // Only the face and the size are set, so the colour check below shows what happens
                // to the series' colour.
                d.setCurrentFont(QFont(QStringLiteral("Liberation Serif"), 12));
                d.accept();
            });
            // btnFont lives inside the opFont picker, so it is looked up there rather than on the
            // form.
            Child<QPushButton>(*Child<QWidget>(form, "opFont"), "btnFont")->click();
        }
        // Picking a font switches on the series' own font and ticks its box, without the box
        // itself being clicked.
        QVERIFY(approx.OwnFont);
        QVERIFY(ownFont->isChecked());
        QCOMPARE(Qs(approx.Font.Name), QStringLiteral("Liberation Serif"));
        QCOMPARE(approx.Font.Size, 12);
        QCOMPARE(approx.Font.Color, zc2Red); // the picked face keeps the series' colour
        QVERIFY(f.repaints > 0);

        auto* precision = Child<QSpinBox>(form, "rseValuesPrecP");
        auto* byDefault = Child<QCheckBox>(form, "cbVPDef");
        QVERIFY(byDefault->isChecked());
        QVERIFY(!precision->isEnabled());
        // Clearing the default box enables the precision spin box, and only then is its value
        // written to the series.
        QTest::keyClick(byDefault, Qt::Key_Space);
        QVERIFY(!approx.UseDefaultPrecision);
        QVERIFY(precision->isEnabled());
        precision->setValue(3);
        QCOMPARE(approx.Precision, 3);

        // The pen's width from the keyboard.
        QTest::keyClick(Child<QSpinBox>(*Child<QWidget>(form, "opPen"), "sePenWidth"), Qt::Key_Up);
        // One Up step gives width 2 while the style stays dotted, so the key changes the width
        // alone.
        QCOMPARE(approx.Pen.Width, 2);
        QVERIFY(approx.Pen.Style == Tzc2PenStyle::Dot);

        // Back on the data series, its own values are shown and nothing of it changed.
        Child<QListWidget>(form, "lbDataLinesList")->setCurrentRow(0);
        // The shared controls now show the data series again: own font off, and precision disabled
        // because that series uses the default.
        QVERIFY(!ownFont->isChecked());
        QVERIFY(!precision->isEnabled());
        QVERIFY(data.Font == dataBefore.Font);
        QVERIFY(data.Pen == dataBefore.Pen);
        QCOMPARE(data.Precision, dataBefore.Precision);
    }

    void theDefaultsAreRestoredOnlyOnYes() {
        TChartFixture f;
        Tzc2OptionsForm form(f.chart);
        form.show();
        auto* gridV = Child<QCheckBox>(form, "cbGridVVisible");
        auto* precision = Child<QSpinBox>(form, "rseValuesPrecision");
        QTest::keyClick(gridV, Qt::Key_Space);
        precision->setValue(5);
        // Set directly on the option, not through the form, so the end of the test can show that
        // restoring leaves series options alone.
        f.source.Line(0).Option->OwnFont = true;

        // Clicks the default button, gathers the text of every label in the message box and
        // answers with the given button. The question text is checked so that the right box was
        // answered.
        auto press = [&](TMsgDlgBtn button) {
            QString asked;
            auto allow = guard_.Allow();
            auto timer = Answer<TMessageForm>([&asked, button](TMessageForm& d) {
                for (QLabel* l : d.findChildren<QLabel*>()) asked += l->text();
                d.Button(button)->click();
            });
            Child<QPushButton>(form, "btnDefault")->click();
            QVERIFY(asked.contains(QRu("Восстановить настройки по умолчанию?")));
        };
        // No keeps both changes made through the form.
        press(TMsgDlgBtn::No);
        QVERIFY(f.chart.Params.GridVVisible());
        QCOMPARE(f.chart.Params.ValuesPrecision(), 5);

        const int before = f.repaints;
        // Yes resets the grid and the precision to their defaults and asks for at least one
        // repaint.
        press(TMsgDlgBtn::Yes);
        QVERIFY(!f.chart.Params.GridVVisible());
        QCOMPARE(f.chart.Params.ValuesPrecision(), 0);
        QVERIFY(f.repaints > before);
        // The tab shows the defaults, and filling it changed no parameter again.
        QVERIFY(!gridV->isChecked());
        QCOMPARE(precision->value(), 0);
        QCOMPARE(f.chart.Params.ValuesPrecision(), 0);
        QVERIFY(f.source.Line(0).Option->OwnFont); // series options are kept
    }
};

// QTEST_MAIN builds the QApplication and runs every private slot in order, calling initTestCase
// first and cleanup after each test.
QTEST_MAIN(ChartOptionsTest)
#include "ChartOptionsTest.moc"
