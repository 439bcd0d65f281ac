// The page "Переводы единиц" over the catalogue of the resource pack: typing converts, the value comes
// back per magnitude, the search box drives the tree, and every magnitude's table is laid out without
// a label cut or lying on another.
#include "units/UnitsPage.h"
#include "ModalGuard.h"
#include "app/BuiltInDictionary.h"
#include "app/ZeltaCalcOptions.h"
#include "app/frmZeltaCalc.h"
#include "common/Numbers.h"
#include "data/ZeltaPack.h"
#include "widgets/QtText.h"
#include "widgets/ZeltaChemicalEdits.h"
#include "widgets/ZeltaChemicalLabels.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItem>

using namespace zc;

namespace {

// The tree item of the magnitude with this name.
int MagnitudeItem(const TMagnitudePage& model, const char* name) {
    for (int k = 0; k < model.Catalogue().Count(); ++k)
        if (model.Catalogue().Items[static_cast<std::size_t>(k)].Name == Ru(name)) return model.TreeItemOf(k);
    return -1;
}

// Every visible label and edit of the table, with what it shows. A label is its text's extent (the
// labels draw no background, so only their texts can meet).
struct TPlaced {
    QRect rect;
    QString what;
    int needed; // the width its text needs
    QRect Ink() const { return needed > 0 ? QRect(rect.topLeft(), QSize(needed, rect.height())) : rect; }
};

std::vector<TPlaced> TableContents(const TUnitsPage& page) {
    std::vector<TPlaced> out;
    for (QWidget* w : page.Table()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!w->isVisibleTo(page.Table())) continue;
        if (auto* label = qobject_cast<TZtUniLabel*>(w))
            out.push_back({w->geometry(), Qs(label->Caption()), label->minimumSizeHint().width()});
        else if (auto* caption = qobject_cast<QLabel*>(w))
            out.push_back({w->geometry(), caption->text(), caption->sizeHint().width()});
        else if (auto* edit = qobject_cast<TChDecEdit*>(w))
            out.push_back({w->geometry(), edit->objectName(), 0});
    }
    return out;
}

// Types text as a keyboard would, Cyrillic letters included.
void Type(QWidget* w, const QString& text) {
    for (QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, w, static_cast<Qt::Key>(ch.toUpper().unicode()), QString(ch),
                            Qt::NoModifier);
}

} // namespace

class UnitsPageTest : public QObject {
    Q_OBJECT
private:
    test::TModalGuard guard_;
    TMagnitudeList catalogue_;

private slots:
    void initTestCase() {
        LoadBuiltInDictionary();
        catalogue_.LoadFromPack(DefaultPackPath());
        QVERIFY2(catalogue_.Count() > 20, "the unit catalogue of z_calc.dat is missing");
    }
    void cleanup() { ZC_VERIFY_NO_UNEXPECTED_MODAL(guard_); }

    void typingConvertsAndTheValueComesBack() {
        TScopedDecimalSeparator comma(',');
        TZeltaCalcOptions options;
        TUnitsPage page(catalogue_, &options);
        page.resize(850, 580);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        TMagnitudePage& model = page.Model();

        // A click on "Длина" in the tree shows its table.
        const int length = MagnitudeItem(model, "Длина");
        QTreeWidgetItem* item = page.TreeItem(length);
        QVERIFY(item);
        page.Tree()->scrollToItem(item);
        QTest::mouseClick(page.Tree()->viewport(), Qt::LeftButton, {},
                          page.Tree()->visualItemRect(item).center());
        QCOMPARE(model.Title(), Ru("Длина"));
        const int lines = model.LineCount();
        QVERIFY(lines >= 4);
        for (int i = 0; i < page.Model().UnitEditCount(); ++i)
            QCOMPARE(page.UnitEdit(i)->isVisible(), i < lines);

        // Kilometres, typed with a comma: each keystroke converts, the edit shows a point.
        TChDecEdit* metres = page.UnitEdit(0);
        TChDecEdit* kilometres = page.UnitEdit(1);
        QCOMPARE(FromQs(kilometres->text()), std::string());
        kilometres->setFocus();
        QTest::keyClicks(kilometres, QStringLiteral("1,"));
        QCOMPARE(metres->text(), QStringLiteral("1000.00000"));
        QTest::keyClick(kilometres, '5');
        QCOMPARE(kilometres->text(), QStringLiteral("1.5"));
        QCOMPARE(metres->text(), QStringLiteral("1500.00000"));
        QCOMPARE(page.UnitEdit(2)->text(), QStringLiteral("150000.00000")); // centimetres
        QCOMPARE(QString::fromStdString(options.Get(Ru("Геометрия\\Длина"))), QStringLiteral("1500.00000"));

        // Enter goes on to the next unit.
        QTest::keyClick(kilometres, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), page.UnitEdit(2));

