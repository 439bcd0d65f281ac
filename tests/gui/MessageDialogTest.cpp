// The message dialog: types and icons, buttons and their results, default and cancel keys, sizing from the
// text, the countdown, Ctrl+C, the help button, the position, and the error box for exceptions.
#include "ModalGuard.h"
#include "app/BuiltInDictionary.h"
#include "common/Errors.h"
#include "widgets/QtText.h"
#include "widgets/ZeltaDialogs.h"

#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace zc;
using B = TMsgDlgBtn;

// Registers the dialog type, the button kind and the button set with Qt's metatype system, so that
// addColumn and QFETCH can carry them in the data-driven rows below.
Q_DECLARE_METATYPE(zc::TMsgDlgType)
Q_DECLARE_METATYPE(zc::TMsgDlgBtn)
Q_DECLARE_METATYPE(zc::TMsgDlgButtons)

namespace {

// These are the same flags a top-left aligned, word-wrapping label uses. sizedToTheText measures
// the text with them, so the expected size follows the label's own wrapping and tab expansion.
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextExpandTabs;

// Looks up the label that holds the message text by its object name. Callers dereference the
// result directly, so each form under test is expected to have one.
QLabel* MessageLabel(const TMessageForm& form) {
    return form.findChild<QLabel*>(QStringLiteral("Message"));
}

// Key events go to the focused child when there is one, so default-button and shortcut handling
// behave as they do for real typing. The form itself takes them while no child has focus.
QWidget* KeyTarget(TMessageForm& form) {
    return form.focusWidget() ? form.focusWidget() : &form;
}

// Repeats one long sentence forty times, which gives far more text than half a screen can hold on
// one line, so the dialog has to wrap it onto several lines.
std::string Long() {
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += Ru("Длинное сообщение о расчёте, которое не помещается в одну строку. ");
    return text;
}

} // namespace

// Tests the message form two ways: built standalone through CreateMessageForm, and run as a real
// modal through MessageDialog. The guard flags any modal window that a test did not announce.
class MessageDialogTest : public QObject {
    Q_OBJECT
private:
    // Collects modal windows that open outside an Allow scope. cleanup checks it after every test.
    test::TModalGuard guard_;

    // Runs `show`, which opens a modal dialog, and does `act` on the dialog once it is up.
    int WithDialog(const std::function<int()>& show, const std::function<void(TMessageForm&)>& act) {
        // The allowance lasts for the whole call, including the nested modal loop that show runs.
        auto allow = guard_.Allow();
        // A zero-delay timer fires only once an event loop runs. Here that loop is show's modal
        // loop, so act finds the dialog already open.
        QTimer::singleShot(0, [act] {
            auto* form = qobject_cast<TMessageForm*>(QApplication::activeModalWidget());
            // With no message form up there is nothing to act on, so the test fails at once
            // instead of touching a null pointer.
            if (!form) {
                QTest::qFail("no message dialog is open", __FILE__, __LINE__);
                return;
            }
            act(*form);
            if (form->isVisible()) { // a failed check above must not leave the test waiting
                QTest::qFail("the dialog is still open", __FILE__, __LINE__);
                form->done(mrNone);
            }
        });
        // Blocks in the dialog's modal loop and returns its result once act has closed it.
        return show();
    }

private slots:
    // The dictionary supplies the Russian captions and titles that the rows compare against.
    void initTestCase() { LoadBuiltInDictionary(); }
    void cleanup() {
        // Drops any help hook a test installed, so the next test starts with no help target.
        SetHelpHook({});
        ZC_VERIFY_NO_UNEXPECTED_MODAL(guard_);
    }

