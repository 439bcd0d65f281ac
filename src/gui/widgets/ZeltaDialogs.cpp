/*
 * Qt side of the program's message box. TMessageForm measures its text and button captions with
 * the dialog font, passes those measures to the model's layout, position, button-role and
 * countdown functions, and places plain child widgets at the rectangles they return.
 * MessageDialogAt builds the form, reparents it to the active window, runs it modally and returns
 * the modal result. The countdown timer starts when the form is first shown, and each tick either
 * updates the countdown button's caption or closes the dialog. The Help button calls the
 * process-wide hook from SetHelpHook. The "Later" variants defer a box through a zero-delay timer.
 */
#include "widgets/ZeltaDialogs.h"

#include "common/Errors.h"
#include "common/MultiLang.h"
#include "widgets/QtText.h"

#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include <algorithm>

namespace zc {

namespace {

// The message is measured and painted with the same flags, so the label is exactly as large as its text.
constexpr int kMessageTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextExpandTabs;

// Draws its text with kMessageTextFlags rather than letting QLabel lay it out. The wrapping on
// screen then matches the boundingRect the constructor measured for the label's geometry.
class TMessageLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        painter.drawText(rect(), kMessageTextFlags, text());
    }
};

THelpHook& HelpHook() {
    // Function-local static: it exists from first use and stays empty until SetHelpHook stores a
    // callable.
    static THelpHook hook;
    return hook;
}

QScreen* DialogScreen() {
    // Uses the screen of the active window, so the box appears on the monitor the user is working
    // on; otherwise the primary screen, which can be null when no screen exists.
    if (QWidget* active = QApplication::activeWindow())
        if (QScreen* screen = active->screen()) return screen;
    return QGuiApplication::primaryScreen();
}

QRect ScreenRect() {
    QScreen* screen = DialogScreen();
    // Fallback geometry so the sizing arithmetic still has a width and height when there is no
    // screen at all.
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

QStyle::StandardPixmap TypeIcon(TMsgDlgType type) {
    switch (type) {
    case TMsgDlgType::Warning:
        return QStyle::SP_MessageBoxWarning;
    case TMsgDlgType::Error:
        return QStyle::SP_MessageBoxCritical;
    case TMsgDlgType::Information:
        return QStyle::SP_MessageBoxInformation;
    // Every other type, including custom ones, gets the question icon; the constructor only asks
    // for an icon when DialogTypeHasIcon is true.
    default:
        return QStyle::SP_MessageBoxQuestion;
    }
}

int SingleLineWidth(const QFontMetrics& fm, const QString& caption) {
    // TextShowMnemonic leaves out the '&' of a mnemonic, as the button draws it, so "&Yes" is
    // measured as "Yes".
    return fm.boundingRect(QRect(), Qt::AlignLeft | Qt::TextSingleLine | Qt::TextShowMnemonic, caption)
        .width();
}

// Ctrl+C, also with the Russian layout, where the same key gives "С".
bool IsCopyKey(const QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers();
    // Ctrl is required and Alt or Meta rule it out, so AltGr combinations never copy; Shift is
    // allowed.
    if (!(mods & Qt::ControlModifier) || (mods & (Qt::AltModifier | Qt::MetaModifier))) return false;
    constexpr int kCyrillicEs = 0x0421;
    // Each test covers a different report of the same key: the Qt key code, the Cyrillic letter
    // under another layout, the control character 3 that Ctrl+C types, and the native virtual key.
    return event->key() == Qt::Key_C || event->key() == kCyrillicEs || event->text() == QChar(3) ||
           event->nativeVirtualKey() == Qt::Key_C || event->nativeVirtualKey() == 'c';
}

} // namespace

int CaptionRoom(const QString& caption) {
    // The title bar's font is the desktop's: measured in a bold version of the application's, with
    // room for the window's icon and its buttons.
    QFont bold = QApplication::font();
    bold.setBold(true);
    // Example: a caption 200 pixels wide in bold needs 200 * 11 / 10 + 130 = 350 pixels.
    return QFontMetrics(bold).horizontalAdvance(caption) * 11 / 10 + 130;
}

bool InputBox(QWidget* parent, const QString& caption, const QString& prompt, QString& text) {
    QInputDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("InputBox"));
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(text);
    dialog.setOkButtonText(QRu("ОК"));
    dialog.setCancelButtonText(QRu("Отмена"));
    // Wide enough for the caption and for the text (a description is a sentence), within the screen.
    const QFontMetrics fm(dialog.font());
    // Example: prompt 300 and text 500 pixels give max(caption, 360, 580, 420) = 580. The minimum
    // of 420 holds for empty strings.
    const int wanted = std::max(
        {CaptionRoom(caption), fm.horizontalAdvance(prompt) + 60, fm.horizontalAdvance(text) + 80, 420});
    const int screen = ScreenRect().width();
    // Capped at nine tenths of the screen width (1728 on a 1920-wide screen); the height stays at
    // the dialog's own hint.
    dialog.resize(std::min(wanted, screen * 9 / 10), dialog.sizeHint().height());
    // On cancel, `text` keeps the caller's value.
    if (dialog.exec() != QDialog::Accepted) return false;
    text = dialog.textValue();
    return true;
}

