/*
 * Models a message dialog as plain data and arithmetic. A table indexed by button kind gives each
 * kind its name, caption and modal result; role choice and the countdown read that table, and the
 * copy text is built from the captions. Layout turns font measures into dialog units with MulDiv,
 * sizes every button to the widest caption, and places the icon, message and centred button row.
 * MessageFormPosition then centres the finished form unless the caller gives a position.
 */
#include "app/ZeltaDialogsModel.h"

#include "common/MultiLang.h"

#include <algorithm>
#include <cstdint>

namespace zc {

namespace {

struct TButtonKind {
    const char* Name;
    const char* CaptionKey; // nullptr: the caption is Literal
    const char* Literal;
    int ModalResult;
};

// The rows follow the order of TMsgDlgBtn, so Kind indexes by enum value. Help and None give
// mrNone, which closes no dialog.
constexpr std::array<TButtonKind, kButtonKindCount> kButtonKinds{{
    {"Yes", "dzsDa", "", mrYes},
    {"No", "dzsNet", "", mrNo},
    {"OK", nullptr, "OK", mrOk},
    {"Cancel", "dzsOtmena", "", mrCancel},
    {"Abort", "dzsPrervat", "", mrAbort},
    {"Retry", "dzsPovtorit", "", mrRetry},
    {"Ignore", "dzsPropustit", "", mrIgnore},
    {"All", "dzsVse", "", mrAll},
    {"NoToAll", "dzsNEt_dlja_vseh", "", mrNoToAll},
    {"YesToAll", "dzsDA_dlja_vseh", "", mrYesToAll},
    {"Help", "dzsPomosch", "", mrNone},
    {"None", nullptr, "", mrNone},
}};

constexpr std::array<const char*, 4> kTypeCaptionKeys{"dzsPreduprejdenie", "dzsOshibka", "dzsInformacija",
                                                      "dzsPodtverjdenie"};

const TButtonKind& Kind(TMsgDlgBtn kind) {
    // The modulo keeps any stray value inside the table: value 12 maps to index 0, Yes.
    return kButtonKinds[static_cast<std::size_t>(kind) % kButtonKinds.size()];
}

} // namespace

std::vector<TMsgDlgBtn> TMsgDlgButtons::Kinds() const {
    std::vector<TMsgDlgBtn> kinds;
    for (int i = 0; i < kButtonKindCount; ++i)
        if (Has(static_cast<TMsgDlgBtn>(i))) kinds.push_back(static_cast<TMsgDlgBtn>(i));
    return kinds;
}

std::string DialogTypeCaption(TMsgDlgType type, const std::string& applicationTitle) {
    const auto index = static_cast<std::size_t>(type);
    // Custom is value 4, one past the four keys, so it takes the application title.
    if (index < kTypeCaptionKeys.size()) return TextByKey(kTypeCaptionKeys[index]);
    return applicationTitle;
}

bool DialogTypeHasIcon(TMsgDlgType type) {
    return static_cast<std::size_t>(type) < kTypeCaptionKeys.size();
}

const char* ButtonKindName(TMsgDlgBtn kind) {
    return Kind(kind).Name;
}

std::string ButtonKindCaption(TMsgDlgBtn kind) {
    const TButtonKind& k = Kind(kind);
    return k.CaptionKey ? TextByKey(k.CaptionKey) : std::string(k.Literal);
}

int ButtonKindResult(TMsgDlgBtn kind) {
    return Kind(kind).ModalResult;
}

TMessageButtonRoles ChooseButtonRoles(TMsgDlgButtons buttons, TMsgDlgBtn defaultButton) {
    auto present = [&](TMsgDlgBtn k) { return buttons.Has(k) ? std::optional<TMsgDlgBtn>(k) : std::nullopt; };
    TMessageButtonRoles roles;
    // An explicit default that is not in the set leaves Default and Countdown empty; there is no
    // fallback to OK.
    if (defaultButton != TMsgDlgBtn::None) {
        roles.Default = present(defaultButton);
        roles.Countdown = roles.Default;
    } else if (buttons.Has(TMsgDlgBtn::OK)) {
        roles.Default = TMsgDlgBtn::OK;
    } else if (buttons.Has(TMsgDlgBtn::Yes)) {
        roles.Default = TMsgDlgBtn::Yes;
    } else {
        roles.Default = present(TMsgDlgBtn::Retry);
    }
    if (buttons.Has(TMsgDlgBtn::Cancel))
        roles.Cancel = TMsgDlgBtn::Cancel;
    else if (buttons.Has(TMsgDlgBtn::No))
        roles.Cancel = TMsgDlgBtn::No;
    else
        roles.Cancel = present(TMsgDlgBtn::OK);
    return roles;
}

TMessageCountdown::TMessageCountdown(int limit, TMsgDlgBtn kind)
    : running_(limit >= 0 && kind != TMsgDlgBtn::None), limit_(limit), kind_(kind) {}

TMessageCountdown::TStep TMessageCountdown::Tick() {
    TStep step;
    if (!running_) return step;
    // With limit 5, ticks 1 to 5 show "= 4" down to "= 0", and the sixth tick closes. A limit of 0
    // closes on the first tick.
    if (ticks_ == limit_) {
        running_ = false;
        step.Close = true;
        step.ModalResult = ButtonKindResult(kind_);
        return step;
    }
    ++ticks_;
    step.Caption = ButtonKindCaption(kind_) + " = " + std::to_string(limit_ - ticks_);
    return step;
}

std::string MessageCopyText(const std::string& caption, const std::string* message,
                            const std::vector<std::string>& buttonCaptions) {
    static constexpr const char* kEol = "\r\n";
    std::string text = "[Window Title]";
    text += kEol;
    text += caption;
    text += kEol;
    text += "[Main Instruction]";
    text += kEol;
    if (message) {
        text += *message;
        text += kEol;
    }
    // Each caption is followed by a space, so the button line ends with a space before CR LF.
    for (const std::string& c : buttonCaptions) text += "[" + c + "] ";
    text += kEol;
    return text;
}

int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    const std::int64_t num = std::int64_t(a) * b;
    const std::int64_t den = c;
    const bool negative = (num < 0) != (den < 0);
    const std::int64_t n = num < 0 ? -num : num, d = den < 0 ? -den : den;
    // Rounding example: 7/2 gives (14+2)/4 = 4, and 5/4 gives (10+4)/8 = 1. Negative results are
    // rounded on their magnitude and then negated, so the rounding is symmetric.
    const std::int64_t q = (2 * n + d) / (2 * d); // halves away from zero
    return static_cast<int>(negative ? -q : q);
}

