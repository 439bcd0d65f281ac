// The page "Коррозия" in the main window: the monitoring results typed as a list and processed in both
// modes with their layouts and help, the messages as boxes, the CO2 corrosion rate typed and its input
// errors, and layouts whose parts neither overlap nor get cut.
#include "ModalGuard.h"
#include "PageChecks.h"
#include "app/BuiltInDictionary.h"
#include "app/frmZeltaCalc.h"
#include "corrosion/DeWaardPage.h"
#include "corrosion/Gost9514Page.h"
#include "widgets/HelpWindow.h"
#include "widgets/QtText.h"
#include "widgets/ZeltaChemicalEdits.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace zc;

class CorrosionPagesTest : public QObject {
    Q_OBJECT
private:
    // The temporary directory that holds the options file, removed along with the test object.
    QTemporaryDir dir_;
    test::TModalGuard guard_;
    // Rebuilt by init for each test and destroyed in cleanup.
    std::unique_ptr<TZeltaCalcForm> form_;

    // The options file path inside the temporary directory, as std::string for the form's
    // constructor.
    std::string OptPath() const { return (dir_.path() + QStringLiteral("/z_calc.opt")).toStdString(); }
    // The corrosion page, found by its object name anywhere in the main form.
    QWidget* Page() const { return form_->findChild<QWidget*>(QStringLiteral("TabSheet10")); }
    // Finds a named child of the page, a decimal edit unless another type is given, and returns
    // null when it is missing.
    template <typename T = TChDecEdit> T* W(const char* name) const {
        return Page()->findChild<T*>(QString::fromLatin1(name));
    }
    // ShowPage reports whether the tab was found. processEvents lets the page lay out and show
    // before it is used.
    void Show(const char* tab) {
        QVERIFY(form_->ShowPage(tab));
        QApplication::processEvents();
    }
    // Types into a named decimal edit through test::TypeInto. QVERIFY2 names any edit that is
    // missing.
    void Type(const char* name, const QString& text) {
        TChDecEdit* edit = W(name);
        QVERIFY2(edit, name);
        test::TypeInto(edit, text);
    }
    // The results typed into the list, one per line, as the user types them.
    void TypeResults(const QStringList& lines) {
        // The list is emptied with Select All and Delete, as a user would do it. Each line is then
        // typed and ended with Return, so the text always ends with a newline.
        auto* memo = W<QPlainTextEdit>(gost9514::kMeasurements);
        memo->setFocus();
        memo->selectAll();
        QTest::keyClick(memo, Qt::Key_Delete);
        for (const QString& line : lines) {
            QTest::keyClicks(memo, line);
            QTest::keyClick(memo, Qt::Key_Return);
        }
    }
    void Click(const char* name) {
        // The button must exist and be visible. The click at x = 6, halfway down, lands near the
        // left edge, where a radio button draws its mark.
        auto* button = W<QAbstractButton>(name);
        QVERIFY2(button && button->isVisible(), name);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }
    QString Text(const char* name) const { return W(name)->text(); }

private slots:
    void initTestCase() {
        LoadBuiltInDictionary();
        QVERIFY(dir_.isValid());
    }

    void init() {
        // Removing the options file makes each test start from the default inputs instead of those
        // saved by an earlier test.
        QFile::remove(QString::fromStdString(OptPath()));
        form_ = std::make_unique<TZeltaCalcForm>(OptPath(), std::vector<std::string>{});
        form_->show();
        form_->activateWindow();
        // Focus and key checks need the form to be the active window.
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        QVERIFY(Page());
    }

    void cleanup() {
        // The form is destroyed first, then the guard checks that no unexpected modal dialog was
        // opened.
        form_.reset();
        ZC_VERIFY_NO_UNEXPECTED_MODAL(guard_);
    }

    void tabsInOrder() {
        auto* tabs = Page()->findChild<QTabWidget*>(QStringLiteral("pcCorrosion"));
        QVERIFY(tabs);
        // Tab order: the monitoring results first, then the CO2 rate.
        QCOMPARE(tabs->widget(0)->objectName(), QStringLiteral("TabSheet9"));
        QCOMPARE(tabs->tabText(0), QRu("Обработка результатов контроля коррозии по ГОСТ 9.514-99"));
        QCOMPARE(tabs->widget(1)->objectName(), QStringLiteral("TabSheet8"));
        QCOMPARE(tabs->tabText(1), QRu("Расчет скорости  коррозии по де-Ваарду-Мильямсу (с учетом потока)"));
    }

