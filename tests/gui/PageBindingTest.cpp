// The binding of page widgets to a page model: one adapter per widget class carries the user's doing to
// the model and the model's state back, for every kind of component; a widget that cannot stand for
// its component fails the binding; a failing handler becomes a message; widgets and models may go in
// either order.
#include "widgets/PageBinding.h"
#include "ModalGuard.h"
#include "app/BuiltInDictionary.h"
#include "app/PageKeyFilters.h"
#include "common/Errors.h"
#include "widgets/PageDateEdit.h"
#include "widgets/PaintedIcons.h"
#include "widgets/QtText.h"
#include "widgets/ZeltaChemicalEdits.h"
#include "widgets/ZeltaChemicalLabels.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace zc;

namespace {

class TProbePage : public TPageModel {
public:
    TProbePage() {
        AddInput("edNumber", "Число", "", "", [this] { log.push_back("number " + Text("edNumber")); });
        AddList("cbList", "Список", {"один", "два"}, [this] { log.push_back("list"); });
        AddRadioGroup("rgMode", "Режим", {"первый", "второй", "третий"},
                      [this] { log.push_back("radio " + std::to_string(ItemIndex("rgMode"))); });
        AddDateEdit("edDate", "Дата", [this] { log.push_back("date " + Text("edDate")); });
        AddTextGrid("sgPoints", "Точки", 4, 3, 1, 1, nullptr).OnCellEdit = [this](int row, int column) {
            log.push_back("cell " + std::to_string(row) + " " + std::to_string(column) + " " +
                          Cell("sgPoints", row, column));
        };
        TFileRequest request;
        request.Save = true;
        AddFileAction("btnSave", "Сохранить", request,
                      [this](const std::string& path) { log.push_back("save " + path); });
        AddButton("btnFail", "Ошибка", [] { throw std::runtime_error("broken"); });
        AddStatus("lbStatus");
        Add("ulUnit", TComponentKind::Label, TComponentRole::Other).Text = Ru("г/м#u3#");
        Add("pnBox", TComponentKind::Panel, TComponentRole::Other);
        SetCells("sgPoints", {{"N", "X", "Y"}, {"1", "", ""}, {"2", "", ""}, {"3", "", ""}});
    }
    std::vector<std::string> log;
};

// Two radio buttons and a memo that types through the page's key filter.
class TOptionPage : public TPageModel {
public:
    TOptionPage() {
        AddRadioButton("rbOne", "Один", 1, [this] { log.push_back(Checked("rbOne") ? "one" : "?"); });
        AddRadioButton("rbTwo", "Два", 1, [this] { log.push_back(Checked("rbTwo") ? "two" : "?"); });
        Add("mmList", TComponentKind::Memo, TComponentRole::Input).Typing = ed_39_1KeyPress;
        SetChecked("rbOne", true);
    }
    std::vector<std::string> log;
};

// The probe page's widgets, named as its components.
QWidget* ProbeWidgets() {
    auto* root = new QWidget;
    auto* layout = new QVBoxLayout(root);
    auto add = [&](QWidget* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        layout->addWidget(w);
    };
    add(new TChDecEdit, "edNumber");
    add(new QComboBox, "cbList");
    add(new QGroupBox, "rgMode");
    add(new TPageDateEdit, "edDate");
    add(new QTableView, "sgPoints");
    add(new QPushButton, "btnSave");
    add(new QPushButton, "btnFail");
    add(new QLabel, "lbStatus");
    add(new TZtUniLabel, "ulUnit");
    add(new QFrame, "pnBox");
    return root;
}

} // namespace

class PageBindingTest : public QObject {
    Q_OBJECT
private:
    test::TModalGuard guard_;

private slots:
    void initTestCase() { LoadBuiltInDictionary(); }

    void cleanup() { ZC_VERIFY_NO_UNEXPECTED_MODAL(guard_); }

    void everyKindGoesBothWays() {
        TProbePage model;
        std::unique_ptr<QWidget> root(ProbeWidgets());
        new TPageBinding(root.get(), model);
        root->show();
        root->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(root.get()));

        auto* number = root->findChild<TChDecEdit*>(QStringLiteral("edNumber"));
        QTest::keyClicks(number, QStringLiteral("1,5"));
        QCOMPARE(model.Text("edNumber"), std::string("1.5"));
        QCOMPARE(model.Focused(), std::string("edNumber"));