    // Each standard type has its own localized caption and an icon. Custom has no icon, and with
    // no main window open it takes the application's name as its caption.
    void typesCaptionsAndIcons_data() {
        QTest::addColumn<TMsgDlgType>("type");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("icon");
        QTest::newRow("warning") << TMsgDlgType::Warning << QRu("Предупреждение") << true;
        QTest::newRow("error") << TMsgDlgType::Error << QRu("Ошибка") << true;
        QTest::newRow("information") << TMsgDlgType::Information << QRu("Информация") << true;
        QTest::newRow("confirmation") << TMsgDlgType::Confirmation << QRu("Подтверждение") << true;
        QTest::newRow("custom") << TMsgDlgType::Custom << QRu("Зельта-калк") << false;
    }
    void typesCaptionsAndIcons() {
        QFETCH(TMsgDlgType, type);
        QFETCH(QString, caption);
        QFETCH(bool, icon);
        // A countdown of 0 with default None means no countdown and a default chosen by the
        // dialog.
        auto form = CreateMessageForm(Ru("Текст"), type, {B::OK}, 0, B::None);
        QCOMPARE(form->windowTitle(), caption);
        auto* image = form->findChild<QLabel*>(QStringLiteral("Image"));
        QCOMPARE(image != nullptr, icon);
        if (image) {
            QVERIFY(!image->pixmap().isNull());
            // The icon is a fixed 32 by 32 image and must sit clear of the text.
            QCOMPARE(image->size(), QSize(32, 32));
            QVERIFY(!image->geometry().intersects(MessageLabel(*form)->geometry()));
        }
        QCOMPARE(MessageLabel(*form)->text(), QRu("Текст"));
    }

    // Once a main window exists, a Custom dialog takes that window's title instead of the
    // application name.
    void customCaptionFollowsTheMainWindow() {
        QMainWindow main;
        main.setWindowTitle(QRu("Калькулятор"));
        auto form = CreateMessageForm("x", TMsgDlgType::Custom, {B::OK}, 0, B::None);
        QCOMPARE(form->windowTitle(), QRu("Калькулятор"));
    }

    // Each button kind has a fixed object name, a caption with its mnemonic, and a result. Help
    // and None carry result 0, meaning a click does not close the dialog.
    void buttonsCloseWithTheirResults_data() {
        QTest::addColumn<TMsgDlgBtn>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("result");
        const struct {
            B kind;
            const char* name;
            const char* caption;
            int result;
        } rows[] = {{B::Yes, "Yes", "&Да", 6},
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
                    {B::None, "None", "", 0}};
        // The Latin name serves both as the row name and as the object name looked up in the
        // dialog.
        for (const auto& r : rows)
            QTest::newRow(r.name) << r.kind << QString::fromLatin1(r.name) << QRu(r.caption) << r.result;
    }
    void buttonsCloseWithTheirResults() {
        QFETCH(TMsgDlgBtn, kind);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(int, result);
        const int got = WithDialog(
            [&] {
                return MessageDialog("?", TMsgDlgType::Confirmation, {kind, B::Cancel});
            },
            [&](TMessageForm& form) {
                auto* button = form.findChild<QPushButton*>(name);
                QVERIFY(button);
                QCOMPARE(button->text(), caption);
                // The Tag property holds the button kind's integer value.
                QCOMPARE(button->property("Tag").toInt(), int(kind));
                button->click();
                // A button with result 0 must leave the dialog open. The test then closes the
                // window, and the final check expects that close to yield mrCancel.
                if (result == 0) {
                    QVERIFY(form.isVisible()); // a button without a result keeps the dialog open
                    form.close();
                }
            });
        // Closing the window counts as Cancel.
        QCOMPARE(got, result == 0 ? mrCancel : result);
    }

