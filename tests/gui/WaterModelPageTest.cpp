// The salt composition and water model tab of the page "Соли" in the main window: its place and help,
// both columns of a pair typed with decimal commas, the results and the water type, an entry that holds
// no number, the entries kept in the options file, Tab through the entries and to the report button, the
// report written through a stubbed file dialog and opener, and a layout whose parts neither overlap nor
// get cut.
#include "water/WaterModelPage.h"
#include "ModalGuard.h"
#include "PageChecks.h"
#include "app/BuiltInDictionary.h"
#include "app/frmZeltaCalc.h"
#include "common/MultiLang.h"
#include "water/WaterModelView.h"
#include "widgets/HelpWindow.h"
#include "widgets/QtText.h"
#include "widgets/ZeltaChemicalEdits.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace zc;
using namespace zc::watermodel;

namespace {

// The fourteen entries in their order: mg/l, then mg-eq/l, ion by ion.
std::vector<const char*> Entries() {
    std::vector<const char*> out;
    for (const TWaterIonRow& ion : kIons) {
        out.push_back(ion.MgEdit);
        out.push_back(ion.EqEdit);
    }
    return out;
}

} // namespace

class WaterModelPageTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir_;
    test::TModalGuard guard_;
    std::unique_ptr<TZeltaCalcForm> form_;

    std::string OptPath() const { return (dir_.path() + QStringLiteral("/z_calc.opt")).toStdString(); }
    QWidget* Page() const { return form_->findChild<QWidget*>(QStringLiteral("TabSheet11")); }
    TChDecEdit* W(const char* name) const {
        return Page()->findChild<TChDecEdit*>(QString::fromLatin1(name));
    }
    TWaterModelPage& Model() const { return form_->PageModels().Get<TWaterModelPage>("TabSheet1"); }
    void Show() {
        QVERIFY(form_->ShowPage("TabSheet1"));
        QApplication::processEvents();
    }
    QString Text(const char* name) const { return W(name)->text(); }
    QColor Base(const char* name) const { return W(name)->palette().color(QPalette::Base); }

    // Clicks the report button and answers the message box that follows; returns its text (empty when
    // none opened).
    QString ClickReport() {
        QString told;
        auto allow = guard_.Allow();
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&told] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            for (QLabel* l : dialog->findChildren<QLabel*>()) told += l->text();
            dialog->accept();
        });
        poll.start(10);
        auto* button = Page()->findChild<QPushButton*>(QString::fromLatin1(kExport));
        if (!button) return QStringLiteral("no button");
        QTest::mouseClick(button, Qt::LeftButton);
        // The box comes once the click's handler is over.
        QTest::qWait(100);
        QApplication::processEvents();
        return told;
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
        TWaterModelView::SetDocumentOpener(nullptr);
        ZC_VERIFY_NO_UNEXPECTED_MODAL(guard_);
    }

    void theFirstTabOfTheSaltsPageWithItsHelp() {
        auto* tabs = Page()->findChild<QTabWidget*>(QStringLiteral("pcSalts"));
        QVERIFY(tabs);
        QCOMPARE(tabs->widget(0)->objectName(), QStringLiteral("TabSheet1"));
        QCOMPARE(tabs->tabText(0), QRu("Солевой состав и модель воды"));
        QCOMPARE(tabs->widget(1)->objectName(), QStringLiteral("tsCarbonati"));
        Show();
        QCOMPARE(HelpContextOf(W("sv_k1_1")), 5051);
        QVERIFY(QFile::exists(HelpFolder() + QStringLiteral("/5051.html")));
        auto* button = Page()->findChild<QPushButton*>(QString::fromLatin1(kExport));
        QVERIFY(button);
        QCOMPARE(button->text(), QRu("Экспорт в Word"));
        // The page opens with the model of its entries.
        QCOMPARE(Text("sv_k2_1"), QStringLiteral("0"));
        QCOMPARE(Text(kMineralization), QStringLiteral("0.00"));
        QCOMPARE(Text(kWaterType), QRu("Хлоридно-магниевый"));
    }

    void bothColumnsTypedWithCommas() {
        Show();
        QString fault = test::RunPage(Page(), {{"sv_k2_1", QStringLiteral("100")}},
                                      {{"sv_k2_2", QStringLiteral("4.99")},
                                       {kCaCl2, QStringLiteral("276.90")},
                                       {kCaCl2_6H2O, QStringLiteral("545.48")},
                                       {kNaEq, QStringLiteral("-4.99")},
                                       {kWaterType, QRu("Хлоридно-кальциевый")}});
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        // The mg-eq/l column with a comma: shown with a point, the mg/l entry follows.
        fault = test::RunPage(Page(),
                              {{"sv_a1_2", QStringLiteral("10,5")},
                               {"sv_a4_1", QStringLiteral("192,132")},
                               {"sv_k2_2", QStringLiteral("2")}},
                              {{"sv_a1_2", QStringLiteral("10.5")},
                               {"sv_a1_1", QStringLiteral("371.91")},
                               {"sv_a4_1", QStringLiteral("192.132")},
                               {"sv_a4_2", QStringLiteral("4.00")},
                               {"sv_k2_1", QStringLiteral("40.08")},
                               {kHardness, QStringLiteral("2.00")},
                               {kCationsMg, QStringLiteral("40.08")},
                               {kAnionsMg, QStringLiteral("564.04")},
                               {kAnionsEq, QStringLiteral("14.50")},
                               {kNaMg, QStringLiteral("287.39")},
                               {kNaEq, QStringLiteral("12.50")},
                               {kNa2SO4, QStringLiteral("284.00")},
                               {kNaCl, QStringLiteral("494.19")},
                               {kNa2SO4_10H2O, QStringLiteral("644.68")},
                               {kMineralization, QStringLiteral("889.17")},
                               {kRatio1, QStringLiteral("1.19")},
                               {kRatio2, QStringLiteral("0.50")},
                               {kRatio3, QString()},
                               {kWaterType, QRu("Сульфатно-натриевый")}});
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QVERIFY(W(kCaCl2)->isReadOnly());
        QCOMPARE(Base(kCaCl2), ColorFromBgr(kDecEditResultColor));
        QCOMPARE(Base(kWaterType), ColorFromBgr(kDecEditResultColor));
        // A water without sulfate: its ratio has no value and the type stays a bicarbonate one.
        test::TypeInto(W("sv_a4_2"), QStringLiteral("0"));
        test::TypeInto(W("sv_a2_2"), QStringLiteral("5"));
        QCOMPARE(Text(kRatio2), QString());
        QCOMPARE(Text(kWaterType), QRu("Гидрокарбонатно-натриевый"));
    }

    void anEntryWithoutANumberKeepsTheResults() {
        Show();
        QVERIFY(test::RunPage(Page(), {{"sv_k2_1", QStringLiteral("100")}}, {}).isEmpty());
        test::TypeInto(W("sv_a1_1"), QStringLiteral("x1,5"));
        QCOMPARE(Base("sv_a1_1"), ColorFromBgr(kDecEditInvalidColor));
        QCOMPARE(Text("sv_a1_2"), QStringLiteral("0"));
        test::TypeInto(W("sv_k2_1"), QStringLiteral("200"));
        // The pair follows, the model waits for the bad entry.
        QCOMPARE(Text("sv_k2_2"), QStringLiteral("9.98"));
        QCOMPARE(Text(kCaCl2), QStringLiteral("276.90"));
        test::TypeInto(W("sv_a1_1"), QString());
        QCOMPARE(Base("sv_a1_1"), ColorFromBgr(kDecEditInvalidColor));
        test::TypeInto(W("sv_a1_1"), QStringLiteral("0"));
        QVERIFY(Base("sv_a1_1") != ColorFromBgr(kDecEditInvalidColor));
        QCOMPARE(Text(kCaCl2), QStringLiteral("553.79"));
    }

    // A negative content is marked with its reason at hand (the entry's tooltip and the status line);
    // more cations than anions are said beside the negative sodium they make.
    void aNegativeEntryAndAnImbalanceAreSaid() {
        Show();
        auto* status = Page()->findChild<QLabel*>(QString::fromLatin1(kStatus));
        QVERIFY(status);
        const QString ownTip = W("sv_a1_1")->toolTip();
        QVERIFY(test::RunPage(Page(), {{"sv_k2_1", QStringLiteral("100")}}, {}).isEmpty());
        QVERIFY(status->isVisible());
        QVERIFY(
            status->text().startsWith(QRu("Анализ не сбалансирован: катионов больше, чем анионов, на 4.99")));
        test::TypeInto(W("sv_a1_1"), QStringLiteral("-5"));
        QCOMPARE(Base("sv_a1_1"), ColorFromBgr(kDecEditInvalidColor));
        QCOMPARE(W("sv_a1_1")->toolTip(), QRu("Cl-, мг/л: значение должно быть не меньше 0"));
        QCOMPARE(status->text(), W("sv_a1_1")->toolTip());
        QCOMPARE(Text(kNaEq), QStringLiteral("-4.99"));
        test::TypeInto(W("sv_a1_1"), QStringLiteral("354.2"));
        QVERIFY(Base("sv_a1_1") != ColorFromBgr(kDecEditInvalidColor));
        QCOMPARE(W("sv_a1_1")->toolTip(), ownTip);
        QCOMPARE(Text(kNaEq), QStringLiteral("5.01"));
        QCOMPARE(status->text(), QString());
    }

    void entriesKeptInTheOptionsFile() {
        Show();
        QVERIFY(test::RunPage(Page(),
                              {{"sv_k2_1", QStringLiteral("1840")},
                               {"sv_a1_2", QStringLiteral("360,25")},
                               {"sv_a4_1", QStringLiteral("1250,6")}},
                              {})
                    .isEmpty());
        QVERIFY(form_->SaveOptions());

        form_ = std::make_unique<TZeltaCalcForm>(OptPath(), std::vector<std::string>{});
        QVERIFY(form_->LoadOptions());
        Show();
        QCOMPARE(Text("sv_k2_1"), QStringLiteral("1840"));
        QCOMPARE(Text("sv_k2_2"), QStringLiteral("91.82"));
        QCOMPARE(Text("sv_a1_1"), QStringLiteral("12760.06"));
        QCOMPARE(Text("sv_a1_2"), QStringLiteral("360.25"));
        QCOMPARE(Text("sv_a4_1"), QStringLiteral("1250.6"));
        QCOMPARE(Text("sv_a4_2"), QStringLiteral("26.04"));
        // Restored, the entries computed the page again.
        QCOMPARE(Text(kNaEq), QStringLiteral("294.47"));
        QCOMPARE(Text(kWaterType), QRu("Хлоридно-кальциевый"));
        for (const char* name : Entries()) QVERIFY2(Base(name) != ColorFromBgr(kDecEditInvalidColor), name);
    }

    // Tab from the first entry meets the fourteen entries in their order, no result, then the button;
    // Enter moves from entry to entry.
    void tabReachesEveryEntryAndTheButton() {
        Show();
        W("sv_k1_1")->setFocus();
        QApplication::processEvents();
        QStringList met;
        for (std::size_t i = 0; i <= Entries().size(); ++i) {
            met << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QStringList expected;
        for (const char* name : Entries()) expected << QString::fromLatin1(name);
        expected << QString::fromLatin1(kExport);
        QCOMPARE(met, expected);
        W("sv_k3_2")->setFocus();
        QTest::keyClick(W("sv_k3_2"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), W("sv_a1_1"));
        QTest::keyClick(W("sv_a1_1"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), W("sv_a1_2"));
    }

    // The button writes the report where the (stubbed) dialog says and has it opened by the (stubbed)
    // desktop; no program starts.
    void reportThroughTheDialogAndTheOpener() {
        Show();
        QVERIFY(test::RunPage(Page(), {{"sv_k2_1", QStringLiteral("100")}}, {}).isEmpty());
        const std::string path = (dir_.path() + QStringLiteral("/analysis.rtf")).toStdString();
        int asked = 0;
        Model().SetFileAsker(
            [&](const TFileRequest& request) -> std::optional<std::string> {
                ++asked;
                if (!request.Save || Qs(request.Filter) != QRu("Текст в формате RTF (*.rtf)")) return {};
                return path;
            },
            this);
        QStringList opened;
        bool opens = true;
        TWaterModelView::SetDocumentOpener([&](const QString& file) {
            opened << file;
            return opens;
        });
        QCOMPARE(ClickReport(), QString());
        QCOMPARE(asked, 1);
        QCOMPARE(opened, QStringList{QString::fromStdString(path)});
        QFile file(QString::fromStdString(path));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("{\\rtf1"));
        QVERIFY(bytes.contains("\\fs20 100,00\\cell\r\n"));
        QVERIFY(bytes.contains("\\fs20 276,90\\cell\r\n"));
        QVERIFY(bytes.contains("{\\b " + QByteArray::fromStdString(TextByKey("dzcalc117")) + "}\\par\r\n"));
        QVERIFY(!bytes.contains("tag"));

        // No program for the file: the user is told where the report is.
        opens = false;
        const QString told = ClickReport();
        QVERIFY2(told.contains(QRu("открыть его не удалось")) && told.contains(QString::fromStdString(path)),
                 qPrintable(told));
        QCOMPARE(opened.size(), 2);

        // A file that cannot be written: the file error, and nothing opened.
        Model().SetFileAsker(
            [](const TFileRequest&) { return std::optional<std::string>("/nonexistent/r.rtf"); }, this);
        const QString failed = ClickReport();
        QVERIFY2(failed.contains(QStringLiteral("/nonexistent/r.rtf")), qPrintable(failed));
        QCOMPARE(opened.size(), 2);
        Model().ClearFileAsker(this);
    }

    // The direct parts of the page keep their full size and stay apart, with long results in the fields,
    // at the window's first size.
    void nothingOverlapsOrIsCut() {
        Show();
        QVERIFY(test::RunPage(Page(),
                              {{"sv_a1_1", QStringLiteral("185000,25")},
                               {"sv_a2_2", QStringLiteral("5")},
                               {"sv_k2_2", QStringLiteral("-12345.6")}},
                              {})
                    .isEmpty());
        auto* scroll = qobject_cast<QScrollArea*>(form_->PageView("TabSheet1"));
        QVERIFY(scroll);
        QTRY_VERIFY(!scroll->horizontalScrollBar()->isVisible() && !scroll->verticalScrollBar()->isVisible());
        const QString fault = test::LayoutFault(scroll->widget());
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        // The longest water type fits its field.
        TChDecEdit* type = W(kWaterType);
        for (const char* key : {"dzcalc114", "dzcalc115", "dzcalc116", "dzcalc117"})
            QVERIFY(type->fontMetrics().horizontalAdvance(Qs(TextByKey(key))) < type->width() - 8);
    }
};

QTEST_MAIN(WaterModelPageTest)
#include "WaterModelPageTest.moc"