TDialogUnits DialogUnitsFromFont(int lettersWidth, int lineHeight) {
    // cx is the average character width. Horizontal units are cx/4 and vertical units cy/8: with
    // cx 7 and cy 16, ButtonWidth is MulDiv(50,7,4) = 88 and ButtonHeight is MulDiv(14,16,8) = 28.
    const int cx = lettersWidth / 52, cy = lineHeight;
    TDialogUnits u;
    u.HorzMargin = MulDiv(8, cx, 4);
    u.VertMargin = MulDiv(8, cy, 8);
    u.HorzSpacing = MulDiv(10, cx, 4);
    u.VertSpacing = MulDiv(10, cy, 8);
    u.ButtonWidth = MulDiv(50, cx, 4);
    u.ButtonHeight = MulDiv(14, cy, 8);
    u.ButtonSpacing = MulDiv(4, cx, 4);
    return u;
}

TMessageLayout LayoutMessageForm(TMsgDlgButtons buttons, const TMessageMeasures& m) {
    TMessageLayout l;
    l.Units = DialogUnitsFromFont(m.LettersWidth, m.LineHeight);
    const TDialogUnits& u = l.Units;
    const std::vector<TMsgDlgBtn> kinds = buttons.Kinds();

    l.ButtonWidth = u.ButtonWidth;
    for (TMsgDlgBtn k : kinds)
        l.ButtonWidth = std::max(l.ButtonWidth, m.CaptionWidths[std::size_t(k)] + kCaptionAllowance);

    int iconTextWidth = m.TextWidth, iconTextHeight = m.TextHeight;
    if (m.HasIcon) {
        iconTextWidth += u.HorzSpacing + kMessageIconSize;
        iconTextHeight = std::max(iconTextHeight, kMessageIconSize);
    }
    const int n = static_cast<int>(kinds.size());
    // For two 88-wide buttons spaced 7, the group is 2·88 + 7 = 183 wide; with no buttons it is 0.
    const int groupWidth = n > 0 ? n * l.ButtonWidth + (n - 1) * u.ButtonSpacing : 0;

    l.ClientWidth =
        std::max({iconTextWidth + 2 * u.HorzMargin, groupWidth + 2 * u.HorzMargin, m.CaptionWidth});
    // Height stacks the top margin, the icon/text row, the spacing, the button row and the bottom
    // margin.
    l.ClientHeight = iconTextHeight + u.ButtonHeight + u.VertSpacing + 2 * u.VertMargin;

    // A form widened for its caption keeps its content in the middle.
    const int shift = (l.ClientWidth - (std::max(iconTextWidth, groupWidth) + 2 * u.HorzMargin)) / 2;
    const int left = u.HorzMargin + shift;
    if (m.HasIcon) l.Icon = {left, u.VertMargin, kMessageIconSize, kMessageIconSize};
    // With an icon the text starts after the icon and its spacing; without one, at the left
    // margin.
    l.Message = {iconTextWidth - m.TextWidth + left, u.VertMargin, m.TextWidth, m.TextHeight};
    if (m.RightToLeft) {
        // Read from the right: the icon goes to the right edge and the text beside it.
        l.Message.Left = l.ClientWidth - l.Message.Left - l.Message.Width;
        if (m.HasIcon) l.Icon.Left = l.ClientWidth - l.Icon.Left - l.Icon.Width;
    }

    // The button row is centred and laid out in index order whatever the reading direction.
    int x = (l.ClientWidth - groupWidth) / 2;
    const int y = iconTextHeight + u.VertMargin + u.VertSpacing;
    for (TMsgDlgBtn k : kinds) {
        l.Buttons.push_back({k, {x, y, l.ButtonWidth, u.ButtonHeight}});
        x += l.ButtonWidth + u.ButtonSpacing;
    }
    return l;
}

TLayoutPoint MessageFormPosition(int screenWidth, int screenHeight, int formWidth, int formHeight, int x,
                                 int y) {
    // Integer halves, so an odd size is rounded toward zero; x and y replace each axis
    // independently.
    TLayoutPoint p{screenWidth / 2 - formWidth / 2, screenHeight / 2 - formHeight / 2};
    if (x >= 0) p.X = x;
    if (y >= 0) p.Y = y;
    return p;
}

} // namespace zc
