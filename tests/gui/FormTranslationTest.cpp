// The form walk: designed texts replaced through a text dictionary, nothing changed without one.
#include "common/MultiLang.h"
#include "widgets/MultiLangQt.h"
#include "widgets/QtText.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace zc;

namespace {

// One window holding each kind of text the translation walk reaches: a window title, a label, a
// button text and its tooltip, combo items, plain text over several lines, a tab title, a group
// title, and actions both in a menu and in a submenu. All children are owned by `window`, so the
// raw pointers live exactly as long as a `TForm`.
struct TForm {
    QWidget window;
    QLabel* label;
    QPushButton* button;
    QComboBox* combo;
    QPlainTextEdit* memo;
    QTabWidget* tabs;
    QGroupBox* group;
    QMenu* menu;
    TForm() {
        window.setWindowTitle(QRu("Настройки"));
        label = new QLabel(QRu("Давление"), &window);
        label->setObjectName(QRu("Давление")); // a name is never translated
        button = new QPushButton(QRu("Закрыть"), &window);
        button->setToolTip(QRu("Закрыть окно"));
        combo = new QComboBox(&window);
        combo->addItems({QRu("Градусы"), QRu("Радианы")});
        memo = new QPlainTextEdit(&window);
        memo->setPlainText(QRu("Давление\nпрочее"));
        tabs = new QTabWidget(&window);
        tabs->addTab(new QWidget(tabs), QRu("Химия"));
        group = new QGroupBox(QRu("Единицы углов"), &window);
        menu = new QMenu(&window);
        menu->addAction(QRu("Открыть"));
        menu->addMenu(QRu("Ещё"))->addAction(QRu("Закрыть"));
    }
};

// Builds a dictionary with a text section only: the pairs are written by BuildDictResource with no
// key list (`nullptr`) and read back through LoadFromBytes. "Радианы", "Ещё" and "прочее" have no
// entry, so the tests can see what is left alone.
TmlDict TextDictionary() {
    std::vector<std::pair<std::string, std::string>> texts;
    auto add = [&](const char* from, const char* to) { texts.emplace_back(Ru(from), Ru(to)); };
    add("Настройки", "Settings");
    add("Давление", "Pressure");
    add("Закрыть", "Close");
    add("Закрыть окно", "Close the window");
    add("Градусы", "Degrees");
    add("Химия", "Chemistry");
    add("Единицы углов", "Angle units");
    add("Открыть", "Open");
    const std::string bytes = BuildDictResource("en", nullptr, &texts);
    TmlDict dict;
    dict.LoadFromBytes(
        std::span<const unsigned char>(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
    return dict;
}

} // namespace

class FormTranslationTest : public QObject {
    Q_OBJECT
private slots:
    // The memo shows that plain text is matched line by line: "Давление\nпрочее" becomes
    // "Pressure\nпрочее". The last check shows that the walk reaches the submenu "Ещё", whose own
    // title has no entry, and translates its action "Закрыть".
    void everyKindOfTextIsTranslated() {
        TForm f;
        const TmlDict dict = TextDictionary();
        TranslateForm(&f.window, dict);
        QCOMPARE(f.window.windowTitle(), QStringLiteral("Settings"));
        QCOMPARE(f.label->text(), QStringLiteral("Pressure"));
        QCOMPARE(f.label->objectName(), QRu("Давление"));
        QCOMPARE(f.button->text(), QStringLiteral("Close"));
        QCOMPARE(f.button->toolTip(), QStringLiteral("Close the window"));
        QCOMPARE(f.combo->itemText(0), QStringLiteral("Degrees"));
        QCOMPARE(f.combo->itemText(1), QRu("Радианы")); // absent: unchanged
        QCOMPARE(f.memo->toPlainText(), QRu("Pressure\nпрочее"));
        QCOMPARE(f.tabs->tabText(0), QStringLiteral("Chemistry"));
        QCOMPARE(f.group->title(), QStringLiteral("Angle units"));
        QCOMPARE(f.menu->actions().at(0)->text(), QStringLiteral("Open"));
        QCOMPARE(f.menu->actions().at(1)->menu()->actions().at(0)->text(), QStringLiteral("Close"));
    }

    // The dictionary here has only a key section, with "dzcalc1" mapped to "Давление". The label
    // still reads "Давление", so a value found among the keys is not used to replace a designed
    // text.
    void withoutATextDictionaryNothingChanges() {
        TForm f;
        TmlDict keysOnly;
        std::vector<std::pair<std::string, std::string>> keys{{"dzcalc1", Ru("Давление")}};
        const std::string bytes = BuildDictResource("ru", &keys, nullptr);
        keysOnly.LoadFromBytes(std::span<const unsigned char>(
            reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
        TranslateForm(&f.window, keysOnly);
        QCOMPARE(f.window.windowTitle(), QRu("Настройки"));
        QCOMPARE(f.label->text(), QRu("Давление"));
    }

    // The exclusion is named by the base class QAbstractButton, yet it applies to the QPushButton:
    // its tooltip keeps the Russian text while its text is still translated.
    void excludedPropertiesStay() {
        TForm f;
        ExcludeProperty("QAbstractButton", "toolTip");
        TranslateForm(&f.window, TextDictionary());
        QCOMPARE(f.button->text(), QStringLiteral("Close"));
        QCOMPARE(f.button->toolTip(), QRu("Закрыть окно"));
    }
};

QTEST_MAIN(FormTranslationTest)
#include "FormTranslationTest.moc"