    // The control series typed with decimal commas, processed at 0.95, then the inhibited series
    // against it in the second mode; each mode shows its own parts and help.
    void bothModesFromTypedLists() {
        using namespace gost9514;
        Show("TabSheet9");
        // Mode 1 is on by default, the control panel is hidden and the list carries help context
        // 5013.
        QVERIFY(W<QRadioButton>(kMode1)->isChecked());
        QVERIFY(!W<QWidget>(kControlPanel)->isVisible());
        QCOMPARE(HelpContextOf(W<QPlainTextEdit>(kMeasurements)), 5013);
        // The default confidence is 0.90; one Down key picks the next entry, 0.95, which the
        // results below use.
        QCOMPARE(W<QComboBox>(kConfidence)->currentText(), QStringLiteral("0.90"));
        W<QComboBox>(kConfidence)->setFocus();
        QTest::keyClick(W<QComboBox>(kConfidence), Qt::Key_Down);
        // A blank line in the middle is typed as well and must not count as a result.
        TypeResults({QStringLiteral("1,2"), QStringLiteral("1,4"), QString(), QStringLiteral("1.3"),
                     QStringLiteral("1,5"), QStringLiteral("1,1")});
        // The typed commas are points in the list.
        QCOMPARE(W<QPlainTextEdit>(kMeasurements)->toPlainText(),
                 QStringLiteral("1.2\n1.4\n\n1.3\n1.5\n1.1\n"));
        Click(kStart);
        // 1.3000 is the mean of 1.2, 1.4, 1.3, 1.5 and 1.1 (6.5 / 5), with the blank line ignored,
        // shown to four decimals.
        QCOMPARE(Text(kMean), QStringLiteral("1.3000"));
        QCOMPARE(Text(kHalfWidth), QStringLiteral("0.1963"));
        // The interval is the mean minus and plus the half width: 1.3 - 0.1963 = 1.1037 and 1.3 +
        // 0.1963 = 1.4963.
        QCOMPARE(Text(kInterval), QStringLiteral("1.1037 ... 1.4963"));
        QVERIFY(W(kInterval)->isReadOnly());

        Click(kMode2);
        QVERIFY(W<QRadioButton>(kMode2)->isChecked() && !W<QRadioButton>(kMode1)->isChecked());
        // Mode 2 shows the control and inhibitor panels, replaces results panel 1 with panel 2,
        // and moves the list to help context 5004.
        QVERIFY(W<QWidget>(kControlPanel)->isVisible() && W<QWidget>(kInhibitorPanel)->isVisible());
        QVERIFY(!W<QWidget>(kResults1Panel)->isVisible() && W<QWidget>(kResults2Panel)->isVisible());
        QCOMPARE(HelpContextOf(W<QPlainTextEdit>(kMeasurements)), 5004);
        // The control series carries over the mode 1 result and half width.
        QCOMPARE(Text(kControlRate), QStringLiteral("1.3000"));
        QCOMPARE(Text(kControlHalfWidth), QStringLiteral("0.1963"));
        // Clear empties the list and puts the focus on it, ready for the inhibited series.
        Click(kClear);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(W<QPlainTextEdit>(kMeasurements)));
        TypeResults({QStringLiteral("0,21"), QStringLiteral("0,19"), QStringLiteral("0,25"),
                     QStringLiteral("0,18"), QStringLiteral("0,17")});
        Click(kStart);
        // 0.2000 is the mean of the five inhibited values, 1.00 / 5.
        QCOMPARE(Text(kInhibitedMean), QStringLiteral("0.2000"));
        QCOMPARE(Text(kInhibitedHalfWidth), QStringLiteral("0.0393"));
        QCOMPARE(Text(kEffectLow), QStringLiteral("79.5506"));
        QCOMPARE(Text(kEffectHigh), QStringLiteral("87.6694"));

