// The Henry's law tab of the page "Коррозия" in the main window: typing into the gas columns and reading
// the paired entries and results, the direction group with its captions, units and side panel, the
// input error and fault messages, the inputs kept in the options file, and a layout whose parts neither
// overlap nor get cut in either direction.
#include "corrosion/HenryPage.h"
#include "ModalGuard.h"
#include "PageChecks.h"
#include "app/BuiltInDictionary.h"
#include "app/frmZeltaCalc.h"
#include "widgets/HelpWindow.h"
#include "widgets/QtText.h"
#include "widgets/ZeltaChemicalEdits.h"
#include "widgets/ZeltaChemicalLabels.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace zc;
using namespace zc::henry;

// Each test gets a new main window reading an options file in a temporary folder. `guard_` records
// modal boxes, and only those shown while `guard_.Allow()` is held are expected.
class HenryPageTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir_;
    test::TModalGuard guard_;
    std::unique_ptr<TZeltaCalcForm> form_;

    // The file is deleted in `init` before each form is built, so no test starts from inputs saved
    // by another.
    std::string OptPath() const { return (dir_.path() + QStringLiteral("/z_calc.opt")).toStdString(); }
    // Lookups begin at the page "TabSheet10". The Henry tab "TabSheet7" is a tab of "pcCorrosion"
    // inside it, so its widgets are found through this page.
    QWidget* Page() const { return form_->findChild<QWidget*>(QStringLiteral("TabSheet10")); }
    // The type defaults to TChDecEdit, so a bare name must belong to a decimal edit. findChild
    // gives null for a wrong name or type.
    template <typename T = TChDecEdit> T* W(const char* name) const {
        return Page()->findChild<T*>(QString::fromLatin1(name));
    }
    // processEvents lets pending show and layout events run, so visibility and sizes are settled
    // before they are checked.
    void Show() {
        QVERIFY(form_->ShowPage("TabSheet7"));
        QApplication::processEvents();
    }
    // Replaces the edit's text by typing, as the user does after selecting it all.
    void Type(const char* name, const QString& text) {
        TChDecEdit* edit = W(name);
        QVERIFY2(edit, name);
        test::TypeInto(edit, text);
    }
    // Clicks the radio button of the direction, on its round mark.
    void Direction(int index) {
        // The group must hold exactly two buttons: index 0 hides the side panel and index 1 shows
        // it, as the tests below rely on.
        const QList<QRadioButton*> buttons = W<QGroupBox>(kDirection)->findChildren<QRadioButton*>();
        QCOMPARE(buttons.size(), 2);
        QRadioButton* button = buttons[index];
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
        QVERIFY(button->isChecked());
    }
    QString Text(const char* name) const { return W(name)->text(); }
    QString Caption(const char* name) const { return W<QLabel>(name)->text(); }
    // The unit caption is compared raw, markers such as "#u3#" included.
    QString Unit(const char* name) const { return Qs(W<TZtUniLabel>(name)->Caption()); }
    QColor Base(const char* name) const { return W(name)->palette().color(QPalette::Base); }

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

    void theTabOfTheCorrosionPageWithItsHelp() {
        auto* tabs = Page()->findChild<QTabWidget*>(QStringLiteral("pcCorrosion"));
        QVERIFY(tabs);
        // The tab is found by object name rather than by position; `at` stays -1 when it is
        // missing.
        int at = -1;
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i)->objectName() == QStringLiteral("TabSheet7")) at = i;
        QVERIFY(at >= 0);
        QCOMPARE(tabs->tabText(at), QRu("Пересчеты концентраций агрессивных газов по закону Генри"));
        Show();
        QCOMPARE(HelpContextOf(W(kPressure)), 5006);
        // Help context 5006 must have a matching page, 5006.html, in the help folder.
        QVERIFY(QFile::exists(HelpFolder() + QStringLiteral("/5006.html")));
    }

    void gasToWaterByNames() {
        Show();
        QVERIFY(!W<QWidget>(kSidePanel)->isVisible());
        QCOMPARE(Caption(kConcCaption), QRu("Концентрация\r\nв смеси газа"));
        QCOMPARE(Unit(kConcUnit), QRu("г/м#u3#"));
        // RunPage gets the inputs and the texts expected afterwards, and an empty string from it
        // counts as success. The input "0,01" is expected back as "0.01".
        const QString fault = test::RunPage(Page(),
                                            {{kPressure, QStringLiteral("10")},
                                             {kTemperature, QStringLiteral("25")},
                                             {"ed_h2s_MD", QStringLiteral("0,01")},
                                             {"ed_CO2_MD", QStringLiteral("0.02")},
                                             {"ed_O2_MD", QStringLiteral("0.001")}},
                                            {{"ed_h2s_C", QStringLiteral("15.3000")},
                                             {"ed_CO2_C", QStringLiteral("39.6000")},
                                             {"ed_O2_C", QStringLiteral("1.4400")},
                                             {"ed_h2s_MD", QStringLiteral("0.01")},
                                             {"ed_him5_res1", QStringLiteral("353.0640")},
                                             {"ed_him5_res2", QStringLiteral("301.7227")},
                                             {"ed_him5_res3", QStringLiteral("0.4119")},
                                             {"ed_him5_g1", QStringLiteral("534.4639")},
                                             {"ed_him5_g2", QStringLiteral("1618.7046")},
                                             {"ed_him5_g3", QStringLiteral("43118.3666")}});
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QVERIFY(W("ed_him5_res1")->isReadOnly());
        QCOMPARE(Base("ed_him5_res1"), ColorFromBgr(kDecEditResultColor));
        // A concentration typed writes its mole fraction, not the other way round again.
        Type("ed_h2s_C", QStringLiteral("30"));
        QCOMPARE(Text("ed_h2s_C"), QStringLiteral("30"));
        // Worked numbers: the concentration 15.3 belonged to the fraction 0.01, so typing 30 gives
        // 0.01 × 30 / 15.3 = 0.0196078. The result scales the same way: 353.0640 × 30 / 15.3 ≈
        // 692.2809.
        QCOMPARE(Text("ed_h2s_MD"), QStringLiteral("0.0196078"));
        QCOMPARE(Text("ed_him5_res1"), QStringLiteral("692.2809"));
    }

    void waterToGasWithTheSidePanel() {
        Show();
        Direction(1);
        QVERIFY(W<QWidget>(kSidePanel)->isVisible());
        QCOMPARE(Caption(kConcCaption), QRu("Концентрация\r\nв воде"));
        QCOMPARE(Caption(kResultCaption), QRu("Концентрация в смеси газа"));
        QCOMPARE(Unit(kConcUnit), QRu("мг/л"));
        QCOMPARE(Unit(kResultUnit), QRu("г/м#u3#"));
        Type(kPressure, QStringLiteral("10"));
        Type(kTemperature, QStringLiteral("25"));
        Type("ed_h2s_C", QStringLiteral("10"));
        QCOMPARE(Text("ed_h2s_MD"), QStringLiteral("0.000283235"));
        QCOMPARE(Text("ed_him5_res1"), QStringLiteral("0.4333"));
        QCOMPARE(Text("ed_him5_res4"), QStringLiteral("0.0003"));
        QCOMPARE(Text("ed_him5_res7"), QStringLiteral("0.0028"));
        QCOMPARE(Text("ed_him5_res2"), QString()); // no value for CO2: left out
        QCOMPARE(Caption(kStatus), QString());

        // A zero pressure sets the status text but leaves the last result, 0.4333, in place.
        Type(kPressure, QStringLiteral("0"));
        QCOMPARE(Caption(kStatus), QRu("Незадано либо нулевое рабочее давление"));
        QCOMPARE(Text("ed_him5_res1"), QStringLiteral("0.4333"));
        // Typing "5,5" clears the status again.
        Type(kPressure, QStringLiteral("5,5"));
        QCOMPARE(Text(kPressure), QStringLiteral("5.5")); // the comma typed shows as a point
        QCOMPARE(Caption(kStatus), QString());

        Direction(0);
        QVERIFY(!W<QWidget>(kSidePanel)->isVisible());
        QCOMPARE(Unit(kResultUnit), QRu("мг/л"));
        QCOMPARE(Text("ed_h2s_C"), QStringLiteral("0.4333")); // from the fraction, now in the gas
    }

    void inputErrorsAndFaults() {
        Show();
        Type(kPressure, QStringLiteral("10"));
        Type(kTemperature, QStringLiteral("25"));
        Type("ed_h2s_MD", QStringLiteral("0.01"));
        // Text that is no number paints the edit with the invalid colour and shows a red status.
        // The results keep the values from the last good input, such as 353.0640.
        Type(kPressure, QStringLiteral("abc"));
        QCOMPARE(Caption(kStatus), QRu("Ошибка вычислений"));
        QCOMPARE(W<QLabel>(kStatus)->palette().color(QPalette::WindowText), QColor(Qt::red));
        QCOMPARE(Base(kPressure), ColorFromBgr(kDecEditInvalidColor));
        QCOMPARE(Text("ed_him5_res1"), QStringLiteral("353.0640"));
        Type(kPressure, QStringLiteral("10"));
        QVERIFY(Base(kPressure) != ColorFromBgr(kDecEditInvalidColor));
        QCOMPARE(Caption(kStatus), QString());

        // Below absolute zero ln T fails: a message once the key is handled, the results as they were.
        Type(kTemperature, QStringLiteral("-30"));
        const QString result = Text("ed_him5_res1");
        const QString henry = Text("ed_him5_g1");
        // The answerer and the allowance are created before the key that raises the box.
        // QTRY_VERIFY waits because the box comes only after the key is handled.
        test::TDialogAnswerer dialogs;
        auto allow = guard_.Allow();
        // End and 0 turn "-30" into "-300", which is below -273.15.
        QTest::keyClick(W(kTemperature), Qt::Key_End);
        QTest::keyClick(W(kTemperature), Qt::Key_0);
        QTRY_VERIFY(dialogs.Told.contains(QRu("недопустимая операция")));
        QCOMPARE(Text("ed_him5_res1"), result);
        QCOMPARE(Text("ed_him5_g1"), henry);
    }

    void inputsKeptInTheOptionsFile() {
        Show();
        Type(kPressure, QStringLiteral("10"));
        Type(kTemperature, QStringLiteral("25"));
        Type("ed_CO2_MD", QStringLiteral("0.02"));
        Direction(1);
        QVERIFY(form_->SaveOptions());

        form_ = std::make_unique<TZeltaCalcForm>(OptPath(), std::vector<std::string>{});
        QVERIFY(form_->LoadOptions());
        Show();
        QCOMPARE(Text(kPressure), QStringLiteral("10"));
        QCOMPARE(Text("ed_CO2_MD"), QStringLiteral("0.02"));
        // After the reload, the CO2 concentration is derived from the restored fraction at
        // pressure 10 and temperature 25, while the result and Henry fields stay empty.
        QCOMPARE(Text("ed_CO2_C"), QStringLiteral("301.7227"));
        // The direction starts from the gas again, and the restore computed nothing.
        QVERIFY(W<QGroupBox>(kDirection)->findChildren<QRadioButton*>().at(0)->isChecked());
        QCOMPARE(Text("ed_him5_res2"), QString());
        QCOMPARE(Text("ed_him5_g2"), QString());
    }

    // The direct parts of the tab keep their full size and stay apart, with the side panel hidden and
    // shown, at the window's first size.
    void nothingOverlapsOrIsCut() {
        Show();
        auto* scroll = qobject_cast<QScrollArea*>(form_->PageView("TabSheet7"));
        QVERIFY(scroll);
        // Both directions are checked in turn, each with a long number typed into a narrow column.
        // The direction is prefixed to any fault so a failure names the layout it came from.
        for (int direction : {0, 1}) {
            Direction(direction);
            Type("ed_h2s_C", QStringLiteral("123456.789")); // a long text in a narrow column
            QApplication::processEvents();
            QTRY_VERIFY(!scroll->horizontalScrollBar()->isVisible() &&
                        !scroll->verticalScrollBar()->isVisible());
            const QString fault = test::LayoutFault(scroll->widget());
            QVERIFY2(fault.isEmpty(), qPrintable(QString::number(direction) + QStringLiteral(": ") + fault));
            auto* panel = W<QWidget>(kSidePanel);
            QCOMPARE(panel->isVisible(), direction == 1);
            if (direction == 1) {
                // The side panel is checked on its own, and only while it is shown.
                const QString inner = test::LayoutFault(panel);
                QVERIFY2(inner.isEmpty(), qPrintable(inner));
            }
        }
    }
};

QTEST_MAIN(HenryPageTest)
#include "HenryPageTest.moc"