namespace {

QRect ToQRect(const TLayoutRect& r) {
    return {r.Left, r.Top, r.Width, r.Height};
}

} // namespace

TMessageForm::TMessageForm(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int countdown,
                           TMsgDlgBtn defaultButton, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      roles_(ChooseButtonRoles(buttons, defaultButton)) {
    setLayoutDirection(QApplication::layoutDirection());
    setFont(QApplication::font("QMessageBox"));
    setWindowTitle(Qs(DialogTypeCaption(type, FromQs(ApplicationTitle()))));
    // A countdown exists only when the button roles name a countdown button; otherwise countdown_
    // stays default-constructed.
    if (roles_.Countdown) countdown_ = TMessageCountdown(countdown, *roles_.Countdown);

    const QFontMetrics fm(font());
    const QRect screen = ScreenRect();
    const QString message = Qs(text);

    TMessageMeasures m;
    m.LettersWidth = fm.horizontalAdvance(QLatin1String(kAverageCharLetters));
    m.LineHeight = fm.height();
    const QRect textRect =
        fm.boundingRect(QRect(0, 0, MessageWrapWidth(screen.width()), 0), kMessageTextFlags, message);
    m.TextWidth = textRect.width();
    m.TextHeight = textRect.height();
    m.HasIcon = DialogTypeHasIcon(type);
    m.CaptionWidth = CaptionRoom(windowTitle());
    m.RightToLeft = layoutDirection() == Qt::RightToLeft;
    for (TMsgDlgBtn kind : buttons.Kinds()) {
        QString caption = Qs(ButtonKindCaption(kind));
        // The countdown button's caption grows by " = N"; the buttons are made wide enough for it.
        if (countdown_.Running() && kind == *roles_.Countdown)
            caption += QStringLiteral(" = %1").arg(std::max(countdown - 1, 0));
        m.CaptionWidths[std::size_t(kind)] = SingleLineWidth(fm, caption);
    }
    // The model turns the measures into a client size and the rectangles of the icon, the message
    // and each button.
    const TMessageLayout layout = LayoutMessageForm(buttons, m);

    setFixedSize(layout.ClientWidth, layout.ClientHeight);
    const TLayoutPoint pos =
        MessageFormPosition(screen.width(), screen.height(), layout.ClientWidth, layout.ClientHeight);
    // The model's position is relative to the screen, so adding the screen's origin keeps it
    // correct on a monitor offset from (0, 0).
    move(screen.left() + pos.X, screen.top() + pos.Y);

    if (m.HasIcon) {
        auto* image = new QLabel(this);
        image->setObjectName(QStringLiteral("Image"));
        image->setAlignment(Qt::AlignCenter);
        image->setPixmap(style()->standardIcon(TypeIcon(type), nullptr, this).pixmap(kMessageIconSize));
        image->setGeometry(ToQRect(layout.Icon));
    }
    auto* label = new TMessageLabel(this);
    label->setObjectName(QStringLiteral("Message"));
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setText(message);
    label->setGeometry(ToQRect(layout.Message));

    for (const auto& [kind, rect] : layout.Buttons) {
        auto* button = new QPushButton(Qs(ButtonKindCaption(kind)), this);
        button->setObjectName(QString::fromLatin1(ButtonKindName(kind)));
        // The kind's integer value is kept as a dynamic property, so a button found among the
        // children can be mapped back to its kind.
        button->setProperty("Tag", int(kind));
        button->setGeometry(ToQRect(rect));
        if (roles_.Default == kind) {
            button->setDefault(true);
            // The default button also takes the focus, so Enter and Space act on it from the
            // start.
            button->setFocus();
        }
        connect(button, &QPushButton::clicked, this, [this, kind = kind] { ButtonClicked(kind); });
        // Indexed by kind; kinds with no button stay nullptr from the value-initialised array,
        // which Button relies on.
        buttons_[std::size_t(kind)] = button;
    }

    // Created in every dialog but started only by showEvent, and only while a countdown is
    // running.
    timer_ = new QTimer(this);
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, &TMessageForm::CountdownTick);
}

TMessageForm::~TMessageForm() = default;

QPushButton* TMessageForm::CountdownButton() const {
    return roles_.Countdown ? Button(*roles_.Countdown) : nullptr;
}

void TMessageForm::CountdownTick() {
    const TMessageCountdown::TStep step = countdown_.Tick();
    // The tick that ends the countdown also stops the timer, so no further ticks arrive after a
    // close that keeps the dialog open.
    if (!countdown_.Running()) timer_->stop();
    if (step.Close) {
        // A button without a result (Help) keeps the dialog open, as its click does.
        if (step.ModalResult != mrNone) done(step.ModalResult);
        return;
    }
    // An empty caption means the step changes nothing on screen.
    if (!step.Caption.empty())
        if (QPushButton* button = CountdownButton()) button->setText(Qs(step.Caption));
}