        auto* radio = root->findChild<QGroupBox*>(QStringLiteral("rgMode"));
        const QList<QRadioButton*> buttons = radio->findChildren<QRadioButton*>();
        QCOMPARE(buttons.size(), 3);
        buttons[0]->setFocus(Qt::TabFocusReason); // Tab into the group: the group has the focus
        QCOMPARE(model.Focused(), std::string("rgMode"));
        QCOMPARE(buttons[1]->text(), QRu("второй"));
        // On its round mark: a radio button takes clicks on its mark and its text only.
        QTest::mouseClick(buttons[2], Qt::LeftButton, {}, QPoint(6, buttons[2]->height() / 2));
        QCOMPARE(model.ItemIndex("rgMode"), 2);
        model.SetItemIndex("rgMode", 0); // the program's choice shows
        QVERIFY(buttons[0]->isChecked());

        auto* combo = root->findChild<QComboBox*>(QStringLiteral("cbList"));
        QCOMPARE(combo->count(), 2);
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(model.ItemIndex("cbList"), 0);

        // A date is typed as DD.MM.YYYY or picked in the calendar.
        auto* date = root->findChild<TPageDateEdit*>(QStringLiteral("edDate"));
        QTest::keyClicks(date, QStringLiteral("01.02.2008x"));
        QCOMPARE(model.Text("edDate"), std::string("01.02.2008")); // the letter never gets in
        date->ShowCalendar();
        QCOMPARE(date->Calendar()->selectedDate(), QDate(2008, 2, 1));
        emit date->Calendar()->activated(QDate(2009, 3, 4));
        QCOMPARE(model.Text("edDate"), std::string("04.03.2009"));

        // A text grid: the title row and column are the headers, a typed cell goes to the model.
        auto* grid = root->findChild<QTableView*>(QStringLiteral("sgPoints"));
        QCOMPARE(grid->model()->rowCount(), 3);
        QCOMPARE(grid->model()->columnCount(), 2);
        QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Y"));
        QCOMPARE(grid->model()->headerData(2, Qt::Vertical).toString(), QStringLiteral("3"));
        QVERIFY(grid->model()->setData(grid->model()->index(1, 0), QStringLiteral("7,5")));
        QCOMPARE(model.Cell("sgPoints", 2, 1), std::string("7,5"));
        model.SetCells("sgPoints", {{"N", "X", "Y"}, {"1", "0.5", "1"}});
        QCOMPARE(grid->model()->rowCount(), 1);
        QCOMPARE(grid->model()->data(grid->model()->index(0, 0)).toString(), QStringLiteral("0.5"));
        QCOMPARE(model.GridText("sgPoints"), std::string("0.5\t1"));

        model.SetText("lbStatus", Ru("готово"));
        QCOMPARE(root->findChild<QLabel*>(QStringLiteral("lbStatus"))->text(), QRu("готово"));
        model.SetVisible("lbStatus", false);
        QVERIFY(root->findChild<QLabel*>(QStringLiteral("lbStatus"))->isHidden());
        // A unit label shows its markup as the page changes it; a panel is shown or hidden as a whole.
        auto* unit = root->findChild<TZtUniLabel*>(QStringLiteral("ulUnit"));
        QCOMPARE(Qs(unit->Caption()), QRu("г/м#u3#"));
        model.SetText("ulUnit", Ru("мг/л"));
        QCOMPARE(Qs(unit->Caption()), QRu("мг/л"));
        auto* box = root->findChild<QFrame*>(QStringLiteral("pnBox"));
        QVERIFY(box->isVisible());
        model.SetVisible("pnBox", false);
        QVERIFY(box->isHidden());

