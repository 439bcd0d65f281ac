// The carbonate and sulfate scaling tab of the page "Соли" in the main window: the worked example typed
// with decimal commas and read from every result, the calcium sulfate field of the working temperature,
// an entry that holds no number, the entries kept in the options file, Tab through the fifteen entries
// in their order, and a layout whose parts neither overlap nor get cut on any tab of results.
#include "water/ScalingPage.h"
#include "ModalGuard.h"
#include "PageChecks.h"
#include "app/BuiltInDictionary.h"
#include "app/frmZeltaCalc.h"
#include "widgets/HelpWindow.h"
#include "widgets/QtText.h"
#include "widgets/ZeltaChemicalEdits.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <utility>
#include <vector>

using namespace zc;
using namespace zc::scaling;

namespace {

// The fifteen entries in their order: W, t_w, t_m, pH_m, P_w, P_m, the eight concentrations, ρ.
const std::vector<const char*> kEntries = {kWaterCut,     kWorkTemp,        kMeasureTemp,  kMeasuredPH,
                                           kWorkPressure, kMeasurePressure, kIons[0].Conc, kIons[1].Conc,
                                           kIons[2].Conc, kIons[3].Conc,    kIons[4].Conc, kIons[5].Conc,
                                           kIons[6].Conc, kIons[7].Conc,    kDensity};

// The worked example, typed as a user with a decimal comma would.
std::vector<std::pair<const char*, QString>> Example() {
    // The texts are paired with kEntries by position, so there must be exactly fifteen. "7,0" and
    // "1010,0" carry the decimal comma.
    const char* const texts[] = {"50",  "40",   "20",  "7,0",  "5",  "1",  "400",   "100",
                                 "300", "5000", "500", "3000", "10", "20", "1010,0"};
    std::vector<std::pair<const char*, QString>> out;
    for (std::size_t i = 0; i < kEntries.size(); ++i)
        out.emplace_back(kEntries[i], QString::fromLatin1(texts[i]));
    return out;
}

} // namespace

