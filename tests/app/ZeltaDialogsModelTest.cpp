// The message dialog without a window: captions from the dictionary, button roles, the countdown, the
// Ctrl+C text and the sizing arithmetic.
#include "app/ZeltaDialogsModel.h"
#include "common/Text1251.h"

#include <gtest/gtest.h>

namespace zc {
namespace {

using B = TMsgDlgBtn;

// Each button kind maps to a name, a dictionary caption and a modal result. Help and None both
// give result 0, and None's caption is empty.
TEST(ZeltaDialogsModel, ButtonKindsFromTheDictionary) {
    struct {
        B kind;
        const char* name;
        const char* caption; // UTF-8
        int result;
    } cases[] = {
        {B::Yes, "Yes", "&Да", 6},
        {B::No, "No", "&Нет", 7},
        {B::OK, "OK", "OK", 1},
        {B::Cancel, "Cancel", "Отмена", 2},
        {B::Abort, "Abort", "&Прервать", 3},
        {B::Retry, "Retry", "&Повторить", 4},
        {B::Ignore, "Ignore", "&Пропустить", 5},
        {B::All, "All", "&Все", 8},
        {B::NoToAll, "NoToAll", "Н&ет для всех", 9},
        {B::YesToAll, "YesToAll", "Д&а для всех", 10},
        {B::Help, "Help", "&Помощь", 0},
        {B::None, "None", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(ButtonKindName(c.kind), c.name);
        // Captions come back in Windows-1251, so they are converted to UTF-8 before being compared
        // with the UTF-8 literals in the table.
        EXPECT_EQ(Cp1251ToUtf8(ButtonKindCaption(c.kind)), c.caption);
        EXPECT_EQ(ButtonKindResult(c.kind), c.result);
    }
}

TEST(ZeltaDialogsModel, TypeCaptionsAndIcons) {
    // Ru gives the title in the encoding the model works in, so the Custom case can round-trip
    // through Cp1251ToUtf8 and come back as the UTF-8 literal.
    const std::string title = Ru("Зельта-калк");
    struct {
        TMsgDlgType type;
        const char* caption;
        bool icon;
    } cases[] = {
        {TMsgDlgType::Warning, "Предупреждение", true}, {TMsgDlgType::Error, "Ошибка", true},
        {TMsgDlgType::Information, "Информация", true}, {TMsgDlgType::Confirmation, "Подтверждение", true},
        {TMsgDlgType::Custom, "Зельта-калк", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(Cp1251ToUtf8(DialogTypeCaption(c.type, title)), c.caption);
        EXPECT_EQ(DialogTypeHasIcon(c.type), c.icon);
    }
}

// With no chosen default, OK is preferred over Yes, and Retry is used when neither is present.
// Cancel falls to Cancel, then No, then a lone OK. A countdown button exists only when the chosen
// default is in the set. A chosen default that is absent leaves no default at all rather than
// falling back to the usual order.
TEST(ZeltaDialogsModel, DefaultCancelAndCountdownButtons) {
    using O = std::optional<B>;
    struct {
        const char* what;
        TMsgDlgButtons buttons;
        B defaultArg;
        O defaultButton, cancel, countdown;
    } cases[] = {
        {"yes/no", {B::Yes, B::No}, B::None, B::Yes, B::No, std::nullopt},
        {"ok/cancel", {B::OK, B::Cancel}, B::None, B::OK, B::Cancel, std::nullopt},
        {"ok before yes", {B::Yes, B::No, B::OK}, B::None, B::OK, B::No, std::nullopt},
        {"ok alone cancels", {B::OK}, B::None, B::OK, B::OK, std::nullopt},
        {"retry", {B::Abort, B::Retry, B::Ignore}, B::None, B::Retry, std::nullopt, std::nullopt},
        {"nothing fits", {B::Abort, B::Ignore}, B::None, std::nullopt, std::nullopt, std::nullopt},
        {"no buttons", {}, B::None, std::nullopt, std::nullopt, std::nullopt},
        {"chosen default", {B::Yes, B::No, B::Cancel}, B::No, B::No, B::Cancel, B::No},
        {"chosen but absent", {B::Yes, B::No}, B::OK, std::nullopt, B::No, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TMessageButtonRoles roles = ChooseButtonRoles(c.buttons, c.defaultArg);
        EXPECT_EQ(roles.Default, c.defaultButton);
        EXPECT_EQ(roles.Cancel, c.cancel);
        EXPECT_EQ(roles.Countdown, c.countdown);
    }
}

// Kinds lists the set in enum index order, whatever order the initializer used, so None sorts
// after Help here.
TEST(ZeltaDialogsModel, ButtonSetKeepsIndexOrder) {
    const TMsgDlgButtons set{B::Help, B::Yes, B::Cancel, B::None};
    EXPECT_EQ(set.Kinds(), (std::vector<B>{B::Yes, B::Cancel, B::Help, B::None}));
    EXPECT_TRUE(TMsgDlgButtons{}.Empty());
    EXPECT_FALSE(set.Has(B::OK));
}

// A limit n gives n non-closing ticks captioned "caption = n-1" down to "= 0". Tick n+1 closes
// with the button's modal result. A limit of 0 closes on the very first tick. After closing,
// further ticks return an empty caption and no close.
TEST(ZeltaDialogsModel, CountdownCaptionsThenCloseAtTheLimit) {
    struct {
        int limit;
        B kind;
        std::vector<const char*> captions; // UTF-8, one per tick before the closing one
        int result;
    } cases[] = {
        {5, B::OK, {"OK = 4", "OK = 3", "OK = 2", "OK = 1", "OK = 0"}, 1},
        {2, B::No, {"&Нет = 1", "&Нет = 0"}, 7},
        {0, B::Yes, {}, 6}, // closes at the first tick
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        // For example, limit 2 with No gives "&Нет = 1", then "&Нет = 0", then a close with result
        // 7.
        TMessageCountdown countdown(c.limit, c.kind);
        ASSERT_TRUE(countdown.Running());
        for (const char* caption : c.captions) {
            const auto step = countdown.Tick();
            EXPECT_FALSE(step.Close);
            EXPECT_EQ(Cp1251ToUtf8(step.Caption), caption);
        }
        const auto last = countdown.Tick();
        EXPECT_TRUE(last.Close);
        EXPECT_EQ(last.ModalResult, c.result);
        EXPECT_FALSE(countdown.Running());
        const auto after = countdown.Tick(); // a late tick does nothing
        EXPECT_FALSE(after.Close);
        EXPECT_TRUE(after.Caption.empty());
    }
}

// A default-constructed countdown, a negative limit and the None button each leave the countdown
// stopped.
TEST(ZeltaDialogsModel, NoCountdownWithoutLimitOrButton) {
    for (const TMessageCountdown& countdown :
         {TMessageCountdown(), TMessageCountdown(-1, B::OK), TMessageCountdown(3, B::None)}) {
        // The copy is needed because Tick changes the countdown's state, and the range elements
        // are const.
        TMessageCountdown c = countdown;
        EXPECT_FALSE(c.Running());
        EXPECT_FALSE(c.Tick().Close);
    }
}

// The Ctrl+C text is a title section, then an instruction section, then each button caption in
// brackets followed by a space, with every line ending in CRLF.
TEST(ZeltaDialogsModel, CopyTextLines) {
    const std::string message = Ru("Деление на ноль");
    EXPECT_EQ(Cp1251ToUtf8(MessageCopyText(Ru("Ошибка"), &message, {"OK"})),
              "[Window Title]\r\nОшибка\r\n[Main Instruction]\r\nДеление на ноль\r\n[OK] \r\n");
    EXPECT_EQ(
        Cp1251ToUtf8(MessageCopyText(Ru("Подтверждение"), &message, {Ru("&Да"), Ru("&Нет")})),
        "[Window Title]\r\nПодтверждение\r\n[Main Instruction]\r\nДеление на ноль\r\n[&Да] [&Нет] \r\n");
    // A null message leaves the instruction line empty, and an empty button list drops the button
    // line entirely. With ASCII text no conversion is needed.
    EXPECT_EQ(MessageCopyText("T", nullptr, {}), "[Window Title]\r\nT\r\n[Main Instruction]\r\n\r\n");
}

// a·b/c is rounded half away from zero. For example, 10·15/8 = 18.75 gives 19, 3/2 gives 2, −3/2
// gives −2 and 5/−2 gives −3. A zero divisor returns −1. 2²⁰·2²⁰ overflows int, so the product
// must be held wider before dividing.
TEST(ZeltaDialogsModel, MulDivRoundsHalvesAwayFromZero) {
    struct {
        int a, b, c, result;
    } cases[] = {{8, 7, 4, 14},   {10, 15, 8, 19},
                 {14, 15, 8, 26}, {3, 1, 2, 2},
                 {-3, 1, 2, -2},  {5, 1, -2, -3},
                 {1, 1, 3, 0},    {1, 1, 0, -1},
                 {50, 7, 4, 88},  {1 << 20, 1 << 20, 1 << 20, 1 << 20}};
    for (const auto& c : cases) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.result) << c.a << "*" << c.b << "/" << c.c;
}

// A font with an average character 6 pixels wide (52 letters: 320 pixels) and 15 pixels high.
TMessageMeasures Measures(int textWidth, int textHeight, bool icon) {
    TMessageMeasures m;
    m.LettersWidth = 320;
    m.LineHeight = 15;
    m.TextWidth = textWidth;
    m.TextHeight = textHeight;
    m.HasIcon = icon;
    // Every caption width is 20, below the 75-pixel unit button width, so buttons keep the unit
    // width unless a test overrides an entry.
    m.CaptionWidths.fill(20);
    return m;
}

// Expected pixel units for that font. VertSpacing 19 and ButtonHeight 26 equal the MulDiv cases
// 10·15/8 and 14·15/8.
TEST(ZeltaDialogsModel, UnitsFromTheAverageCharacter) {
    const TDialogUnits u = DialogUnitsFromFont(320, 15);
    EXPECT_EQ(u.HorzMargin, 12);
    EXPECT_EQ(u.VertMargin, 15);
    EXPECT_EQ(u.HorzSpacing, 15);
    EXPECT_EQ(u.VertSpacing, 19);
    EXPECT_EQ(u.ButtonWidth, 75);
    EXPECT_EQ(u.ButtonHeight, 26);
    EXPECT_EQ(u.ButtonSpacing, 6);
}

// The button row (156) is wider than icon plus text (147), so the width is 156 + 24 = 180. The
// icon's 32 outweighs the text's 15 in height, giving 32 + 26 + 19 + 30 = 107. The message starts
// at 12 + 32 + 15 = 59. The buttons sit at top 15 + 32 + 19 = 66 from the left margin, and the
// second is at 12 + 75 + 6 = 93.
TEST(ZeltaDialogsModel, LayoutWithIconAndShortText) {
    const TMessageLayout l = LayoutMessageForm({B::Yes, B::No}, Measures(100, 15, true));
    // icon and text 100 + 15 + 32 = 147 wide, 32 high; buttons 2 × 75 + 6 = 156 wide
    EXPECT_EQ(l.ClientWidth, 156 + 2 * 12);
    EXPECT_EQ(l.ClientHeight, 32 + 26 + 19 + 2 * 15);
    EXPECT_EQ(l.Icon, (TLayoutRect{12, 15, 32, 32}));
    EXPECT_EQ(l.Message, (TLayoutRect{59, 15, 100, 15}));
    ASSERT_EQ(l.Buttons.size(), 2u);
    EXPECT_EQ(l.Buttons[0].first, B::Yes);
    EXPECT_EQ(l.Buttons[0].second, (TLayoutRect{12, 66, 75, 26}));
    EXPECT_EQ(l.Buttons[1].second, (TLayoutRect{93, 66, 75, 26}));
}

// Wide text gives a width of 471 with its single button centred at 198. Without an icon the width
// is 124 and the button sits at 24. Even with no buttons the height still reserves the button row
// and its spacing. Three buttons are wider than the text, so they start at the margin, 12.
TEST(ZeltaDialogsModel, LayoutWidthFollowsTheWiderOfTextAndButtons) {
    struct {
        const char* what;
        TMsgDlgButtons buttons;
        TMessageMeasures m;
        int clientWidth, clientHeight, buttonWidth, firstButtonLeft;
    } cases[] = {
        // text wider than the buttons: the buttons are centred under it
        {"wide text",
         {B::OK},
         Measures(400, 60, true),
         400 + 15 + 32 + 24,
         60 + 26 + 19 + 30,
         75,
         (471 - 75) / 2},
        {"no icon", {B::OK}, Measures(100, 15, false), 100 + 24, 15 + 26 + 19 + 30, 75, (124 - 75) / 2},
        {"no buttons", {}, Measures(50, 15, false), 50 + 24, 15 + 26 + 19 + 30, 75, 0},
        {"three buttons",
         {B::Abort, B::Retry, B::Ignore},
         Measures(10, 15, false),
         3 * 75 + 2 * 6 + 24,
         15 + 26 + 19 + 30,
         75,
         12},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TMessageLayout l = LayoutMessageForm(c.buttons, c.m);
        EXPECT_EQ(l.ClientWidth, c.clientWidth);
        EXPECT_EQ(l.ClientHeight, c.clientHeight);
        EXPECT_EQ(l.ButtonWidth, c.buttonWidth);
        // The no-buttons case has an empty list, so its first-button left is not checked.
        if (!l.Buttons.empty()) {
            EXPECT_EQ(l.Buttons[0].second.Left, c.firstButtonLeft);
        }
        // Holds for every case: the message's right edge plus the margin stays inside the client
        // area.
        EXPECT_LE(l.Message.Left + l.Message.Width + l.Units.HorzMargin, l.ClientWidth);
    }
}

// The 90-wide NoToAll caption widens every button to the same 98. Help's 200 is ignored because
// Help is not in the set, so the width is 2·98 + 6 + 24 = 226.
TEST(ZeltaDialogsModel, LongCaptionWidensEveryButton) {
    TMessageMeasures m = Measures(100, 15, false);
    m.CaptionWidths[std::size_t(B::NoToAll)] = 90;
    m.CaptionWidths[std::size_t(B::Help)] = 200; // not in the set: not read
    const TMessageLayout l = LayoutMessageForm({B::Yes, B::NoToAll}, m);
    EXPECT_EQ(l.ButtonWidth, 98);
    for (const auto& [kind, r] : l.Buttons) EXPECT_EQ(r.Width, 98);
    EXPECT_EQ(l.ClientWidth, 2 * 98 + 6 + 24);
}

TEST(ZeltaDialogsModel, RightToLeftMirrorsIconAndText) {
    TMessageMeasures m = Measures(100, 15, true);
    m.RightToLeft = true;
    const TMessageLayout l = LayoutMessageForm({B::Yes, B::No}, m);
    // Mirroring is about the client width of 180. The icon moves to 136 and the message to 21, so
    // the message ends at 121, before the icon.
    EXPECT_EQ(l.Icon.Left, 180 - 12 - 32);
    EXPECT_EQ(l.Message.Left, 180 - 59 - 100);
    EXPECT_LE(l.Message.Left + l.Message.Width, l.Icon.Left);
}

// A negative coordinate centres the form on that axis with integer halves, for example 512 − 150 =
// 362 and 384 − 60 = 324. Zero or a positive value is used as given.
TEST(ZeltaDialogsModel, PositionCentredOrGiven) {
    struct {
        int x, y;
        TLayoutPoint expected;
    } cases[] = {
        {-1, -1, {1024 / 2 - 301 / 2, 768 / 2 - 121 / 2}},
        {10, -1, {10, 768 / 2 - 121 / 2}},
        {-5, 0, {1024 / 2 - 301 / 2, 0}},
        {0, 20, {0, 20}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MessageFormPosition(1024, 768, 301, 121, c.x, c.y), c.expected) << c.x << "," << c.y;
}

} // namespace
} // namespace zc