        const std::vector<std::string> expected{
            "number 1",        "number 1.",    "number 1.5",    "radio 2",        "list",
            "date 0",          "date 01",      "date 01.",      "date 01.0",      "date 01.02",
            "date 01.02.",     "date 01.02.2", "date 01.02.20", "date 01.02.200", "date 01.02.2008",
            "date 04.03.2009", "cell 2 1 7,5"};
        QCOMPARE(model.log, expected);
    }

    void radioButtonsFollowTheModelAndMemosTypeThroughTheirFilter() {
        TOptionPage model;
        QWidget root;
        auto* layout = new QVBoxLayout(&root);
        for (const char* name : {"rbOne", "rbTwo"}) {
            auto* radio = new QRadioButton(&root);
            radio->setObjectName(QString::fromLatin1(name));
            layout->addWidget(radio);
        }
        auto* memo = new QPlainTextEdit(&root);
        memo->setObjectName(QStringLiteral("mmList"));
        layout->addWidget(memo);
        new TPageBinding(&root, model);
        root.show();
        auto* one = root.findChild<QRadioButton*>(QStringLiteral("rbOne"));
        auto* two = root.findChild<QRadioButton*>(QStringLiteral("rbTwo"));
        QCOMPARE(two->text(), QRu("Два"));
        QVERIFY(one->isChecked());
        QTest::mouseClick(two, Qt::LeftButton, {}, QPoint(6, two->height() / 2));
        QVERIFY(model.Checked("rbTwo") && !model.Checked("rbOne"));
        QVERIFY(two->isChecked() && !one->isChecked());
        model.SetChecked("rbOne", true); // the program's choice shows
        QVERIFY(one->isChecked() && !two->isChecked());
        QCOMPARE(model.log, std::vector<std::string>{"two"});

        memo->setFocus();
        QTest::keyClicks(memo, QStringLiteral("1,5"));
        QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, QStringLiteral("2,25"));
        QCOMPARE(model.Text("mmList"), std::string("1.5\r\n2.25"));
        QCOMPARE(memo->toPlainText(), QStringLiteral("1.5\n2.25"));
    }

    // Drawn at the device's pixels: sharp at any scaling, and square whatever box it is given.
    void paintedIconsAtEveryPixelRatio() {
        const QIcon icon = PaintedIcon(PaintDisk);
        for (qreal ratio : {1.0, 1.5, 2.0}) {
            const QPixmap p = icon.pixmap(QSize(16, 16), ratio);
            QCOMPARE(p.size(), QSize(16, 16) * ratio);
            QCOMPARE(p.devicePixelRatio(), ratio);
        }
        QCOMPARE(icon.actualSize(QSize(24, 16)), QSize(16, 16));
        QVERIFY(icon.pixmap(16, QIcon::Disabled).toImage() != icon.pixmap(16).toImage());
    }

    // A handler that throws is a message once the event is over; nothing reaches Qt's loop.
    void aFailingHandlerIsAMessage() {
        TProbePage model;
        std::unique_ptr<QWidget> root(ProbeWidgets());
        new TPageBinding(root.get(), model);
        root->show();
        root->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(root.get()));
        test::TDialogAnswerer dialogs;
        auto allow = guard_.Allow();
        QTest::mouseClick(root->findChild<QPushButton*>(QStringLiteral("btnFail")), Qt::LeftButton);
        QTRY_VERIFY(dialogs.Told.contains(QStringLiteral("broken")));
    }

    void aWidgetThatCannotStandForItsComponentFailsTheBinding() {
        struct TCase {
            const char* name;
            QWidget* (*make)();
        } cases[] = {
            {"edNumber", [] { return static_cast<QWidget*>(new QSlider); }},   // no adapter of its own
            {"pnBox", [] { return static_cast<QWidget*>(new QLabel); }},       // a label for a panel
            {"lbStatus", [] { return static_cast<QWidget*>(new QFrame); }},    // a panel for a label
            {"sgPoints", [] { return static_cast<QWidget*>(new QLineEdit); }}, // an edit for a grid
            {"rgMode", [] { return static_cast<QWidget*>(new QComboBox); }},   // a combo for radio buttons
            {"edDate", [] { return static_cast<QWidget*>(new TChDecEdit); }},  // a number for a date
        };
        for (const TCase& c : cases) {
            TProbePage model;
            std::unique_ptr<QWidget> root(ProbeWidgets());
            delete root->findChild<QWidget*>(QString::fromLatin1(c.name));
            QWidget* wrong = c.make();
            wrong->setObjectName(QString::fromLatin1(c.name));
            wrong->setParent(root.get());
            QVERIFY_THROWS_EXCEPTION(EZeltaError, new TPageBinding(root.get(), model));
        }
        TProbePage model;
        std::unique_ptr<QWidget> root(ProbeWidgets());
        delete root->findChild<QWidget*>(QStringLiteral("lbStatus"));
        QVERIFY_THROWS_EXCEPTION(EZeltaError, new TPageBinding(root.get(), model));
    }

    // The widgets may outlive the model or go before it; the file seam is given back either way.
    void widgetsAndModelGoInEitherOrder() {
        {
            auto model = std::make_unique<TProbePage>();
            std::unique_ptr<QWidget> root(ProbeWidgets());
            new TPageBinding(root.get(), *model);
            root->show();
            QVERIFY(QTest::qWaitForWindowExposed(root.get()));
            model.reset();
            root->findChild<TChDecEdit*>(QStringLiteral("edNumber"))->setText(QStringLiteral("2"));
            // The grid still paints what it showed, and takes no more edits.
            QAbstractItemModel* grid = root->findChild<QTableView*>(QStringLiteral("sgPoints"))->model();
            QCOMPARE(grid->data(grid->index(0, 0)).toString(), QString());
            QVERIFY(!grid->setData(grid->index(0, 0), QStringLiteral("1")));
            QVERIFY(!root->grab().isNull());
        }
        TProbePage model;
        {
            std::unique_ptr<QWidget> root(ProbeWidgets());
            new TPageBinding(root.get(), model);
        }
        model.SetText("edNumber", "3"); // no widget left to tell
        model.ClickFileAction("btnSave");
        QCOMPARE(model.TakeMessages().size(), 1u); // no window to ask for a name: told, not crashed
    }
};

QTEST_MAIN(PageBindingTest)
#include "PageBindingTest.moc"
