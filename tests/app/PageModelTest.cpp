// The page model: change handlers, user actions, decimal edits, focus and the options file.
#include "app/PageModel.h"
#include "common/CheckedMath.h"
#include "common/Errors.h"
#include "common/Numbers.h"
#include "common/Text1251.h"

#include <gtest/gtest.h>

#include <cctype>
#include <limits>

namespace zc {
namespace {

// A page whose components the test declares.
class TProbePage : public TPageModel {
public:
    using TPageModel::Add;
    using TPageModel::AddButton;
    using TPageModel::AddDateEdit;
    using TPageModel::AddFileAction;
    using TPageModel::AddInput;
    using TPageModel::AddRadioButton;
    using TPageModel::AddRadioGroup;
    using TPageModel::AddTextGrid;
    using TPageModel::Get;
};

using TKind = TComponentKind;
using TRole = TComponentRole;

TEST(PageModel, EveryTextChangeRaisesItsHandlerAndHandlersChain) {
    TProbePage page;
    std::vector<std::string> log;
    page.Add("edA", TKind::Edit, TRole::Input).OnChange = [&] {
        log.push_back("A:" + page.Text("edA"));
        page.SetText("edB", page.Text("edA") + "!");
    };
    page.Add("edB", TKind::Edit, TRole::Input).OnChange = [&] {
        log.push_back("B:" + page.Text("edB"));
        page.SetText("lbC", std::to_string(page.Text("edB").size()));
    };
    page.Add("lbC", TKind::Label, TRole::Status);
    std::vector<std::string> seen;
    page.AddObserver([&](TPageEvent e, const std::string& name) {
        if (e == TPageEvent::Text) seen.push_back(name);
    });

    page.SetText("edA", "x");
    EXPECT_EQ(log, (std::vector<std::string>{"A:x", "B:x!"}));
    EXPECT_EQ(page.Text("lbC"), "2");
    EXPECT_EQ(seen, (std::vector<std::string>{"edA", "edB", "lbC"}));

    page.SetText("edA", "x"); // the same text: no change, no handler
    page.SetText("edB", "x!");
    EXPECT_EQ(log.size(), 2u);
    page.SetText("edB", "yy"); // a partner written directly raises only its own chain
    EXPECT_EQ(log.back(), "B:yy");
    EXPECT_EQ(page.Text("edA"), "x");
    EXPECT_EQ(page.Text("lbC"), "2");
}

TEST(PageModel, DecimalEditShowsAPointBeforeItsHandlerRuns) {
    TProbePage page;
    std::vector<std::string> seen;
    page.Add("edN", TKind::DecimalEdit, TRole::Input).OnChange = [&] { seen.push_back(page.Text("edN")); };
    page.SetText("edN", "1,5");
    page.SetText("edN", "1.5"); // already shown so
    page.Enter("edN", "2,5,7");
    EXPECT_EQ(seen, (std::vector<std::string>{"1.5", "2.5.7"}));
}

TEST(PageModel, HandlersThatWriteBackEnd) {
    TProbePage page;
    int callsA = 0, callsB = 0, callsSelf = 0;
    page.Add("edA", TKind::Edit, TRole::Input).OnChange = [&] {
        ++callsA;
        page.SetText("edB", page.Text("edA") + "b");
    };
    page.Add("edB", TKind::Edit, TRole::Input).OnChange = [&] {
        ++callsB;
        page.SetText("edA", page.Text("edB") + "a"); // back to the partner whose handler is running
    };
    page.Add("edSelf", TKind::Edit, TRole::Input).OnChange = [&] {
        ++callsSelf;
        page.SetText("edSelf", page.Text("edSelf") + "x"); // would grow without end
    };

    page.SetText("edA", "1");
    EXPECT_EQ(page.Text("edA"), "1ba");
    EXPECT_EQ(page.Text("edB"), "1b");
    EXPECT_EQ(callsA, 1);
    EXPECT_EQ(callsB, 1);
    page.SetText("edA", "2"); // the guard is released after each event
    EXPECT_EQ(page.Text("edA"), "2ba");
    EXPECT_EQ(callsA, 2);
    EXPECT_EQ(callsB, 2);

    page.Enter("edSelf", "s");
    page.Enter("edSelf", "t");
    EXPECT_EQ(page.Text("edSelf"), "tx");
    EXPECT_EQ(callsSelf, 2);
}

TEST(PageModel, DetachedHandlerStaysSilentUntilTheScopeEnds) {
    TProbePage page;
    int calls = 0;
    page.Add("edA", TKind::Edit, TRole::Input).OnChange = [&] { ++calls; };
    {
        auto detached = page.DetachChange("edA");
        page.SetText("edA", "quiet");
    }
    EXPECT_EQ(page.Text("edA"), "quiet");
    EXPECT_EQ(calls, 0);
    page.SetText("edA", "loud");
    EXPECT_EQ(calls, 1);
}

TEST(PageModel, UserActionsFocusFilterAndReportErrorsAsMessages) {
    TProbePage page;
    std::vector<std::string> log;
    TPageComponent& a = page.Add("edA", TKind::Edit, TRole::Input);
    a.Typing = [](std::string_view t) {
        std::string kept;
        for (char c : t)
            if (!std::isdigit(static_cast<unsigned char>(c))) kept += c;
        return kept;
    };
    a.OnChange = [&] {
        page.SetText("edB", page.Text("edA"));
        log.push_back("A done"); // not reached when B fails
    };
    page.Add("edB", TKind::Edit, TRole::Input).OnChange = [&] {
        if (page.Text("edB") == "bad") throw EConvertError(Ru("'bad' не является правильным числом"), "bad");
    };
    TPageComponent& list = page.Add("cbMode", TKind::List, TRole::Input);
    list.Items = {"one", "two", "three"};
    list.OnChange = [&] { log.push_back("mode " + page.ShownText("cbMode")); };
    page.Add("btGo", TKind::Button, TRole::Other).OnClick = [&] { page.ShowMessage("go"); };

    page.Enter("edA", "a1b2");
    EXPECT_EQ(page.Text("edA"), "ab");
    EXPECT_EQ(page.Focused(), "edA");
    EXPECT_EQ(log, std::vector<std::string>{"A done"});

    page.Enter("edA", "bad"); // the exception leaves both handlers at the event's boundary
    EXPECT_EQ(page.Text("edB"), "bad");
    EXPECT_EQ(log.size(), 1u);
    page.Enter("edA", "fine");
    EXPECT_EQ(log.size(), 2u);

    EXPECT_EQ(page.ShownText("cbMode"), "");
    page.Select("cbMode", 1);
    page.Select("cbMode", 1);
    page.SetItemIndex("cbMode", 2); // as the program sets it: no handler
    EXPECT_EQ(page.Focused(), "cbMode");
    EXPECT_EQ(page.ShownText("cbMode"), "three");
    EXPECT_THROW(page.Select("cbMode", 3), EZeltaError);
    EXPECT_THROW(page.Select("cbMode", -1), EZeltaError);
    EXPECT_EQ(log.back(), "mode two");
    EXPECT_EQ(log.size(), 3u);

    page.Click("btGo");
    page.SetEnabled("btGo", false);
    page.Click("btGo");
    EXPECT_FALSE(page.Accepts("btGo"));
    EXPECT_EQ(page.TakeMessages(),
              (std::vector<std::string>{Ru("'bad' не является правильным числом"), "go"}));
    EXPECT_TRUE(page.Messages().empty());

    EXPECT_THROW(page.SetText("edNone", "x"), EZeltaError);
    EXPECT_EQ(page.Find("edNone"), nullptr);
}

// No page can show an infinity or a NaN: a result, status or result cell written so is an arithmetic
// fault told at the event's boundary, and what was shown stays. An input keeps what the user typed.
TEST(PageModel, NonFiniteResultsAreRefused) {
    TProbePage page;
    page.Add("edIn", TKind::Edit, TRole::Input);
    page.Add("edOut", TKind::Edit, TRole::Result);
    page.Add("lbStatus", TKind::Label, TRole::Status);
    page.AddTextGrid("sgOut", "", 2, 2, 0, 0, nullptr).Role = TRole::Result;
    page.SetText("edOut", "1.5");
    for (const char* shown : {"INF", "-INF", "NAN", " INF "}) {
        EXPECT_THROW(page.SetText("edOut", shown), EInvalidOp) << shown;
        EXPECT_THROW(page.SetText("lbStatus", shown), EInvalidOp) << shown;
        EXPECT_THROW(page.SetCell("sgOut", 1, 1, shown), EInvalidOp) << shown;
    }
    EXPECT_EQ(page.Text("edOut"), "1.5");
    EXPECT_EQ(page.Cell("sgOut", 1, 1), "");
    page.SetText("edOut", "INFO"); // words are no numbers
    page.Enter("edIn", "INF");
    EXPECT_EQ(page.Text("edIn"), "INF");
    EXPECT_TRUE(page.Messages().empty());

    // Raised inside a handler, it is told as a message and the handler's other results stay.
    page.Get("edIn").OnChange = [&] {
        page.SetText("edOut", "2");
        page.SetText("lbStatus", FloatToStrGeneral(std::numeric_limits<double>::infinity()));
    };
    page.Enter("edIn", "x");
    EXPECT_EQ(page.TakeMessages().size(), 1u);
    EXPECT_EQ(page.Text("edOut"), "2");
    EXPECT_EQ(page.Text("lbStatus"), "");
}

TEST(PageModel, CheckValueMarksTheEditAndKeepsTheLastNumber) {
    struct {
        const char* text;
        bool ok;
        long double value;
    } cases[] = {{"1,5", true, 1.5L},   {"1.5", true, 1.5L},     {" - ", true, 0}, {"-", true, 0},
                 {" 2e3 ", true, 2000}, {"-0,25", true, -0.25L}, {"", false, 0},   {"abc", false, 0},
                 {"1.2.3", false, 0},   {"--1", false, 0},       {"1e", false, 0}};
    for (char sep : {'.', ','}) {
        TScopedDecimalSeparator scoped(sep);
        for (const auto& c : cases) {
            TProbePage page;
            page.Add("edN", TKind::DecimalEdit, TRole::Input).Text = "7";
            ASSERT_TRUE(page.CheckValue("edN"));
            page.SetText("edN", c.text);
            EXPECT_EQ(page.CheckValue("edN"), c.ok) << c.text << " sep " << sep;
            EXPECT_EQ(page.Component("edN").Invalid, !c.ok) << c.text;
            EXPECT_EQ(page.Value("edN"), c.ok ? c.value : 7.0L) << c.text;
        }
    }

    TProbePage page;
    page.Add("edA", TKind::DecimalEdit, TRole::Input).Text = "x";
    page.Add("edB", TKind::DecimalEdit, TRole::Input).Text = "";
    page.Add("edC", TKind::DecimalEdit, TRole::Input).Text = "3";
    EXPECT_FALSE(page.CheckEdits({"edA", "edB", "edC"}));
    EXPECT_TRUE(page.Component("edA").Invalid); // every edit is checked, not just up to the first failure
    EXPECT_TRUE(page.Component("edB").Invalid);
    EXPECT_FALSE(page.Component("edC").Invalid);
    EXPECT_EQ(page.Value("edC"), 3.0L);

    double value = -1;
    std::string message;
    EXPECT_FALSE(page.ReadEdit("edA", value, message));
    EXPECT_EQ(Cp1251ToUtf8(message), "Ошибка ввода");
    page.SetText("edA", " - ");
    EXPECT_TRUE(page.ReadEdit("edA", value, message));
    EXPECT_EQ(value, 0.0);
    EXPECT_EQ(message, "");
    EXPECT_FALSE(page.Component("edA").Invalid); // corrected: the mark goes
}

// An input's range: a number outside is refused and marked as a text that is no number is, and the
// message names the field and the range; back inside, both go.
TEST(PageModel, NumbersOutOfTheirRangeAreMarkedAndNamed) {
    const struct {
        TValueRange range;
        const char* text;
        const char* message; // empty: accepted
    } cases[] = {
        {AtLeast(0), "0", ""},
        {AtLeast(0), "-0.5", "Давление Pраб: значение должно быть не меньше 0"},
        {AtLeast(0), "-", ""}, // a lone "-" reads as 0
        {Above(0), "0", "Давление Pраб: значение должно быть больше 0"},
        {Above(0.5), "0,5", "Давление Pраб: значение должно быть больше 0.5"},
        {AtMost(1), "1", ""},
        {AtMost(1), "1.0001", "Давление Pраб: значение должно быть не больше 1"},
        {Between(0, 100), "100", ""},
        {Between(0, 100), "100.5", "Давление Pраб: значение должно быть от 0 до 100"},
        {Between(0, 100), "-1e-300", "Давление Pраб: значение должно быть от 0 до 100"},
        {[] {
             TValueRange r = Above(0);
             r.High = 1;
             r.HighOpen = true;
             return r;
         }(),
         "1", "Давление Pраб: значение должно быть больше 0 и меньше 1"},
        {Named(Above(0), "dzcalc148"), "0", "Неверный ввод рабочего давления: значение должно быть больше 0"},
    };
    for (const auto& c : cases) {
        TProbePage page;
        TPageComponent& edit = page.AddInput("edP", "Давление", "Pраб", "атм", nullptr);
        edit.Range = c.range;
        edit.Text = "0.75";
        ASSERT_TRUE(page.CheckValue("edP"));
        page.SetText("edP", c.text);
        const bool accepted = *c.message == '\0';
        EXPECT_EQ(page.CheckValue("edP"), accepted) << c.text;
        EXPECT_EQ(page.Component("edP").Invalid, !accepted) << c.text;
        EXPECT_EQ(Cp1251ToUtf8(page.Component("edP").RangeError), c.message) << c.text;
        EXPECT_EQ(Cp1251ToUtf8(page.RangeError({"edP"})), c.message) << c.text;
        // A refused number does not become the edit's value.
        if (!accepted) {
            EXPECT_EQ(page.Value("edP"), 0.75L) << c.text;
        }
    }

    TProbePage page;
    page.AddInput("edA", "Длина", "L", "м", nullptr).Range = Above(0);
    page.AddInput("edB", "Ширина", "b", "м", nullptr).Range = Above(0);
    page.SetText("edA", "x");
    page.SetText("edB", "-1");
    EXPECT_FALSE(page.CheckEdits({"edA", "edB"}));
    EXPECT_TRUE(page.Component("edA").Invalid);
    EXPECT_EQ(page.Component("edA").RangeError, "") << "no number: marked, no range to tell";
    EXPECT_EQ(Cp1251ToUtf8(page.RangeError({"edA", "edB"})), "Ширина b: значение должно быть больше 0");
    // A value the page reads in its own way is checked alone; a reason of the page's own marks as well.
    EXPECT_TRUE(page.CheckRange("edB", 2));
    EXPECT_FALSE(page.Component("edB").Invalid);
    page.RefuseValue("edB", Ru("Ширина b должна быть меньше длины L"));
    EXPECT_TRUE(page.Component("edB").Invalid);
    EXPECT_EQ(Cp1251ToUtf8(page.RangeError({"edA", "edB"})), "Ширина b должна быть меньше длины L");
    page.SetInvalid("edB", false);
    EXPECT_EQ(page.RangeError({"edB"}), "");
}

// Messages name a component by its caption in plain text, whatever markup the window draws it with.
TEST(PageModel, CaptionsAreThePlainTextOfLabelSymbolAndUnit) {
    const struct {
        const char* label;
        const char* symbol;
        const char* unit;
        const char* caption;
    } cases[] = {
        {"Рабочее давление", "Pраб", "атм.", "Рабочее давление Pраб"},
        {"Обводненность, W:", "", "%", "Обводненность, W"},
        {"Рабочее давление,", "Pраб", "атм", "Рабочее давление Pраб"},
        {"Темп-ра рабочей среды -", "tраб\\О", "\\0C", "Темп-ра рабочей среды tраб°"},
        {"", "Ca\\2+", "мг/л", "Ca^2+, мг/л"},
        {"", "v1", "", "v1"},
        {"Плотность", "", "кг/м#u3#", "Плотность"},
        {"Теоретическая скорость\nкоррозии", "V*#dcorr#", "", "Теоретическая скорость коррозии V*corr"},
        {"", "", "", "edX"},
    };
    for (const auto& c : cases) {
        TProbePage page;
        page.AddInput("edX", c.label, c.symbol, c.unit, nullptr);
        EXPECT_EQ(Cp1251ToUtf8(page.Caption("edX")), c.caption) << c.label << c.symbol;
    }
    EXPECT_EQ(Cp1251ToUtf8(PlainCaption(Ru("м#u3#/сек, \\0C, #w945#x"))), "м^3/сек, °C, x");
}

// An arithmetic fault names the entries it came from: those the user changed since the page last
// showed results, each with its value.
TEST(PageModel, AFaultNamesTheEntriesChangedSinceTheLastResults) {
    TProbePage page;
    page.AddInput("edP", "Давление", "Pраб", "", nullptr);
    page.AddInput("edT", "Температура", "t", "", nullptr);
    page.Add("edOut", TKind::DecimalEdit, TRole::Result);
    // The result is the product; an overflow or a temperature of -1 is a fault.
    const TPageHandler compute = [&page] {
        if (!page.CheckEdits({"edP", "edT"})) return;
        const long double t = page.Value("edT");
        if (t == -1) throw EZeroDivide(ZeroDivideText(), "1/(t+1)");
        const double product = ToDoubleChecked(page.Value("edP") * page.Value("edT") * 1e300L, "P*t");
        page.SetText("edOut", FloatToStrGeneral(product));
    };
    page.Get("edP").OnChange = compute;
    page.Get("edT").OnChange = compute;

    page.Enter("edP", "2");
    page.Enter("edT", "3");
    ASSERT_TRUE(page.Messages().empty());
    page.Enter("edP", "1e300");
    EXPECT_EQ(Cp1251ToUtf8(page.TakeMessages().at(0)), "переполнение: Давление Pраб = 1e300");
    // The entry stays named until results are shown again, with every entry changed since.
    page.Enter("edT", "-1");
    EXPECT_EQ(Cp1251ToUtf8(page.TakeMessages().at(0)),
              "деление на ноль: Давление Pраб = 1e300; Температура t = -1");
    page.Enter("edP", "1");
    page.TakeMessages(); // t is still -1
    page.Enter("edT", "1");
    EXPECT_TRUE(page.Messages().empty());
    page.Enter("edT", "-1");
    EXPECT_EQ(Cp1251ToUtf8(page.TakeMessages().at(0)), "деление на ноль: Температура t = -1");
    // A fault no entry started (a button) is told as it is.
    page.AddButton("btnGo", "", [] { throw EOverflow(OverflowText(), "x"); });
    page.Enter("edT", "2");
    page.Click("btnGo");
    EXPECT_EQ(Cp1251ToUtf8(page.TakeMessages().at(0)), "переполнение");
}

TEST(PageModel, EnterMovesToTheNextInputOfTheSamePanel) {
    TProbePage page;
    page.Add("ed1", TKind::DecimalEdit, TRole::Input);
    page.Add("ed2", TKind::DecimalEdit, TRole::Input).Enabled = false;
    TPageComponent& result = page.Add("edR", TKind::DecimalEdit, TRole::Result);
    result.ReadOnly = true;
    result.TabStop = false;
    page.Add("ed3", TKind::DecimalEdit, TRole::Input).Panel = 1;
    page.Add("ed4", TKind::Edit, TRole::Input);
    EXPECT_EQ(page.NextInput("ed1"), "ed4");
    EXPECT_EQ(page.NextInput("ed4"), "ed1");
    EXPECT_EQ(page.NextInput("ed3"), "");
    page.SetEnabled("ed2", true);
    EXPECT_EQ(page.NextInput("ed1"), "ed2");
}

TEST(PageModel, FocusLeavesOneComponentBeforeItEntersTheNext) {
    TProbePage page;
    std::vector<std::string> log;
    for (const char* name : {"ed1", "ed2", "ed3"}) {
        TPageComponent& c = page.Add(name, TKind::DecimalEdit, TRole::Input);
        const std::string n = name;
        c.OnEnter = [&log, n] { log.push_back("enter " + n); };
        c.OnExit = [&log, n, &page] { log.push_back("exit " + n + " to " + page.Focused()); };
    }
    std::vector<std::string> states;
    page.AddObserver([&](TPageEvent e, const std::string& name) {
        if (e == TPageEvent::State) states.push_back(name);
    });
    page.SetFocus("ed1");
    page.Enter("ed2", "5");
    page.SetFocus("ed2"); // already there: nothing left, nothing entered
    page.UserFocus("ed3");
    EXPECT_EQ(log, (std::vector<std::string>{"enter ed1", "exit ed1 to ed2", "enter ed2", "exit ed2 to ed3",
                                             "enter ed3"}));

    page.SetDerived("ed1", true);
    page.SetDerived("ed1", true); // unchanged: not reported again
    EXPECT_TRUE(page.Component("ed1").Derived);
    page.SetDerived("ed1", false);
    EXPECT_FALSE(page.Component("ed1").Derived);
    EXPECT_EQ(states, (std::vector<std::string>{"ed1", "ed1"}));
}

// A page with every kind of persistent component and a result computed from an input.
class TStoredPage : public TPageModel {
public:
    TStoredPage() {
        TPageComponent& a = Add("edA", TKind::DecimalEdit, TRole::Input);
        a.Persistent = true;
        a.OnChange = [this] {
            ++Changes;
            if (Text("edA") == "boom") throw EZeltaError("boom");
            SetText("edTwice", CheckValue("edA") ? FloatToStrGeneral(2 * Value("edA"), '.') : "");
        };
        Add("edMemo", TKind::Memo, TRole::Input).Persistent = true;
        TPageComponent& list = Add("cbMode", TKind::List, TRole::Input);
        list.Persistent = true;
        list.Items = {"a", "b", "c"};
        list.ItemIndex = 0;
        list.OnChange = [this] { ++Changes; };
        Add("edName", TKind::Edit, TRole::Input).Persistent = true;
        TPageComponent& twice = Add("edTwice", TKind::DecimalEdit, TRole::Result);
        twice.ReadOnly = true;
    }
    int Changes = 0;
};

TEST(PageModel, OptionsKeepTheInputsByName) {
    TStoredPage page;
    page.Enter("edA", "1,25");
    page.Enter("edMemo", "first\r\nsecond");
    page.Select("cbMode", 2);
    page.Enter("edName", Ru("Пласт"));
    EXPECT_EQ(page.PersistentNames(), (std::vector<std::string>{"edA", "edMemo", "cbMode", "edName"}));

    TZeltaCalcOptions options;
    options.Set("Unknown", "kept");
    page.SaveOptions(options);
    ASSERT_EQ(options.Count(), 5);
    EXPECT_EQ(options.Item(0).Name, "Unknown");
    EXPECT_EQ(options.Get("edA"), "1.25");
    EXPECT_EQ(options.Get("edMemo"), "first\r\nsecond");
    EXPECT_EQ(options.Get("cbMode"), "2");
    EXPECT_FALSE(options.Has("edTwice"));

    // Through the file's bytes into a page in its designed state.
    TZeltaCalcOptions reread;
    ASSERT_TRUE(reread.LoadFromBytes(options.SaveToBytes()));
    TStoredPage loaded;
    loaded.ApplyOptions(reread);
    for (const char* name : {"edA", "edMemo", "edName", "edTwice"})
        EXPECT_EQ(loaded.Text(name), page.Text(name)) << name;
    EXPECT_EQ(loaded.Text("edTwice"), "2.5"); // the stored text raised the handler
    EXPECT_EQ(loaded.ItemIndex("cbMode"), 2);
    EXPECT_EQ(loaded.Changes, 1); // an index set from the options raises nothing

    // What does not apply is skipped and the rest goes on; an absent text (a file older than the page)
    // leaves its component as it is, a stored empty text empties it.
    struct {
        const char* mode;
        int index;
    } lists[] = {{"1", 1}, {" 0 ", 0}, {"-1", -1}, {"3", 2}, {"x", 2}, {"", 2}, {nullptr, 2}};
    for (const auto& l : lists) {
        TStoredPage target;
        target.Enter("edName", "old");
        target.Select("cbMode", 2);
        TZeltaCalcOptions partial;
        partial.Set("edA", "4");
        if (l.mode) partial.Set("cbMode", l.mode);
        EXPECT_EQ(target.ApplyOption(partial, "cbMode"),
                  l.index != 2 || (l.mode && std::string(l.mode) == "2"))
            << (l.mode ? l.mode : "absent");
        target.ApplyOptions(partial);
        EXPECT_EQ(target.ItemIndex("cbMode"), l.index) << (l.mode ? l.mode : "absent");
        EXPECT_EQ(target.Text("edTwice"), "8");
        EXPECT_EQ(target.Text("edName"), "old");
        partial.Set("edName", "");
        target.ApplyOptions(partial);
        EXPECT_EQ(target.Text("edName"), "");
    }

    // A handler that fails on a stored text does not stop the others.
    TZeltaCalcOptions broken;
    broken.Set("edA", "boom");
    broken.Set("edName", "after");
    TStoredPage target;
    EXPECT_FALSE(target.ApplyOption(broken, "edA"));
    target.ApplyOptions(broken);
    EXPECT_EQ(target.Text("edName"), "after");
    EXPECT_TRUE(target.Messages().empty());
}

// The grid as zcalc run prints it: no title row or column, no spare rows at the end; a cell the user
// changes raises the page's cell handler, and a grid loads a file through the page's own load.
TEST(PageModel, TextGridPrintsItsDataAndTellsEditedCells) {
    TProbePage page;
    std::vector<std::string> loaded;
    std::vector<std::pair<int, int>> edited;
    page.AddTextGrid(
            "StringGrid1", "Точки", 5, 4, 1, 1,
            [&](const std::string& path) {
                loaded.push_back(path);
                page.SetCells("StringGrid1", {{"N", "X", "Y", ""}, {"1", "1", "2", ""}, {"2", "3", "", "z"}});
            })
        .OnCellEdit = [&](int row, int column) { edited.emplace_back(row, column); };
    EXPECT_EQ(page.GridText("StringGrid1"), "");

    page.LoadGridFile("StringGrid1", "points.txt");
    EXPECT_EQ(loaded, std::vector<std::string>{"points.txt"});
    EXPECT_EQ(page.ShownText("StringGrid1"), "1\t2\t\\n3\t\tz");

    page.EditCell("StringGrid1", 4, 1, "7"); // past the end: the grid grows
    EXPECT_EQ(edited, (std::vector<std::pair<int, int>>{{4, 1}}));
    EXPECT_EQ(page.GridText("StringGrid1"), "1\t2\t\\n3\t\tz\\n\\n7");
    page.EditCell("StringGrid1", 4, 1, "7"); // the same text: no handler
    EXPECT_EQ(edited.size(), 1u);
    page.SetCell("StringGrid1", 4, 1, ""); // the program's write: no handler, the spare rows go
    EXPECT_EQ(page.GridText("StringGrid1"), "1\t2\t\\n3\t\tz");
    EXPECT_EQ(edited.size(), 1u);
}

// A file action asks the view for a name through one seam; a cancel runs nothing, and a failing
// action is a message, as any handler's failure, and a failure the caller can tell (zcalc run's status).
TEST(PageModel, FileActionAsksThroughTheSeam) {
    TProbePage page;
    std::vector<std::string> saved;
    TFileRequest request;
    request.Save = true;
    request.Argument = "report";
    page.AddFileAction("btnSave", "Сохранить", request, [&](const std::string& path) {
        if (path == "bad") throw EZeltaError("cannot write bad");
        saved.push_back(path);
    });
    EXPECT_FALSE(page.ClickFileAction("btnSave"));
    EXPECT_EQ(page.TakeMessages().size(), 1u); // nothing to ask: told, not thrown

    std::optional<std::string> answer = "out.xls";
    std::vector<bool> asked;
    page.SetFileAsker([&](const TFileRequest& r) {
        asked.push_back(r.Save);
        return answer;
    });
    EXPECT_TRUE(page.ClickFileAction("btnSave"));
    answer.reset(); // cancelled: no failure
    EXPECT_TRUE(page.ClickFileAction("btnSave"));
    answer = "bad";
    EXPECT_FALSE(page.ClickFileAction("btnSave"));
    EXPECT_EQ(asked, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(saved, std::vector<std::string>{"out.xls"});
    EXPECT_EQ(page.TakeMessages(), std::vector<std::string>{"cannot write bad"});
    page.SetEnabled("btnSave", false);
    EXPECT_FALSE(page.ClickFileAction("btnSave"));
    EXPECT_EQ(asked.size(), 3u);

    // A grid's load tells its failure the same way.
    page.AddTextGrid("grid", "", 2, 2, 0, 0, [](const std::string& path) {
        if (path == "bad") throw EZeltaError("line 2: not a number");
    });
    EXPECT_TRUE(page.LoadGridFile("grid", "good"));
    EXPECT_FALSE(page.LoadGridFile("grid", "bad"));
    EXPECT_EQ(page.TakeMessages(), std::vector<std::string>{"line 2: not a number"});
}

TEST(PageModel, DateTextsAreCalendarDays) {
    const struct {
        const char* text;
        bool ok;
        int year, month, day;
    } cases[] = {
        {"01.02.2008", true, 2008, 2, 1},  {" 1.2.2008 ", true, 2008, 2, 1},
        {"29.02.2012", true, 2012, 2, 29}, {"29.02.2000", true, 2000, 2, 29},
        {"29.02.2013", false, 0, 0, 0},    {"29.02.1900", false, 0, 0, 0},
        {"31.04.2008", false, 0, 0, 0},    {"00.01.2008", false, 0, 0, 0},
        {"01.13.2008", false, 0, 0, 0},    {"01.01.08", false, 0, 0, 0},
        {"01-01-2008", false, 0, 0, 0},    {"", false, 0, 0, 0},
        {"01.01.2008.", false, 0, 0, 0},   {"111.01.2008", false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        int y = 0, m = 0, d = 0;
        EXPECT_EQ(ParseDateText(c.text, y, m, d), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(DateText(y, m, d), DateText(c.year, c.month, c.day)) << c.text;
    }
    EXPECT_EQ(DateText(2008, 2, 1), "01.02.2008");
}

// A radio group is a list: chosen by number, kept in the options by its index; a date edit keeps its
// text.
TEST(PageModel, RadioGroupAndDateEditKeepTheirState) {
    TProbePage page;
    int changes = 0;
    page.AddRadioGroup("rgMode", "Режим", {"первый", "второй"}, [&] { ++changes; });
    page.AddDateEdit("edDate", "Дата", [&] { ++changes; });
    page.Select("rgMode", 1);
    page.Enter("edDate", "01.02.2008");
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(page.ShownText("rgMode"), Ru("второй"));
    TZeltaCalcOptions options;
    page.SaveOptions(options);
    EXPECT_EQ(options.Get("rgMode"), "1");
    EXPECT_EQ(options.Get("edDate"), "01.02.2008");

    TProbePage again;
    again.AddRadioGroup("rgMode", "Режим", {"первый", "второй"}, nullptr);
    again.AddDateEdit("edDate", "Дата", nullptr);
    again.ApplyOptions(options);
    EXPECT_EQ(again.ItemIndex("rgMode"), 1);
    EXPECT_EQ(again.Text("edDate"), "01.02.2008");
}

// Radio buttons of one panel exclude each other; a click checks before the handler runs.
TEST(PageModel, RadioButtonsOfAPanelExcludeEachOther) {
    TProbePage page;
    std::vector<std::string> seen;
    auto probe = [&] { seen.push_back(page.Checked("rbA") ? "A" : page.Checked("rbB") ? "B" : "-"); };
    page.AddRadioButton("rbA", "А", 1, probe);
    page.AddRadioButton("rbB", "Б", 1, probe);
    page.AddRadioButton("rbOther", "В", 2, nullptr);
    page.SetChecked("rbA", true);
    page.SetChecked("rbOther", true);
    EXPECT_TRUE(seen.empty()) << "the program's own checks raise no handler";
    page.Click("rbB");
    page.Click("rbB");
    page.Click("rbA");
    EXPECT_EQ(seen, (std::vector<std::string>{"B", "B", "A"}));
    EXPECT_FALSE(page.Checked("rbB"));
    EXPECT_TRUE(page.Checked("rbOther")) << "another panel's button keeps its state";
    page.SetVisible("rbB", false);
    page.Click("rbB");
    EXPECT_TRUE(page.Checked("rbA")) << "a hidden button cannot be clicked";
}

// Observers come and go; the window learns when the model is gone; whatever a handler throws at a user
// action is a message, never an exception out of the event.
TEST(PageModel, ObserversAndTheEventBoundary) {
    std::weak_ptr<const void> lifetime;
    {
        TProbePage page;
        lifetime = page.Lifetime();
        page.Add("edA", TKind::Edit, TRole::Input).OnChange = [&page] {
            if (page.Text("edA") == "x") throw std::out_of_range("vector::at");
        };
        std::vector<std::string> first, second;
        const int a = page.AddObserver([&](TPageEvent e, const std::string& n) {
            if (e == TPageEvent::Text) first.push_back(n);
        });
        page.AddObserver([&](TPageEvent e, const std::string& n) {
            if (e == TPageEvent::Text) second.push_back(n);
        });
        EXPECT_NO_THROW(page.UserEdit("edA", "x"));
        EXPECT_EQ(page.TakeMessages().size(), 1u);
        page.RemoveObserver(a);
        page.SetText("edA", "y");
        EXPECT_EQ(first, std::vector<std::string>{"edA"});
        EXPECT_EQ(second, (std::vector<std::string>{"edA", "edA"}));
        EXPECT_FALSE(lifetime.expired());
    }
    EXPECT_TRUE(lifetime.expired());
}

} // namespace
} // namespace zc
