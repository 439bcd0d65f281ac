#pragma once
// The program's message dialog without a window: dialog types and button kinds with their captions and
// modal results, the default and cancel buttons, the countdown, the text copied with Ctrl+C, and the
// arithmetic that sizes the dialog from measured texts. Texts are code page 1251.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zc {

enum class TMsgDlgType : std::uint8_t {
    Warning = 0,
    Error = 1,
    Information = 2,
    Confirmation = 3,
    Custom = 4
};

enum class TMsgDlgBtn : std::uint8_t {
    Yes = 0,
    No,
    OK,
    Cancel,
    Abort,
    Retry,
    Ignore,
    All,
    NoToAll,
    YesToAll,
    Help,
    None // as the default-button argument: choose automatically, no countdown
};
inline constexpr int kButtonKindCount = 12;

// Modal results of the dialog's buttons; 0 never closes a dialog.
inline constexpr int mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6,
                     mrNo = 7, mrAll = 8, mrNoToAll = 9, mrYesToAll = 10;

// A set of button kinds.
class TMsgDlgButtons {
public:
    constexpr TMsgDlgButtons() = default;
    constexpr TMsgDlgButtons(std::initializer_list<TMsgDlgBtn> kinds) {
        for (TMsgDlgBtn k : kinds) bits_ |= Bit(k);
    }
    constexpr bool Has(TMsgDlgBtn kind) const { return (bits_ & Bit(kind)) != 0; }
    constexpr bool Empty() const { return bits_ == 0; }
    // The kinds in the set, in index order.
    std::vector<TMsgDlgBtn> Kinds() const;

private:
    static constexpr std::uint16_t Bit(TMsgDlgBtn k) { return static_cast<std::uint16_t>(1u << int(k)); }
    std::uint16_t bits_ = 0;
};

// The window caption of a type; the custom type takes the application's title.
std::string DialogTypeCaption(TMsgDlgType type, const std::string& applicationTitle);
// Whether the type shows a system icon (every type but the custom one).
bool DialogTypeHasIcon(TMsgDlgType type);

// A button kind: component name ("Yes", "NoToAll", …), dictionary caption ("&Да"), modal result.
const char* ButtonKindName(TMsgDlgBtn kind);
std::string ButtonKindCaption(TMsgDlgBtn kind);
int ButtonKindResult(TMsgDlgBtn kind);

// Which buttons of a dialog are its default, cancel (Esc) and countdown buttons. A kind that is chosen
// but not in the set stays empty here: the dialog has no such button.
struct TMessageButtonRoles {
    std::optional<TMsgDlgBtn> Default, Cancel, Countdown;
};
// Default: OK, else Yes, else Retry; a default-button argument other than None replaces that choice and
// is also the countdown button. Cancel: Cancel, else No, else OK.
TMessageButtonRoles ChooseButtonRoles(TMsgDlgButtons buttons, TMsgDlgBtn defaultButton);

// The countdown on the default button, one tick a second.
class TMessageCountdown {
public:
    struct TStep {
        bool Close = false; // the limit is reached: close with ModalResult
        int ModalResult = mrNone;
        std::string Caption; // otherwise the button's new caption, "OK = 4"
    };

    TMessageCountdown() = default;
    // `limit` seconds on the button of `kind`; a negative limit runs no countdown.
    TMessageCountdown(int limit, TMsgDlgBtn kind);
    bool Running() const { return running_; }
    int Limit() const { return limit_; }
    int TickCount() const { return ticks_; }
    // One timer tick; after the closing step the countdown stops.
    TStep Tick();

private:
    bool running_ = false;
    int limit_ = 0;
    int ticks_ = 0;
    TMsgDlgBtn kind_ = TMsgDlgBtn::None;
};

// The clipboard text of Ctrl+C: window title, message (when there is one) and one line of the buttons'
// captions in the form's order; lines end with CR LF.
std::string MessageCopyText(const std::string& caption, const std::string* message,
                            const std::vector<std::string>& buttonCaptions);

// Windows-style MulDiv: a × b / c rounded to the nearest, halves away from zero; −1 when c is 0.
int MulDiv(int a, int b, int c);

struct TDialogUnits {
    int HorzMargin = 0, VertMargin = 0, HorzSpacing = 0, VertSpacing = 0;
    int ButtonWidth = 0, ButtonHeight = 0, ButtonSpacing = 0;
};
// The layout units from the font's average character size: `lettersWidth` is the width of the 52 letters
// "A"–"Z" then "a"–"z", `lineHeight` their height.
TDialogUnits DialogUnitsFromFont(int lettersWidth, int lineHeight);
// The 52 letters measured for the average character width.
inline constexpr const char* kAverageCharLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
// Width of the rectangle the message text is wrapped in.
inline int MessageWrapWidth(int screenWidth) {
    return screenWidth / 2;
}

struct TLayoutRect {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool operator==(const TLayoutRect&) const = default;
};

// What the window system measured for one dialog.
struct TMessageMeasures {
    int LettersWidth = 0, LineHeight = 0; // see DialogUnitsFromFont
    int TextWidth = 0, TextHeight = 0;    // the message wrapped at MessageWrapWidth
    // Single-line text width of each kind's caption (the layout adds kCaptionAllowance); only the kinds
    // in the set are read.
    std::array<int, kButtonKindCount> CaptionWidths{};
    bool HasIcon = false;
    bool RightToLeft = false;
    // The width the window needs for its caption to be read whole (the window system's title bar
    // with its buttons); the form is never narrower. 0: not measured.
    int CaptionWidth = 0;
};

struct TMessageLayout {
    TDialogUnits Units;
    int ButtonWidth = 0;
    int ClientWidth = 0, ClientHeight = 0;
    TLayoutRect Icon, Message;                               // Icon is empty when the type has none
    std::vector<std::pair<TMsgDlgBtn, TLayoutRect>> Buttons; // in index order
};
inline constexpr int kMessageIconSize = 32;
// Room around a button's caption.
inline constexpr int kCaptionAllowance = 8;

TMessageLayout LayoutMessageForm(TMsgDlgButtons buttons, const TMessageMeasures& m);

// The dialog's top-left corner: centred on the screen, or a non-negative x / y given by the caller.
struct TLayoutPoint {
    int X = 0, Y = 0;
    bool operator==(const TLayoutPoint&) const = default;
};
TLayoutPoint MessageFormPosition(int screenWidth, int screenHeight, int formWidth, int formHeight, int x = -1,
                                 int y = -1);

} // namespace zc
