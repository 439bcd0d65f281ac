// The page model: change handlers, user actions, decimal edits, focus and the options file.
#include "app/PageModel.h"
#include "common/Errors.h"
#include "common/Numbers.h"
#include "common/Text1251.h"

#include <gtest/gtest.h>

#include <cctype>

namespace zc {
namespace {

// A page whose components the test declares.
class TProbePage : public TPageModel {
public:
    using TPageModel::Add;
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
    page.SetObserver([&](TPageEvent e, const std::string& name) {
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

    // What does not apply is skipped and the rest goes on; an absent text empties its component.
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

} // namespace
} // namespace zc
