// The page "Расчеты для трубопроводов" in the main window: typing into the heat transfer, water and
// hydrate dropout, strength and batch pumping tabs and reading their results, the density pair, the
// swapped roles and error marks as painted, the inputs kept in the options file, the keyboard walk and a
// layout whose parts neither overlap nor get cut.
#include "ModalGuard.h"
#include "PageChecks.h"
#include "app/BuiltInDictionary.h"
#include "app/frmZeltaCalc.h"
#include "pipeline/GasHydratesPage.h"
#include "pipeline/HeatTransferPage.h"
#include "pipeline/PipeStrengthPage.h"
#include "widgets/HelpWindow.h"
#include "widgets/QtText.h"
#include "widgets/ZeltaChemicalEdits.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace zc;

namespace {

const QColor kTint = ColorFromBgr(kDecEditResultColor);
const QColor kInvalid = ColorFromBgr(kDecEditInvalidColor);
const QColor kDerived = ColorFromBgr(kDecEditDerivedColor);

} // namespace

class PipelinePagesTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir_;
    test::TModalGuard guard_;
    std::unique_ptr<TZeltaCalcForm> form_;

    std::string OptPath() const { return (dir_.path() + QStringLiteral("/z_calc.opt")).toStdString(); }
    QWidget* Page() const { return form_->findChild<QWidget*>(QStringLiteral("TabSheet16")); }
    template <typename T = TChDecEdit> T* W(const char* name) const {
        return Page()->findChild<T*>(QString::fromLatin1(name));
    }
    // Shows the tab of the pipeline page; its widgets are built the first time.
    void Show(const char* tab) {
        QVERIFY(form_->ShowPage(tab));
        QApplication::processEvents();
    }
    // Replaces the edit's text by typing, as the user does after selecting it all.
    void Type(const char* name, const QString& text) {
        TChDecEdit* edit = W(name);
        QVERIFY2(edit, name);
        test::TypeInto(edit, text);
    }
    QString Text(const char* name) const { return W(name)->text(); }
    QColor Base(const char* name) const { return W(name)->palette().color(QPalette::Base); }
    QColor Ink(const char* name) const { return W(name)->palette().color(QPalette::Text); }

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

    void tabsInOrder() {
        auto* tabs = Page()->findChild<QTabWidget*>(QStringLiteral("pcPipeline"));
        QVERIFY(tabs);
        QCOMPARE(tabs->count(), 4);
        QCOMPARE(tabs->tabText(0), QRu("Расчеты коэффициента теплопередачи"));
        QCOMPARE(tabs->tabText(1), QRu("Расчет выпадения воды и гидратов в газопроводе"));
        QCOMPARE(tabs->tabText(2), QRu("Расчеты на прочность по РД 39-132-94"));
        QCOMPARE(tabs->tabText(3), QRu("Последовательная перекачка нефтепродуктов"));
        QCOMPARE(tabs->widget(0)->objectName(), QStringLiteral("TabSheet17"));
        QCOMPARE(tabs->widget(1)->objectName(), QStringLiteral("TabSheet18"));
        QCOMPARE(tabs->widget(2)->objectName(), QStringLiteral("TabSheet2"));
        QCOMPARE(tabs->widget(3)->objectName(), QStringLiteral("TabSheet3"));
        // Only the shown tab's widgets are built; F1 anywhere on the page opens its help page.
        QVERIFY(!W("edSerTr_Cb"));
        Show("TabSheet3");
        QCOMPARE(HelpContextOf(W("edSerTr_Cb")), 5116);
        QVERIFY(QFile::exists(HelpFolder() + QStringLiteral("/5116.html")));
    }

    void heatTransferFromTypedTemperatures() {
        Show("TabSheet17");
        const char* names[] = {"fis_3_3", "fis_3_1", "fis_3_2",  "fis_3_8", "fis_3_4",
                               "fis_3_5", "fis_3_6", "fis_3_10", "fis_3_11"};
        const char* values[] = {"60", "40", "5", "10000", "0,3", "0,01", "900", "50", "2000"};
        for (int i = 0; i < 9; ++i) Type(names[i], QString::fromLatin1(values[i]));
        QCOMPARE(Text("fis_3_4"), QStringLiteral("0.3")); // the comma typed shows as a point
        QCOMPARE(Text("fis_3_7"), QStringLiteral("3100.0000"));
        QCOMPARE(Text("fis_3_9"), QStringLiteral("1.3380"));
        QVERIFY(W("fis_3_9")->isReadOnly());
        QCOMPARE(Base("fis_3_9"), kTint);
        QCOMPARE(W("fis_3_9")->focusPolicy(), Qt::ClickFocus);

        Type("fis_3_2", QStringLiteral("60")); // ground as warm as the start
        QCOMPARE(Text("fis_3_9"), QRu("ошибка"));
        QCOMPARE(Text("fis_3_7"), QStringLiteral("3100.0000"));
        Type("fis_3_6", QStringLiteral("abc"));
        QCOMPARE(Base("fis_3_6"), kInvalid);
    }

    void hydratesFromTypedInputs() {
        using namespace hydrates;
        Show("TabSheet18");
        QCOMPARE(HelpContextOf(W(kPressure)), 5116);
        Type(kPressure, QStringLiteral("45,5"));
        Type(kTemperature, QStringLiteral("3,2"));
        Type(kSalt, QStringLiteral("35000"));
        Type(kDensity, QStringLiteral("0,7758"));
        QCOMPARE(Text(kPressure), QStringLiteral("45.5")); // the comma typed shows as a point
        QCOMPARE(Text(kRelDensity), QStringLiteral("0.6000"));
        QCOMPARE(Text(kWaterContent), QStringLiteral("0.1711"));
        QCOMPARE(Text(kHydrateTemp), QStringLiteral("17.73"));
        QCOMPARE(Text(kMethanol), QStringLiteral("26.5292"));
        QCOMPARE(Text(kEthyleneGlycol), QStringLiteral("36.06"));
        QCOMPARE(Text(kDiethyleneGlycol), QStringLiteral("41.06"));
        for (const char* name :
             {kWaterContent, kHydrateTemp, kMethanol, kEthyleneGlycol, kDiethyleneGlycol}) {
            QVERIFY(W(name)->isReadOnly());
            QCOMPARE(Base(name), kTint);
        }
        // The density in use tints the other one as derived from it.
        QCOMPARE(Base(kRelDensity), kDerived);
        QVERIFY(Base(kDensity) != kDerived);

        // The relative density typed writes the four-decimal density, which is then computed.
        Type(kRelDensity, QStringLiteral("1,1"));
        QCOMPARE(Text(kRelDensity), QStringLiteral("1.1"));
        QCOMPARE(Text(kDensity), QStringLiteral("1.4223"));
        QCOMPARE(Base(kDensity), kDerived);
        QVERIFY(Base(kRelDensity) != kDerived);
        QCOMPARE(Text(kHydrateTemp), QStringLiteral("16.65")); // the 1.0 curve
        QCOMPARE(Text(kMethanol), QStringLiteral("25.4500"));
        Type(kTemperature, QStringLiteral("-10"));
        QCOMPARE(Base(kDensity), QApplication::palette(W(kDensity)).color(QPalette::Base));
        QCOMPARE(Text(kMethanol), QStringLiteral("35.6550"));

        // An entry that is no number: marked, the results stay; a density says so under them.
        auto* status = W<QLabel>(kStatus);
        Type(kDensity, QStringLiteral("abc"));
        QCOMPARE(Base(kDensity), kInvalid);
        QCOMPARE(status->text(), QRu("Ошибка ввода"));
        QCOMPARE(status->palette().color(QPalette::WindowText), QColor(Qt::red));
        QCOMPARE(Text(kMethanol), QStringLiteral("35.6550"));
        Type(kRelDensity, QStringLiteral("1.1"));
        QVERIFY(Base(kDensity) != kInvalid);
        QCOMPARE(status->text(), QString());
        Type(kPressure, QStringLiteral("0"));
        QCOMPARE(status->text(), QRu("Давление не должно быть нулевым"));
        QCOMPARE(Text(kMethanol), QStringLiteral("35.6550"));
    }

    // Tab from the pressure visits the five inputs in their order and skips the results.
    void hydratesKeyboardWalk() {
        using namespace hydrates;
        Show("TabSheet18");
        W(kPressure)->setFocus();
        QApplication::processEvents();
        QList<QString> visited;
        for (int i = 0; i < 5; ++i) {
            visited << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(visited, (QList<QString>{QString::fromLatin1(kPressure), QString::fromLatin1(kTemperature),
                                          QString::fromLatin1(kSalt), QString::fromLatin1(kDensity),
                                          QString::fromLatin1(kRelDensity)}));
        // Enter moves on among them too, and round from the last to the first.
        W(kRelDensity)->setFocus();
        QApplication::processEvents();
        QTest::keyClick(W(kRelDensity), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(W(kPressure)));
    }

    void strengthSwapsRolesAndPaintsTheError() {
        Show("TabSheet2");
        TPipeStrengthPage& model = form_->PageModels().Get<TPipeStrengthPage>("TabSheet2");
        auto* gost = W<QComboBox>("fis_2_Gost");
        QVERIFY(gost->count() > 0); // the steel grades of z_calc.dat
        QCOMPARE(gost->count(), static_cast<int>(model.Component("fis_2_Gost").Items.size()));
        QCOMPARE(W<QComboBox>("fis_2_Marka")->currentText(), Qs(model.ShownText("fis_2_Marka")));
        QCOMPARE(Text("fis_2_r1"), Qs(model.Text("fis_2_r1")));
        QCOMPARE(W<QComboBox>("fis_m2")->count(), 3);
        QCOMPARE(W<QComboBox>("fis_k1")->count(), 2);

        Type("fis_2_r1", QStringLiteral("510"));
        Type("fis_2_r2", QStringLiteral("350"));
        Type("fis_2_Alpha", QStringLiteral("1"));
        Type("fis_2_3", QStringLiteral("530"));
        Type("fis_2_4", QStringLiteral("55"));
        QCOMPARE(Text("fis_2_5"), QStringLiteral("6.9570"));
        QCOMPARE(Base("fis_2_5"), kTint);

        // Without a mouse: Tab reaches the tinted wall and only visits it; typing makes it the input.
        W("fis_2_4")->setFocus();
        QTest::keyClick(W("fis_2_4"), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(W("fis_2_5")));
        QCOMPARE(QString::fromStdString(model.InputEdit()), QStringLiteral("fis_2_4"));
        QCOMPARE(Base("fis_2_5"), kTint);
        QTest::keyClick(W("fis_2_5"), Qt::Key_Tab); // and on, the roles as they were
        QCOMPARE(QString::fromStdString(model.InputEdit()), QStringLiteral("fis_2_4"));
        QCOMPARE(Text("fis_2_5"), QStringLiteral("6.9570"));
        QTest::keyClick(W("fis_2_4"), Qt::Key_Backtab);
        W("fis_2_5")->selectAll();
        QTest::keyClick(W("fis_2_5"), Qt::Key_8);
        QCOMPARE(QString::fromStdString(model.InputEdit()), QStringLiteral("fis_2_5"));
        QCOMPARE(Text("fis_2_5"), QStringLiteral("8"));
        QCOMPARE(Text("fis_2_4"), QStringLiteral("63.5019"));
        QCOMPARE(Base("fis_2_4"), kTint);
        Type("fis_2_4", QStringLiteral("55")); // a click gives the pressure back its role
        QCOMPARE(Text("fis_2_5"), QStringLiteral("6.9570"));

        // A click on the wall makes it the input; typing there gives the pressure.
        Type("fis_2_5", QStringLiteral("8"));
        QCOMPARE(QString::fromStdString(model.InputEdit()), QStringLiteral("fis_2_5"));
        QCOMPARE(Text("fis_2_4"), QStringLiteral("63.5019"));
        QCOMPARE(Base("fis_2_4"), kTint);
        QVERIFY(Base("fis_2_5") != kTint);
        QVERIFY(!W("fis_2_5")->isReadOnly());

        Type("fis_2_5", QStringLiteral("300")); // thicker than the formula allows
        QCOMPARE(Text("fis_2_4"), QRu("ошибка"));
        QCOMPARE(Ink("fis_2_4"), QColor(Qt::red));
        Type("fis_2_5", QStringLiteral("8"));
        QCOMPARE(Text("fis_2_4"), QStringLiteral("63.5019"));
        QVERIFY(Ink("fis_2_4") != QColor(Qt::red));

        // The medium changes the design resistance: m = 0.9 gives 2·0.008·367.2e6/0.6168.
        auto* medium = W<QComboBox>("fis_m2");
        medium->setFocus();
        QTest::keyClick(medium, Qt::Key_End);
        QCOMPARE(medium->currentIndex(), 2);
        QCOMPARE(Text("fis_2_4"), QStringLiteral("95.2529"));
    }

    void batchVolumeAndTheListOfAdmissibleValues() {
        Show("TabSheet3");
        QCOMPARE(Text("edSerTr_v1"), QStringLiteral("7.6"));
        Type("edSerTr_L", QStringLiteral("100000"));
        Type("edSerTr_D", QStringLiteral("500"));
        Type("edSerTr_Q", QStringLiteral("10000"));
        Type("edSerTr_Cb", QStringLiteral("0,01"));
        Type("edSerTr_Ca", QStringLiteral("0.01"));
        auto* error = W<QLabel>("lbSerTrError");
        QCOMPARE(error->text(), QString());
        QCOMPARE(Text("edSerTr_Vcm"), QStringLiteral("179.7178"));
        QCOMPARE(Base("edSerTr_Vcm"), kTint);

        Type("edSerTr_Cb", QStringLiteral("0.011"));
        QVERIFY(
            error->text().startsWith(QRu("Неверное значение для Cb\r\nВозможные значения\r\n  0.0100; ")));
        QVERIFY(error->isVisible());
        QCOMPARE(Text("edSerTr_Vcm"), QString());
        QCOMPARE(Base("edSerTr_Cb"), kInvalid);

        Type("edSerTr_Cb", QStringLiteral("0.99"));
        Type("edSerTr_Ca", QStringLiteral("0.99")); // both past the middle: no negative volume
        QCOMPARE(error->text(), QRu("ошибка"));
        QCOMPARE(Text("edSerTr_Vcm"), QString());
        QVERIFY(Base("edSerTr_Cb") != kInvalid);
    }

    void inputsKeptInTheOptionsFile() {
        Show("TabSheet3");
        Type("edSerTr_L", QStringLiteral("250000"));
        Type("edSerTr_D", QStringLiteral("720"));
        Type("edSerTr_Q", QStringLiteral("35000"));
        Type("edSerTr_v1", QStringLiteral("9.5"));
        Type("edSerTr_v2", QStringLiteral("2.1"));
        Type("edSerTr_Cb", QStringLiteral("0.05"));
        Type("edSerTr_Ca", QStringLiteral("0.1"));
        QCOMPARE(Text("edSerTr_Vcm"), QStringLiteral("396.3088"));
        Show("TabSheet2");
        W<QComboBox>("fis_2_Gost")->setFocus();
        QTest::keyClick(W<QComboBox>("fis_2_Gost"), Qt::Key_End);
        const QString grade = W<QComboBox>("fis_2_Marka")->itemText(1);
        W<QComboBox>("fis_2_Marka")->setFocus();
        QTest::keyClick(W<QComboBox>("fis_2_Marka"), Qt::Key_Down);
        const QString r1 = Text("fis_2_r1");
        Show("TabSheet18");
        Type(hydrates::kPressure, QStringLiteral("120"));
        Type(hydrates::kTemperature, QStringLiteral("-5"));
        Type(hydrates::kSalt, QStringLiteral("2000"));
        Type(hydrates::kRelDensity, QStringLiteral("0,84"));
        QCOMPARE(Text(hydrates::kDensity), QStringLiteral("1.0861"));
        const QString water = Text(hydrates::kWaterContent);
        QVERIFY(form_->SaveOptions());

        form_ = std::make_unique<TZeltaCalcForm>(OptPath(), std::vector<std::string>{});
        QVERIFY(form_->LoadOptions());
        // The pages are built after the options were read: they show what the models took from them.
        Show("TabSheet3");
        QCOMPARE(Text("edSerTr_v2"), QStringLiteral("2.1"));
        QCOMPARE(Text("edSerTr_Vcm"), QStringLiteral("396.3088"));
        Show("TabSheet2");
        QCOMPARE(W<QComboBox>("fis_2_Gost")->currentIndex(), W<QComboBox>("fis_2_Gost")->count() - 1);
        QCOMPARE(W<QComboBox>("fis_2_Marka")->currentText(), grade);
        QCOMPARE(Text("fis_2_r1"), r1);
        // The density kept writes the relative density back and the tab computes at once.
        Show("TabSheet18");
        QCOMPARE(Text(hydrates::kDensity), QStringLiteral("1.0861"));
        QCOMPARE(Text(hydrates::kRelDensity), QStringLiteral("0.8400"));
        QCOMPARE(Text(hydrates::kWaterContent), water);
        QCOMPARE(Text(hydrates::kHydrateTemp), QStringLiteral("19.73"));
    }

    // The direct parts of each tab keep their full size and stay apart, at the window's first size.
    void nothingOverlapsOrIsCut() {
        for (const char* tab : {"TabSheet17", "TabSheet18", "TabSheet2", "TabSheet3"}) {
            Show(tab);
            auto* scroll = qobject_cast<QScrollArea*>(form_->PageView(tab));
            QVERIFY(scroll);
            // Built as it was shown, it fits the window: nothing to scroll.
            QTRY_VERIFY(!scroll->horizontalScrollBar()->isVisible() &&
                        !scroll->verticalScrollBar()->isVisible());
            QVERIFY(scroll->widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size() > 10);
            const QString fault = test::LayoutFault(scroll->widget());
            QVERIFY2(fault.isEmpty(), qPrintable(QLatin1String(tab) + QStringLiteral(": ") + fault));
        }
    }

    // The page driven by names alone, as the next pages' tests are.
    void heatTransferByNames() {
        Show("TabSheet17");
        const QString fault = test::RunPage(Page(),
                                            {{heat::kStartTemp, QStringLiteral("60")},
                                             {heat::kEndTemp, QStringLiteral("40")},
                                             {heat::kGroundTemp, QStringLiteral("5")},
                                             {heat::kLength, QStringLiteral("10000")},
                                             {heat::kDiameter, QStringLiteral("0,3")},
                                             {heat::kFlow, QStringLiteral("0,01")},
                                             {heat::kDensity, QStringLiteral("900")},
                                             {heat::kWaterCut, QStringLiteral("50")},
                                             {heat::kOilHeatCapacity, QStringLiteral("2000")}},
                                            {{heat::kMixHeatCapacity, QStringLiteral("3100.0000")},
                                             {heat::kCoefficient, QStringLiteral("1.3380")}});
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
};

QTEST_MAIN(PipelinePagesTest)
#include "PipelinePagesTest.moc"