        // Not a number: marked, the others keep their values.
        QTest::keyClick(kilometres, 'x');
        QTRY_VERIFY(kilometres->IsInvalidMarked());
        QCOMPARE(metres->text(), QStringLiteral("1500.00000"));
        QTest::keyClick(kilometres, Qt::Key_Backspace);
        QVERIFY(!kilometres->IsInvalidMarked());

        // Another magnitude and back: the value is there again.
        model.SelectTreeItem(MagnitudeItem(model, "Масса"));
        QVERIFY(metres->text().isEmpty());
        QCOMPARE(page.Tree()->currentItem(), page.TreeItem(MagnitudeItem(model, "Масса")));
        model.SelectTreeItem(length);
        QCOMPARE(metres->text(), QStringLiteral("1500.00000"));
        QCOMPARE(kilometres->text(), QStringLiteral("1.50000"));

        // A result longer than its edit is shown from its first digit, never scrolled to its end; past 15
        // significant digits in the general form.
        // No result runs past 20 characters now; a narrow edit stands in for a long result.
        metres->setFixedWidth(metres->fontMetrics().horizontalAdvance(QStringLiteral("-1.2345")));
        page.UnitEdit(3)->clear();
        page.UnitEdit(3)->setFocus();
        QTest::keyClicks(page.UnitEdit(3), QStringLiteral("-1234567890123456789012345"));
        QVERIFY2(metres->text().startsWith(QStringLiteral("-1.23456789012346E")), qPrintable(metres->text()));
        QVERIFY(metres->fontMetrics().horizontalAdvance(metres->text()) > metres->width());
        QCOMPARE(metres->cursorPosition(), 0);
    }

    void searchBoxDrivesTheTree() {
        TUnitsPage page(catalogue_, nullptr);
        page.resize(850, 580);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        TMagnitudePage& model = page.Model();
        QLineEdit* find = page.FindEdit();
        find->setFocus();

        Type(find, QRu("давл"));
        QCOMPARE(page.Tree()->currentItem()->text(0), QRu("Давление и механическое напряжение"));
        QCOMPARE(Qs(model.Title()), QRu("Давление и механическое напряжение"));
        // Ctrl+L: the next caption holding it ("Градиент давления" has it further in), its group
        // opened if the user closed it.
        QTreeWidgetItem* hydraulics = page.TreeItem(MagnitudeItem(model, "Градиент давления"))->parent();
        hydraulics->setExpanded(false);
        QTest::keyClick(find, Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(page.Tree()->currentItem()->text(0), QRu("Градиент давления"));
        QVERIFY(hydraulics->isExpanded());
        QCOMPARE(Qs(model.Title()), QRu("Градиент давления"));
        QCOMPARE(QApplication::focusWidget(), find);

        // Up and Down move through the tree while the search text stays.
        QTreeWidgetItem* before = page.Tree()->currentItem();
        QTest::keyClick(find, Qt::Key_Down);
        QCOMPARE(page.Tree()->currentItem(), page.Tree()->itemBelow(before));
        QCOMPARE(Qs(model.Title()), page.Tree()->itemBelow(before)->text(0));
        QTest::keyClick(find, Qt::Key_Up);
        QCOMPARE(page.Tree()->currentItem(), before);
        QCOMPARE(find->text(), QRu("давл"));
        QCOMPARE(QApplication::focusWidget(), find);

        // A text that matches nothing leaves the selection as it was.
        Type(find, QStringLiteral("zzz"));
        QCOMPARE(page.Tree()->currentItem(), before);
    }

    void everyMagnitudeIsLaidOutClear() {
        TUnitsPage page(catalogue_, nullptr);
        page.resize(850, 580);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        TMagnitudePage& model = page.Model();
        for (int k = 0; k < model.Catalogue().Count(); ++k) {
            model.SelectTreeItem(model.TreeItemOf(k));
            QCOMPARE(model.Current(), k);
            const std::vector<TPlaced> placed = TableContents(page);
            // Title, headers, and per unit its name lines, two designations and an edit.
            QVERIFY(static_cast<int>(placed.size()) >= 4 + 4 * model.LineCount());
            const QRect table = page.Table()->rect();
            for (std::size_t a = 0; a < placed.size(); ++a) {
                const QString what = Qs(model.Title()) + QStringLiteral(": ") + placed[a].what;
                QVERIFY2(table.contains(placed[a].rect), qPrintable(what));
                QVERIFY2(placed[a].needed <= placed[a].rect.width(),
                         qPrintable(what + QStringLiteral(" is cut")));
                for (std::size_t b = a + 1; b < placed.size(); ++b)
                    QVERIFY2(!placed[a].Ink().intersects(placed[b].Ink()),
                             qPrintable(what + QStringLiteral(" lies on ") + placed[b].what));
            }
        }
    }

    void inTheMainWindow() {
        QTemporaryDir dir;
        TZeltaCalcForm form((dir.path() + QStringLiteral("/z_calc.opt")).toStdString(), {});
        // Built when its tab is first shown.
        QVERIFY(!form.findChild<TUnitsPage*>());
        auto* page = qobject_cast<TUnitsPage*>(form.ShowPage("TabSheet4"));
        QVERIFY(page);
        QCOMPARE(page->parentWidget(), form.Pages()->widget(1));
        QCOMPARE(form.Pages()->widget(1)->objectName(), QStringLiteral("TabSheet4"));
        QCOMPARE(page->Model().Catalogue().Count(), catalogue_.Count());
        // The value typed here is in the options the window writes.
        page->Model().SelectTreeItem(MagnitudeItem(page->Model(), "Масса"));
        page->Model().Enter(TMagnitudePage::UnitEditName(0), "2");
        QVERIFY(form.SaveOptions());
        TZeltaCalcOptions written;
        QVERIFY(written.LoadFromFile((dir.path() + QStringLiteral("/z_calc.opt")).toStdString()));
        QCOMPARE(QString::fromStdString(written.Get(Ru("Масса и движение\\Масса"))), QStringLiteral("2"));

        // The next start: a magnitude chosen in the model before the page was ever shown (its last value
        // from the options) is in the page's tree and table when the page is first shown.
        TZeltaCalcForm again((dir.path() + QStringLiteral("/z_calc.opt")).toStdString(), {});
        QVERIFY(again.LoadOptions());
        TMagnitudePage& model = again.PageModels().Get<TMagnitudePage>("TabSheet4");
        model.SelectTreeItem(MagnitudeItem(model, "Масса"));
        auto* shown = qobject_cast<TUnitsPage*>(again.ShowPage("TabSheet4"));
        QVERIFY(shown);
        QCOMPARE(shown->Tree()->currentItem(), shown->TreeItem(model.SelectedItem()));
        QCOMPARE(shown->UnitEdit(0)->text(), QStringLiteral("2"));
        QVERIFY(shown->UnitEdit(0)->isVisibleTo(shown));
        QVERIFY(shown->Table()->width() > 0);
    }

    void treeWidenedByItsSplitterAndKeptSo() {
        TZeltaCalcOptions options;
        {
            TUnitsPage page(TMagnitudeList(catalogue_), &options);
            page.resize(900, 500);
            page.show();
            QVERIFY(QTest::qWaitForWindowExposed(&page));
            QCOMPARE(page.TreeWidth(), 262);
            auto* splitter = page.findChild<QSplitter*>(QStringLiteral("MagSplitter"));
            QVERIFY(splitter);
            splitter->setSizes({400, 500});
            emit splitter->splitterMoved(400, 1); // as a drag of the handle reports it
            QCOMPARE(options.Get("MagTree.Width"), std::string("400"));
            // The full name of a magnitude is its item's hint.
            QTreeWidgetItem* item = page.TreeItem(MagnitudeItem(page.Model(), "Масса"));
            QCOMPARE(item->toolTip(0), item->text(0));
        }
        TUnitsPage again(TMagnitudeList(catalogue_), &options);
        again.resize(900, 500);
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        QCOMPARE(again.TreeWidth(), 400);
    }
};

QTEST_MAIN(UnitsPageTest)
#include "UnitsPageTest.moc"