        Click(kMode1);
        // Going back to mode 1 restores its help context and its results panel.
        QCOMPARE(HelpContextOf(W<QPlainTextEdit>(kMeasurements)), 5013);
        QVERIFY(W<QWidget>(kResults1Panel)->isVisible() && !W<QWidget>(kResults2Panel)->isVisible());
    }

    void rejectedResultsAndMessageBoxes() {
        using namespace gost9514;
        Show("TabSheet9");
        TypeResults({QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("10"),
                     QStringLiteral("20")});
        Click(kStart);
        // The 20 is moved to the rejected list, and the four remaining tens give an interval of
        // zero width.
        QCOMPARE(W<QPlainTextEdit>(kRejected)->toPlainText(), QStringLiteral("20"));
        QVERIFY(W<QPlainTextEdit>(kRejected)->isReadOnly());
        QCOMPARE(Text(kInterval), QStringLiteral("10.0000 ... 10.0000"));

        // A line that is not a number makes the start fail with a calculation error.
        TypeResults({QStringLiteral("1"), QStringLiteral("x")});
        {
            auto allow = guard_.Allow();
            // The answerer records the text of each box it answers in Told, and QTRY waits until
            // the expected message has been seen.
            test::TDialogAnswerer answerer;
            Click(kStart);
            QTRY_VERIFY(answerer.Told.contains(QRu("ошибка вычислений")));
        }
        // The failed run leaves the previous mean in place.
        QCOMPARE(Text(kMean), QStringLiteral("10.0000"));
        // An empty list gets a message of its own.
        W<QPlainTextEdit>(kMeasurements)->clear();
        {
            auto allow = guard_.Allow();
            test::TDialogAnswerer answerer;
            Click(kStart);
            QTRY_VERIFY(answerer.Told.contains(QRu("Нет результатов измерений")));
        }
    }

    void co2RateTypedAndItsErrors() {
        using namespace dewaard;
        Show("TabSheet8");
        Type(kPressure, QStringLiteral("10"));
        auto* error = W<QLabel>(kError);
        // After only the pressure, the label already reports the flow velocity, which has not been
        // typed yet.
        QCOMPARE(error->text(), QRu("Неверный ввод скорости потока жидкости: значение должно быть больше 0"));
        Type(kTemperature, QStringLiteral("20"));
        Type(kMoleFraction, QStringLiteral("0,1"));
        Type(kVelocity, QStringLiteral("1"));
        Type(kDiameter, QStringLiteral("0.1"));
        // With all five inputs valid the label empties and the results are recomputed as the
        // inputs are typed, with no start button involved.
        QCOMPARE(error->text(), QString());
        QCOMPARE(Text(kCorrosionRate), QStringLiteral("1.8352"));
        QCOMPARE(Text(kMaxRate), QStringLiteral("0.8529"));
        QCOMPARE(Text(kAcid), QStringLiteral("0.0399"));
        // The comma typed into the mole fraction is shown as a point.
        QCOMPARE(W(kMoleFraction)->text(), QStringLiteral("0.1"));

        Type(kDiameter, QStringLiteral("0"));
        QCOMPARE(error->text(),
                 QRu("Неверный ввод внутреннего диаметра трубы: значение должно быть больше 0"));
        // The faulty edit is marked invalid and its tooltip repeats the error label, while the
        // rate keeps its last value.
        QVERIFY(W(kDiameter)->IsInvalidMarked());
        QCOMPARE(W(kDiameter)->toolTip(), error->text());
        QCOMPARE(Text(kCorrosionRate), QStringLiteral("1.8352"));
        Type(kDiameter, QStringLiteral("0.1"));
        // After -10, the typed 5 is appended and makes -105.
        Type(kTemperature, QStringLiteral("-10"));
        const QString before = Text(kCorrosionRate);
        {
            // −105 °C divides by zero in the viscosity: an error box, the results stand.
            auto allow = guard_.Allow();
            test::TDialogAnswerer answerer;
            QTest::keyClick(W(kTemperature), Qt::Key_5);
            QTRY_VERIFY(!answerer.Told.isEmpty());
        }
        // The temperature keeps the typed text even though the computation failed.
        QCOMPARE(Text(kTemperature), QStringLiteral("-105"));
        QCOMPARE(Text(kCorrosionRate), before);
    }

    void co2InputsKeptInTheOptionsFile() {
        using namespace dewaard;
        Show("TabSheet8");
        Type(kPressure, QStringLiteral("300"));
        Type(kTemperature, QStringLiteral("60"));
        Type(kMoleFraction, QStringLiteral("0.05"));
        Type(kVelocity, QStringLiteral("1.5"));
        Type(kDiameter, QStringLiteral("0.3"));
        // SaveOptions writes the inputs to the file. A new form is built on the same path,
        // replacing and destroying the old one, and LoadOptions reads them back.
        QVERIFY(form_->SaveOptions());
        form_ = std::make_unique<TZeltaCalcForm>(OptPath(), std::vector<std::string>{});
        QVERIFY(form_->LoadOptions());
        Show("TabSheet8");
        // The rate is recomputed from the loaded inputs, so it matches only if all five were saved
        // and restored.
        QCOMPARE(Text(kCorrosionRate), QStringLiteral("30.8288"));
    }

    // Every part whole and apart, in both modes of the monitoring tab, with nothing to scroll.
    void nothingOverlapsOrIsCut() {
        // Three views: the monitoring tab in mode 1, the same tab after a click on mode 2, and the
        // CO2 tab.
        const std::pair<const char*, const char*> views[] = {
            {"TabSheet9", nullptr}, {"TabSheet9", gost9514::kMode2}, {"TabSheet8", nullptr}};
        for (auto [tab, click] : views) {
            Show(tab);
            if (click) Click(click);
            // PageView gives the page's scroll area; with neither scroll bar shown, the page fits
            // in the window.
            auto* scroll = qobject_cast<QScrollArea*>(form_->PageView(tab));
            QVERIFY(scroll);
            // The layout settles only after events are processed, so QTRY waits for the scroll
            // bars to go.
            QTRY_VERIFY(!scroll->horizontalScrollBar()->isVisible() &&
                        !scroll->verticalScrollBar()->isVisible());
            // LayoutFault returns an empty string when no part overlaps or is cut, and otherwise a
            // description, printed here with the tab name.
            const QString fault = test::LayoutFault(scroll->widget());
            QVERIFY2(fault.isEmpty(), qPrintable(QLatin1String(tab) + QStringLiteral(": ") + fault));
        }
    }
};

// QTEST_MAIN builds the QApplication and runs every private slot, with init before each test and
// cleanup after it.
QTEST_MAIN(CorrosionPagesTest)
#include "CorrosionPagesTest.moc"
