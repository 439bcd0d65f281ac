#pragma once
// The program's message dialog: every message box of the program goes through it. Sized to its text and
// buttons, captioned from the dictionary, with an optional countdown on the default button and Ctrl+C
// copying the whole dialog as text. Texts are code page 1251.
#include "app/ZeltaDialogsModel.h"

#include <QDialog>

#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>

class QLabel;
class QPushButton;
class QTimer;

namespace zc {

// The width a window needs to show `caption` whole in its title bar (with its icon and buttons).
int CaptionRoom(const QString& caption);
// An input box for one line of text, sized to its caption, prompt and text; false when cancelled.
bool InputBox(QWidget* parent, const QString& caption, const QString& prompt, QString& text);

class TMessageForm : public QDialog {
    Q_OBJECT
public:
    // `countdown` seconds on `defaultButton` (TMsgDlgBtn::None: automatic default, no countdown; a negative
    // countdown only chooses the default button).
    TMessageForm(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int countdown,
                 TMsgDlgBtn defaultButton, QWidget* parent = nullptr);
    ~TMessageForm() override;

    int HelpContext() const { return helpContext_; }
    void SetHelpContext(int context) { helpContext_ = context; }

    // The button of a kind, or nullptr when the dialog has none.
    QPushButton* Button(TMsgDlgBtn kind) const { return buttons_[std::size_t(kind)]; }
    QPushButton* CountdownButton() const;
    QTimer* CountdownTimer() const { return timer_; }
    const TMessageCountdown& Countdown() const { return countdown_; }
    // The countdown timer's handler: one second has passed.
    void CountdownTick();

    // The text Ctrl+C puts on the clipboard.
    QString CopyText() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void reject() override; // closing the window: result mrCancel

private:
    void ButtonClicked(TMsgDlgBtn kind);

    std::array<QPushButton*, kButtonKindCount> buttons_{};
    TMessageButtonRoles roles_;
    TMessageCountdown countdown_;
    QTimer* timer_ = nullptr;
    int helpContext_ = 0;
};

// Opens help at a context. There is nothing to open until a help window sets this; without it the
// Help button does nothing.
using THelpHook = std::function<void(int helpContext)>;
void SetHelpHook(THelpHook hook);

// The caption of custom dialogs: the main window's title, or the program's name before there is one.
QString ApplicationTitle();

// Builds the dialog without showing it, centred on the screen.
std::unique_ptr<TMessageForm> CreateMessageForm(const std::string& text, TMsgDlgType type,
                                                TMsgDlgButtons buttons, int countdown,
                                                TMsgDlgBtn defaultButton);
// Application title, OK only, no icon: the form of most of the program's messages.
void ShowMessageBox(const std::string& text);
// The same once the event loop runs (while `context` lives, when given): for what is found while the
// program starts or a handler runs, so no window waits for an answer before the program can be ended.
void ShowMessageBoxLater(const std::string& text, QObject* context = nullptr);
// Shows the dialog modally, centred on the screen; returns the modal result.
int MessageDialog(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int countdown = 0,
                  TMsgDlgBtn defaultButton = TMsgDlgBtn::None, int helpContext = 0);
// The same at a position; a negative coordinate keeps the centred one.
int MessageDialogAt(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int countdown,
                    TMsgDlgBtn defaultButton, int x, int y, int helpContext = 0);

// The error box for an exception that reached an event handler.
void ShowException(const std::exception& error);
// The error box with `text` once the event loop runs.
void ShowErrorLater(const std::string& text);
// Runs an event handler's work; an exception it throws is shown in the error box.
template <class F> void RunGuarded(F&& work) {
    try {
        std::forward<F>(work)();
    } catch (const std::exception& error) {
        ShowException(error);
    }
}

} // namespace zc