// Each slot gets a new main window from init(), built over a removed options file, and cleanup()
// destroys it and checks that no unexpected modal dialog appeared.
class ScalingPageTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir_;
    test::TModalGuard guard_;
    std::unique_ptr<TZeltaCalcForm> form_;

    std::string OptPath() const { return (dir_.path() + QStringLiteral("/z_calc.opt")).toStdString(); }
    QWidget* Page() const { return form_->findChild<QWidget*>(QStringLiteral("TabSheet11")); }
    // Finds a decimal edit by object name. It gives null when the name is absent, and Text and
    // Base dereference it without a check.
    TChDecEdit* W(const char* name) const {
        return Page()->findChild<TChDecEdit*>(QString::fromLatin1(name));
    }
    void Show() {
        QVERIFY(form_->ShowPage("tsCarbonati"));
        QApplication::processEvents();
    }
    QString Text(const char* name) const { return W(name)->text(); }
    // The edit's Base palette colour, which the tests compare with the result colour and the
    // invalid-input colour.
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

    void theTabOfTheSaltsPageWithItsHelp() {
        auto* tabs = Page()->findChild<QTabWidget*>(QStringLiteral("pcSalts"));
        QVERIFY(tabs);
        int at = -1;
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i)->objectName() == QStringLiteral("tsCarbonati")) at = i;
        QVERIFY(at >= 0);
        QCOMPARE(tabs->tabText(at), QRu("Карбонаты по РД 39-0148070-026 ВНИИ-86 и сульфаты по Оддо-Томсону"));
        Show();
        QCOMPARE(HelpContextOf(W(kWaterCut)), 5052);
        // The help context must also have its page present in the help folder.
        QVERIFY(QFile::exists(HelpFolder() + QStringLiteral("/5052.html")));
        auto* results = Page()->findChild<QTabWidget*>(QStringLiteral("pcCarbonati"));
        QVERIFY(results);
        // The results are split over three tabs, checked here by their texts.
        QCOMPARE(results->count(), 3);
        QCOMPARE(results->tabText(0), QRu("ПС по  РД ВНИИ..."));
        QCOMPARE(results->tabText(1), QRu("по Оддо-Томсону"));
        QCOMPARE(results->tabText(2), QRu("По РД 39-0147103-302-88"));
    }

    void theWorkedExampleTypedWithCommas() {
        Show();
        // RunPage types Example() into the entries, then compares each listed field with its
        // expected text, returning an empty string when all match. The comma entries come back
        // with points, so "7,0" reads "7.0".
        const QString fault = test::RunPage(Page(), Example(),
                                            {{kMeasuredPH, QStringLiteral("7.0")},
                                             {kDensity, QStringLiteral("1010.0")},
                                             {kIons[iCa].Molality, QStringLiteral("0.0100")},
                                             {kIons[iCl].Molality, QStringLiteral("0.1411")},
                                             {kIons[iSr].Molality, QStringLiteral("0.0002")},
                                             {kIonicStrength, QStringLiteral("0.1774")},
                                             {kPK1Work, QStringLiteral("6.2960")},
                                             {kPK1Measure, QStringLiteral("6.3820")},
                                             {kLgE10, QStringLiteral("2.2750")},
                                             {kLgE0, QStringLiteral("2.5583")},
                                             {kLgE1, QStringLiteral("2.1062")},
                                             {kLgE, QStringLiteral("2.3029")},
                                             {kDeltaPH, QStringLiteral("0.1967")},
                                             {kA, QStringLiteral("0.0860")},
                                             {kPH, QStringLiteral("6.7173")},
                                             {kK, QStringLiteral("2.3506")},
                                             {kPCa, QStringLiteral("2.0200")},
                                             {kPHCO3, QStringLiteral("2.3000")},
                                             {kPHs, QStringLiteral("6.6706")},
                                             {kStability, QStringLiteral("0.0468")},
                                             {kBarite, QStringLiteral("2.0130")},
                                             {kCelestite, QStringLiteral("-0.3425")},
                                             {kAnhydrite, QStringLiteral("-1.2002")},
                                             {kBassanite, QStringLiteral("-0.9612")},
                                             {kGypsum, QStringLiteral("-1.0974")},
                                             {kMgSulfate, QStringLiteral("-3.4674")},
                                             {kLgD, QStringLiteral("-0.91")},
                                             {kSaturation, QStringLiteral("0.1222")},
                                             {kCaSO4Amount, QStringLiteral("-4709.5092")}});
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QVERIFY(W(kStability)->isReadOnly());
        // Results are read-only and painted with the result colour.
        QCOMPARE(Base(kStability), ColorFromBgr(kDecEditResultColor));
        // 40 °C: the gypsum field is the one enabled; the others keep the face of disabled controls.
        QVERIFY(W(kGypsum)->isEnabled());
        QVERIFY(!W(kAnhydrite)->isEnabled());
        QVERIFY(!W(kBassanite)->isEnabled());
        QVERIFY(Base(kAnhydrite) != ColorFromBgr(kDecEditResultColor));
        // At 100 °C the bassanite field takes over from gypsum and shows its own value.
        test::TypeInto(W(kWorkTemp), QStringLiteral("100"));
        QVERIFY(W(kBassanite)->isEnabled());
        QVERIFY(!W(kGypsum)->isEnabled());
        QCOMPARE(Base(kBassanite), ColorFromBgr(kDecEditResultColor));
        QCOMPARE(Text(kBassanite), QStringLiteral("-0.7948"));
        // At 120.5 °C, typed with a comma, the anhydrite field takes over.
        test::TypeInto(W(kWorkTemp), QStringLiteral("120,5"));
        QVERIFY(W(kAnhydrite)->isEnabled());
        QVERIFY(!W(kBassanite)->isEnabled());
    }

    void anEntryWithoutANumberKeepsTheResults() {
        Show();
        // The example must compute cleanly before the invalid entries are tried.
        QVERIFY(test::RunPage(Page(), Example(), {}).isEmpty());
        const QString stability = Text(kStability);
        const QString amount = Text(kCaSO4Amount);
        test::TypeInto(W(kDensity), QStringLiteral("x1010"));
        // Text that is not a number marks the density edit with the invalid colour.
        QCOMPARE(Base(kDensity), ColorFromBgr(kDecEditInvalidColor));
        test::TypeInto(W(kMeasuredPH), QStringLiteral("8"));
        // With density invalid, the new pH 8 does not reach the results; both keep their earlier
        // values.
        QCOMPARE(Text(kStability), stability);
        QCOMPARE(Text(kCaSO4Amount), amount);
        // An emptied concentration counts as invalid too.
        test::TypeInto(W(kIons[iCa].Conc), QString());
        QCOMPARE(Base(kIons[iCa].Conc), ColorFromBgr(kDecEditInvalidColor));
        QCOMPARE(Text(kStability), stability);
        // Mended, the marks go and the results follow.
        test::TypeInto(W(kIons[iCa].Conc), QStringLiteral("400"));
        test::TypeInto(W(kDensity), QStringLiteral("1010"));
        QVERIFY(Base(kDensity) != ColorFromBgr(kDecEditInvalidColor));
        QVERIFY(Base(kIons[iCa].Conc) != ColorFromBgr(kDecEditInvalidColor));
        // Once both entries are mended, the pH 8 typed earlier takes effect. Stability moves from
        // 0.0468 at pH 7.0 to 1.0468, exactly one higher.
        QCOMPARE(Text(kStability), QStringLiteral("1.0468"));
    }

    void entriesKeptInTheOptionsFile() {
        Show();
        QVERIFY(test::RunPage(Page(), Example(), {}).isEmpty());
        QVERIFY(form_->SaveOptions());

        // Assigning a new form over the same options path destroys the old one. The new window is
        // not shown; its entries come only from LoadOptions().
        form_ = std::make_unique<TZeltaCalcForm>(OptPath(), std::vector<std::string>{});
        QVERIFY(form_->LoadOptions());
        Show();
        // The entries come back as the edits showed them, with points, not as typed.
        QCOMPARE(Text(kMeasuredPH), QStringLiteral("7.0"));
        QCOMPARE(Text(kIons[iSO4].Conc), QStringLiteral("500"));
        QCOMPARE(Text(kDensity), QStringLiteral("1010.0"));
        // Restored, the entries computed the page again.
        QCOMPARE(Text(kStability), QStringLiteral("0.0468"));
        QCOMPARE(Text(kGypsum), QStringLiteral("-1.0974"));
        // No restored entry is marked invalid.
        for (const char* name : kEntries) QVERIFY2(Base(name) != ColorFromBgr(kDecEditInvalidColor), name);
    }

    // Tab from the first entry meets the fifteen entries in their order and no result; so does Enter.
    void tabWalksTheEntriesInOrder() {
        Show();
        W(kWaterCut)->setFocus();
        QApplication::processEvents();
        QStringList met;
        // The focused widget is recorded before each Tab, so fifteen steps record all fifteen
        // entries. A result field in the chain would shift the list and fail the comparison.
        for (std::size_t i = 0; i < kEntries.size(); ++i) {
            met << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QStringList expected;
        for (const char* name : kEntries) expected << QString::fromLatin1(name);
        QCOMPARE(met, expected);
        // Enter moves on in the same order, from the conditions to the first concentration.
        W(kMeasurePressure)->setFocus();
        QTest::keyClick(W(kMeasurePressure), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), W(kIons[iCa].Conc));
        QTest::keyClick(W(kIons[iCa].Conc), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), W(kIons[iMg].Conc));
    }

    // The direct parts of the tab and of each tab of results keep their full size and stay apart, with
    // long results in the fields, at the window's first size.
    void nothingOverlapsOrIsCut() {
        Show();
        QVERIFY(test::RunPage(Page(), Example(), {}).isEmpty());
        // A long chloride concentration gives long texts in the result fields.
        test::TypeInto(W(kIons[iCl].Conc), QStringLiteral("185000.25"));
        auto* scroll = qobject_cast<QScrollArea*>(form_->PageView("tsCarbonati"));
        QVERIFY(scroll);
        auto* results = Page()->findChild<QTabWidget*>(QStringLiteral("pcCarbonati"));
        for (int k = 0; k < results->count(); ++k) {
            // Each results tab is made current, and its events are processed so its layout is done
            // before the scroll bars and LayoutFault are checked.
            results->setCurrentIndex(k);
            QApplication::processEvents();
            QTRY_VERIFY(!scroll->horizontalScrollBar()->isVisible() &&
                        !scroll->verticalScrollBar()->isVisible());
            const QString fault = test::LayoutFault(scroll->widget());
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
            const QString inner = test::LayoutFault(results->currentWidget());
            // The inner fault is prefixed with the tab's text, so a failure names the tab where it
            // occurred.
            QVERIFY2(inner.isEmpty(), qPrintable(results->tabText(k) + QStringLiteral(": ") + inner));
        }
    }
};

QTEST_MAIN(ScalingPageTest)
#include "ScalingPageTest.moc"