QString TMessageForm::CopyText() const {
    std::string messageText;
    const std::string* message = nullptr;
    // Finds the label by the object name the constructor gave it; without it MessageCopyText
    // receives a null message.
    if (auto* label = findChild<QLabel*>(QStringLiteral("Message"), Qt::FindDirectChildrenOnly)) {
        messageText = FromQs(label->text());
        message = &messageText;
    }
    std::vector<std::string> captions;
    // children() keeps creation order, so the captions come in the order layout.Buttons created
    // them; the icon label and the timer are not buttons and are skipped.
    for (QObject* child : children())
        if (auto* button = qobject_cast<QPushButton*>(child)) captions.push_back(FromQs(button->text()));
    return Qs(MessageCopyText(FromQs(windowTitle()), message, captions));
}

void TMessageForm::keyPressEvent(QKeyEvent* event) {
    if (IsCopyKey(event)) {
        QGuiApplication::clipboard()->setText(CopyText());
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Esc presses the cancel button; without one it does nothing.
        if (roles_.Cancel)
            if (QPushButton* button = Button(*roles_.Cancel)) button->click();
        // Accepted even with no cancel button; otherwise QDialog's own Esc handling would call
        // reject() and close with mrCancel.
        event->accept();
        return;
    }
    // Every other key, including Enter for the default button, gets QDialog's handling.
    QDialog::keyPressEvent(event);
}

void TMessageForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The countdown runs from the moment the user can see it.
    if (countdown_.Running() && !timer_->isActive()) timer_->start();
}

void TMessageForm::reject() {
    // Closing through the title bar or any reject() path yields mrCancel rather than QDialog's
    // Rejected value.
    done(mrCancel);
}

void TMessageForm::ButtonClicked(TMsgDlgBtn kind) {
    // Help runs the hook with this dialog's context; since Help maps to mrNone, the dialog then
    // stays open.
    if (kind == TMsgDlgBtn::Help && HelpHook()) HelpHook()(helpContext_);
    if (const int result = ButtonKindResult(kind); result != mrNone) done(result);
}

void SetHelpHook(THelpHook hook) {
    HelpHook() = std::move(hook);
}

QString ApplicationTitle() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w) && !w->windowTitle().isEmpty()) return w->windowTitle();
    return Qs(TextByKey("dzcalc135"));
}

std::unique_ptr<TMessageForm> CreateMessageForm(const std::string& text, TMsgDlgType type,
                                                TMsgDlgButtons buttons, int countdown,
                                                TMsgDlgBtn defaultButton) {
    return std::make_unique<TMessageForm>(text, type, buttons, countdown, defaultButton);
}

void ShowMessageBox(const std::string& text) {
    MessageDialog(text, TMsgDlgType::Custom, {TMsgDlgBtn::OK});
}

int MessageDialog(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int countdown,
                  TMsgDlgBtn defaultButton, int helpContext) {
    return MessageDialogAt(text, type, buttons, countdown, defaultButton, -1, -1, helpContext);
}

int MessageDialogAt(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int countdown,
                    TMsgDlgBtn defaultButton, int x, int y, int helpContext) {
    std::unique_ptr<TMessageForm> owned = CreateMessageForm(text, type, buttons, countdown, defaultButton);
    // The QPointer becomes null if the form is deleted during exec, for example together with a
    // parent window that closes.
    QPointer<TMessageForm> form = owned.get();
    form->SetHelpContext(helpContext);
    // Owned by the active window, so the window system keeps it above that window.
    if (QWidget* active = QApplication::activeWindow()) {
        const QPoint pos = form->pos();
        // The position is saved and restored around setParent, so the centred placement from the
        // constructor survives reparenting; passing the current flags keeps it a dialog window.
        form->setParent(active, form->windowFlags());
        form->move(pos);
    }
    // Each coordinate is overridden on its own: x = 100, y = -1 moves the form to x 100 and keeps
    // its centred y.
    if (x >= 0 || y >= 0) form->move(x >= 0 ? x : form->x(), y >= 0 ? y : form->y());
    const int result = form->exec();
    // While the form lives, the unique_ptr deletes it, which also removes it from its parent. If
    // the parent already deleted it, the pointer is released so it is not deleted twice.
    if (form)
        owned.reset();
    else
        (void)owned.release(); // its owner window went away with it
    return result;
}

void ShowException(const std::exception& error) {
    MessageDialog(ExceptionText(error), TMsgDlgType::Error, {TMsgDlgBtn::OK});
}

void ShowMessageBoxLater(const std::string& text, QObject* context) {
    // With a context, the queued call is dropped if the context is destroyed first; either way the
    // box opens only once the event loop processes the zero-delay timer.
    if (context)
        QTimer::singleShot(0, context, [text] { ShowMessageBox(text); });
    else
        QTimer::singleShot(0, [text] { ShowMessageBox(text); });
}

void ShowErrorLater(const std::string& text) {
    // `text` is captured by copy, so the lambda owns the string after the caller returns.
    QTimer::singleShot(0, [text] { MessageDialog(text, TMsgDlgType::Error, {TMsgDlgBtn::OK}); });
}

} // namespace zc