    // escResult 0 means Esc leaves the dialog open. enterResult is what Enter on the default
    // button returns.
    void defaultAndCancelKeys_data() {
        QTest::addColumn<TMsgDlgButtons>("buttons");
        QTest::addColumn<TMsgDlgBtn>("defaultArg");
        QTest::addColumn<QString>("defaultName");
        QTest::addColumn<int>("escResult"); // 0: Esc does nothing
        QTest::addColumn<int>("enterResult");
        // With no default given, the dialog picks one. It chose Yes, OK, or Retry in the
        // Abort/Retry/Ignore set. Esc maps to No, to Cancel, to OK when OK stands alone, and to
        // nothing for Abort/Retry/Ignore.
        QTest::newRow("yes/no") << TMsgDlgButtons{B::Yes, B::No} << B::None << "Yes" << 7 << 6;
        QTest::newRow("ok/cancel") << TMsgDlgButtons{B::OK, B::Cancel} << B::None << "OK" << 2 << 1;
        QTest::newRow("ok") << TMsgDlgButtons{B::OK} << B::None << "OK" << 1 << 1;
        QTest::newRow("abort/retry/ignore")
            << TMsgDlgButtons{B::Abort, B::Retry, B::Ignore} << B::None << "Retry" << 0 << 4;
        // An explicit default overrides the automatic choice, while Esc still gives Cancel, result
        // 2.
        QTest::newRow("chosen no") << TMsgDlgButtons{B::Yes, B::No, B::Cancel} << B::No << "No" << 2 << 7;
    }
    void defaultAndCancelKeys() {
        QFETCH(TMsgDlgButtons, buttons);
        QFETCH(TMsgDlgBtn, defaultArg);
        QFETCH(QString, defaultName);
        QFETCH(int, escResult);
        QFETCH(int, enterResult);
        // Each key gets a fresh dialog, so Esc and Enter are both checked against the same row.
        for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
            // A negative countdown picks the default button without counting down.
            const int got = WithDialog(
                [&] { return MessageDialog("?", TMsgDlgType::Confirmation, buttons, -1, defaultArg); },
                [&](TMessageForm& form) {
                    auto* def = form.findChild<QPushButton*>(defaultName);
                    QVERIFY(def && def->isDefault());
                    QCOMPARE(form.focusWidget(), def);
                    // A negative limit names the default but must not start the timer.
                    QVERIFY(!form.CountdownTimer()->isActive());
                    QTest::keyClick(KeyTarget(form), key);
                    // When Esc is ignored, the dialog must still be open. Enter then closes it so
                    // the modal loop ends, and the result becomes enterResult.
                    if (key == Qt::Key_Escape && escResult == 0) {
                        QVERIFY(form.isVisible());
                        QTest::keyClick(KeyTarget(form), Qt::Key_Return);
                    }
                });
            // For example, the yes/no row expects 7 after Esc and 6 after Enter.
            QCOMPARE(got, key == Qt::Key_Escape && escResult != 0 ? escResult : enterResult);
        }
    }

    // The wraps column says whether the text must break onto several lines.
    void sizedToTheText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<TMsgDlgType>("type");
        QTest::addColumn<TMsgDlgButtons>("buttons");
        QTest::addColumn<bool>("wraps");
        QTest::newRow("short, icon") << Qs(Ru("Готово.")) << TMsgDlgType::Information << TMsgDlgButtons{B::OK}
                                     << false;
        QTest::newRow("short, three buttons") << Qs(Ru("Сохранить?")) << TMsgDlgType::Confirmation
                                              << TMsgDlgButtons{B::Yes, B::No, B::Cancel} << false;
        QTest::newRow("long, icon") << Qs(Long()) << TMsgDlgType::Warning << TMsgDlgButtons{B::Yes, B::No}
                                    << true;
        QTest::newRow("long, no icon") << Qs(Long()) << TMsgDlgType::Custom << TMsgDlgButtons{B::OK} << true;
        QTest::newRow("long captions") << Qs(Ru("Заменить?")) << TMsgDlgType::Confirmation
                                       << TMsgDlgButtons{B::Yes, B::NoToAll, B::YesToAll} << false;
        // Explicit newlines, a blank line and a tab check that the measurement honours line breaks
        // and tab expansion without any wrapping.
        QTest::newRow("lines and tabs")
            << Qs(Ru("Строка 1\nСтрока 2\tс табуляцией\n\nСтрока 4")) << TMsgDlgType::Error
            << TMsgDlgButtons{B::Abort, B::Retry, B::Ignore} << false;
    }
    void sizedToTheText() {
        QFETCH(QString, text);
        QFETCH(TMsgDlgType, type);
        QFETCH(TMsgDlgButtons, buttons);
        QFETCH(bool, wraps);
        // With countdown 0 and no default, the size depends only on the text, the type and the
        // buttons.
        auto form = CreateMessageForm(FromQs(text), type, buttons, 0, B::None);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        const QRect client = form->rect();
        const QFontMetrics fm(form->font());
        // The screen width sets the limits: the text may be at most half of it and, when it wraps,
        // must use more than a third.
        const int screenWidth = form->screen()->geometry().width();

        QLabel* label = MessageLabel(*form);
        const QRect textRect = label->geometry();
        // Every line fits: the text wrapped at the label's width needs no more than the label.
        const QRect needed = fm.boundingRect(QRect(0, 0, textRect.width(), 0), kTextFlags, text);
        QVERIFY2(needed.width() <= textRect.width() && needed.height() <= textRect.height(),
                 qPrintable(QStringLiteral("%1x%2 in %3x%4")
                                .arg(needed.width())
                                .arg(needed.height())
                                .arg(textRect.width())
                                .arg(textRect.height())));
        QVERIFY(textRect.width() <= screenWidth / 2);
        if (wraps) {
            // Long text must span at least three lines and stay wider than a third of the screen,
            // so it does not collapse into a narrow column.
            QVERIFY(textRect.height() >= 3 * fm.height());
            QVERIFY(textRect.width() > screenWidth / 3); // the room is used
        } else {
            // Unwrapped text must be exactly one layout tall: its height equals the height of the
            // text set in a 10000-pixel width, with no extra line.
            QCOMPARE(textRect.height(), fm.boundingRect(QRect(0, 0, 10000, 0), kTextFlags, text).height());
        }

        // content gathers the text and the icon into one block, against which the buttons and the
        // margins are checked.
        QRect content = textRect;
        if (auto* image = form->findChild<QLabel*>(QStringLiteral("Image"))) {
            QVERIFY(!image->geometry().intersects(textRect));
            content |= image->geometry();
        }
        const QList<QPushButton*> pushButtons = form->findChildren<QPushButton*>();
        // There must be one push button per requested kind, with no hidden extras.
        QCOMPARE(pushButtons.size(), qsizetype(buttons.Kinds().size()));
        QRect row;
        for (QPushButton* b : pushButtons) {
            QVERIFY(!b->geometry().intersects(content));
            // Every button shares one row and one size, so the widest caption sets the width of
            // all of them.
            QCOMPARE(b->y(), pushButtons[0]->y());
            QCOMPARE(b->size(), pushButtons[0]->size());
            const QRect captionRect =
                b->fontMetrics().boundingRect(QRect(), Qt::TextSingleLine | Qt::TextShowMnemonic, b->text());
            // Each caption needs kCaptionAllowance pixels beyond its own width to fit inside its
            // button.
            QVERIFY(captionRect.width() + kCaptionAllowance <= b->width());
            row |= b->geometry();
        }
        // Buttons in a row, centred, under the text.
        QVERIFY(qAbs(row.left() - (client.width() - 1 - row.right())) <= 1);
        // The button row must start strictly below the text and icon block.
        QVERIFY(row.top() > content.bottom());
        content |= row;
        QVERIFY(client.contains(content));
        // Never wider than needed: equal margins at both sides of the wider block, none left over but
        // what the caption needs to be read whole.
        QVERIFY(qAbs(content.left() - (client.width() - 1 - content.right())) <= 1);
        // The margins come from dialog units, computed from the font's average character width and
        // line height. The test recomputes them the same way.
        const TDialogUnits units =
            DialogUnitsFromFont(fm.horizontalAdvance(QLatin1String(kAverageCharLetters)), fm.height());
        // The dialog is at least as wide as its title needs. When the title forces extra width,
        // the side margins grow past HorzMargin, so the left margin is checked only when the
        // dialog is wider than CaptionRoom.
        QVERIFY(client.width() >= CaptionRoom(form->windowTitle()));
        if (client.width() > CaptionRoom(form->windowTitle())) QCOMPARE(content.left(), units.HorzMargin);
        QCOMPARE(content.top(), units.VertMargin);
        // QRect's bottom is inclusive, hence the minus 1 when measuring the bottom margin.
        QCOMPARE(client.height() - 1 - content.bottom(), units.VertMargin);
    }

    // A limit of N gives N captions, counting from N-1 down to 0, and the next tick ends the
    // countdown. A result of 0 means the dialog stays open afterwards.
    void countdownOnTheDefaultButton_data() {
        QTest::addColumn<TMsgDlgButtons>("buttons");
        QTest::addColumn<TMsgDlgBtn>("button");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<int>("result");
        QTest::newRow("OK 5") << TMsgDlgButtons{B::OK, B::Cancel} << B::OK << 5
                              << QStringList{"OK = 4", "OK = 3", "OK = 2", "OK = 1", "OK = 0"} << 1;
        QTest::newRow("No 2") << TMsgDlgButtons{B::Yes, B::No} << B::No << 2
                              << QStringList{QRu("&Нет = 1"), QRu("&Нет = 0")} << 7;
        // Once a button is named, even a limit of 0 starts the timer. The very first tick then
        // closes the dialog with Yes, result 6.
        QTest::newRow("limit 0") << TMsgDlgButtons{B::Yes, B::No} << B::Yes << 0 << QStringList{} << 6;
        QStringList ignore;
        // Twelve seconds give captions from 11 down to 0, so the test also checks that two-digit
        // counts fit.
        for (int left = 11; left >= 0; --left) ignore << QRu("&Пропустить = ") + QString::number(left);
        QTest::newRow("Ignore 12") << TMsgDlgButtons{B::Abort, B::Retry, B::Ignore} << B::Ignore << 12
                                   << ignore << 5;
        // Help's countdown runs out, but Help has no result, so the dialog stays visible with the
        // timer stopped.
        QTest::newRow("help stays") << TMsgDlgButtons{B::OK, B::Help} << B::Help << 1
                                    << QStringList{QRu("&Помощь = 0")} << 0;
    }
    void countdownOnTheDefaultButton() {
        QFETCH(TMsgDlgButtons, buttons);
        QFETCH(TMsgDlgBtn, button);
        QFETCH(int, limit);
        QFETCH(QStringList, captions);
        QFETCH(int, result);
        auto form = CreateMessageForm(Ru("Закрыть?"), TMsgDlgType::Confirmation, buttons, limit, button);
        QPushButton* counting = form->CountdownButton();
        QVERIFY(counting && counting == form->Button(button) && counting->isDefault());
        const QString plain = counting->text();
        // The timer starts on show, so the countdown counts only time the user can see the dialog.
        QVERIFY(!form->CountdownTimer()->isActive()); // not before the dialog is seen
        form->show();
        QVERIFY(form->CountdownTimer()->isActive());
        QCOMPARE(form->CountdownTimer()->interval(), 1000);
        QCOMPARE(counting->text(), plain);
        for (const QString& caption : captions) {
            // Ticks are driven by hand rather than by waiting on the 1000 ms interval, so the test
            // runs at once.
            form->CountdownTick();
            QCOMPARE(counting->text(), caption);
            const int captionWidth =
                counting->fontMetrics()
                    .boundingRect(QRect(), Qt::TextSingleLine | Qt::TextShowMnemonic, caption)
                    .width();
            QVERIFY(captionWidth + kCaptionAllowance <= counting->width()); // the longer caption still fits
            QVERIFY(form->isVisible());
        }
        // The tick after the caption reads 0 stops the timer and presses the button.
        form->CountdownTick();
        QVERIFY(!form->CountdownTimer()->isActive());
        QCOMPARE(form->isVisible(), result == 0);
        // For example, the OK 5 row expects result 1 after the sixth tick.
        if (result != 0) QCOMPARE(form->result(), result);
    }

    void countdownClosesTheRunningDialog() {
        const int got = WithDialog(
            [] {
                return MessageDialog(Ru("Продолжить?"), TMsgDlgType::Confirmation, {B::Yes, B::No}, 3, B::No);
            },
            [](TMessageForm& form) {
                QVERIFY(form.CountdownTimer()->isActive());
                // With a limit of 3, the ticks show 2, 1 and 0, and the fourth closes the dialog
                // with No.
                for (int i = 0; i < 4; ++i) form.CountdownTick();
            });
        QCOMPARE(got, mrNo);
    }

    // A countdown needs a named default button. With None, the limit of 5 is ignored: no timer, no
    // counting button, a tick does nothing and the caption is unchanged.
    void noCountdownWithAutomaticDefault() {
        auto form = CreateMessageForm("x", TMsgDlgType::Information, {B::OK}, 5, B::None);
        form->show();
        QVERIFY(!form->CountdownTimer()->isActive());
        QVERIFY(!form->CountdownButton());
        form->CountdownTick();
        QVERIFY(form->isVisible());
        QCOMPARE(form->Button(B::OK)->text(), QStringLiteral("OK"));
    }

    void ctrlCCopiesTheDialog_data() {
        QTest::addColumn<TMsgDlgType>("type");
        QTest::addColumn<TMsgDlgButtons>("buttons");
        // A ticks value of 0 means the dialog is built with no countdown at all.
        QTest::addColumn<int>("ticks"); // countdown 5 on the default button
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("expected");
        const QString message = QRu("Деление на ноль\nв строке 2");
        // The copy format lists the window title, then the message, then each button's caption in
        // brackets followed by a space, with CRLF line ends. Mnemonic ampersands are kept.
        QTest::newRow("error box") << TMsgDlgType::Error << TMsgDlgButtons{B::OK} << 0 << int(Qt::Key_C)
                                   << QRu("[Window Title]\r\nОшибка\r\n[Main Instruction]\r\n") + message +
                                          QStringLiteral("\r\n[OK] \r\n");
        QTest::newRow("russian layout")
            << TMsgDlgType::Confirmation << TMsgDlgButtons{B::Yes, B::No} << 0 << 0x0421
            << QRu("[Window Title]\r\nПодтверждение\r\n[Main Instruction]\r\n") + message +
                   QRu("\r\n[&Да] [&Нет] \r\n");
        // The copy shows the live countdown caption: after two ticks from 5, OK reads "OK = 3".
        QTest::newRow("counting down")
            << TMsgDlgType::Custom << TMsgDlgButtons{B::OK, B::Cancel, B::Help} << 2 << int(Qt::Key_C)
            << QRu("[Window Title]\r\nЗельта-калк\r\n[Main Instruction]\r\n") + message +
                   QRu("\r\n[OK = 3] [Отмена] [&Помощь] \r\n");
    }
    void ctrlCCopiesTheDialog() {
        QFETCH(TMsgDlgType, type);
        QFETCH(TMsgDlgButtons, buttons);
        QFETCH(int, ticks);
        QFETCH(int, key);
        QFETCH(QString, expected);
        auto form = CreateMessageForm(Ru("Деление на ноль\nв строке 2"), type, buttons, ticks ? 5 : 0,
                                      ticks ? B::OK : B::None);
        form->show();
        for (int i = 0; i < ticks; ++i) form->CountdownTick();
        // Clearing the clipboard first means leftover text cannot satisfy the check.
        QGuiApplication::clipboard()->clear();
        // Sent as the window system would: QTest's own key clicks know Latin keys only.
        QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
        QApplication::sendEvent(KeyTarget(*form), &press);
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);
        // CopyText returns the same text the key press put on the clipboard.
        QCOMPARE(form->CopyText(), expected);
        QVERIFY(form->isVisible()); // copying does not close it
    }

    void helpButtonOpensHelpAtTheContext() {
        std::vector<int> opened;
        // The hook records each context the dialog asks help for, instead of opening a window.
        SetHelpHook([&](int context) { opened.push_back(context); });
        const int got = WithDialog(
            [] {
                // 5059 is passed as the help context, and it must reach the hook unchanged.
                return MessageDialog("?", TMsgDlgType::Information, {B::OK, B::Help}, 0, B::None, 5059);
            },
            [](TMessageForm& form) {
                QCOMPARE(form.HelpContext(), 5059);
                form.Button(B::Help)->click();
                QVERIFY(form.isVisible());
                form.Button(B::OK)->click();
            });
        QCOMPARE(got, mrOk);
        QCOMPARE(opened, std::vector<int>{5059});

        SetHelpHook({}); // no help window yet: the button does nothing
        const int again = WithDialog(
            [] {
                // No help context is passed, and with the hook cleared a Help click must change
                // nothing.
                return MessageDialog("?", TMsgDlgType::Information, {B::OK, B::Help});
            },
            [](TMessageForm& form) {
                form.Button(B::Help)->click();
                QVERIFY(form.isVisible());
                form.Button(B::OK)->click();
            });
        QCOMPARE(again, mrOk);
    }

    // A negative coordinate centres the dialog on that axis. 0 is a real position, as the "y
    // given" row shows.
    void centredOrAtTheGivenPosition_data() {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::newRow("centred") << -1 << -1;
        QTest::newRow("x given") << 15 << -1;
        QTest::newRow("y given") << -3 << 0;
        QTest::newRow("both") << 40 << 30;
    }
    void centredOrAtTheGivenPosition() {
        QFETCH(int, x);
        QFETCH(int, y);
        QPoint pos;
        QSize size;
        QRect screen;
        WithDialog(
            [&] {
                return MessageDialogAt(Ru("Где я?"), TMsgDlgType::Information, {B::OK}, 0, B::None, x, y);
            },
            [&](TMessageForm& form) {
                pos = form.pos();
                size = form.size();
                screen = form.screen()->geometry();
                form.accept();
            });
        // The centre uses integer halves of the screen and dialog sizes, so the comparison is
        // exact to the pixel.
        const QPoint centred(screen.left() + screen.width() / 2 - size.width() / 2,
                             screen.top() + screen.height() / 2 - size.height() / 2);
        QCOMPARE(pos, QPoint(x >= 0 ? x : centred.x(), y >= 0 ? y : centred.y()));
    }

    // ShowMessageBox uses the application title, no icon and a single OK. RunGuarded shows an
    // exception as an error box and then returns normally, which the after flag proves.
    void messageBoxAndErrorBox() {
        WithDialog(
            [] {
                ShowMessageBox(Ru("Ничего не найдено"));
                return 0;
            },
            [](TMessageForm& form) {
                QCOMPARE(form.windowTitle(), ApplicationTitle());
                QVERIFY(!form.findChild<QLabel*>(QStringLiteral("Image")));
                QCOMPARE(form.findChildren<QPushButton*>().size(), qsizetype(1));
                QVERIFY(form.Button(B::OK));
                QCOMPARE(MessageLabel(form)->text(), QRu("Ничего не найдено"));
                form.Button(B::OK)->click();
            });

        bool after = false;
        WithDialog(
            [&] {
                // The exception's first argument is the text the error box must show.
                RunGuarded([] { throw EZeroDivide(Ru("Деление на ноль"), "1/0"); });
                after = true;
                return 0;
            },
            [](TMessageForm& form) {
                QCOMPARE(form.windowTitle(), QRu("Ошибка"));
                QVERIFY(form.findChild<QLabel*>(QStringLiteral("Image")));
                QCOMPARE(MessageLabel(form)->text(), QRu("Деление на ноль"));
                // Esc closes the error box, after which RunGuarded returns to the caller.
                QTest::keyClick(KeyTarget(form), Qt::Key_Escape);
            });
        QVERIFY(after);
    }

    void guardCatchesAStrayModalWindow() {
        QDialog stray;
        stray.setWindowTitle(QStringLiteral("stray"));
        stray.exec(); // nobody expects it: the guard closes it
        // The guard closes the unannounced dialog so that exec returns, and it reports the
        // dialog's title through TakeUnexpected.
        const QStringList seen = guard_.TakeUnexpected();
        QCOMPARE(seen.size(), 1);
        QVERIFY(seen[0].contains(QStringLiteral("stray")));
    }
};

// QTEST_MAIN creates the application object and runs each private slot, with every _data slot
// feeding rows to the test of the same name.
QTEST_MAIN(MessageDialogTest)
#include "MessageDialogTest.moc"
