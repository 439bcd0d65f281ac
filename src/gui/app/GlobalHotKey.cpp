/*
 * Converts keys between the options' virtual-key codes with modifier bits and Qt key sequences. It
 * also grabs one combination on the X11 root window, so that presses of it reach this native event
 * filter from any window. Register grabs the key under each lock-mask variant and records keycode_
 * and modifiers_, and Unregister releases the same grabs and clears both. The filter is installed
 * only when an X11 display exists, and the destructor ungrabs before removing it.
 */
#include "app/GlobalHotKey.h"

#include <QGuiApplication>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

namespace zc {
namespace {

Display* X11Display() {
    if (auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        return x11->display();
    return nullptr;
}

// Lock keys must not stop the combination from working: grab it with each of them too.
constexpr unsigned kLockMasks[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};

// Letters map to lowercase keysyms ('C' gives XK_c), digits map to XK_0 onwards, and 112 to 123
// map to F1 to F12; 0 marks any other key and makes Register fail.
unsigned KeysymOf(int vk) {
    if (vk >= 'A' && vk <= 'Z') return XK_a + static_cast<unsigned>(vk - 'A');
    if (vk >= '0' && vk <= '9') return XK_0 + static_cast<unsigned>(vk - '0');
    if (vk >= 112 && vk <= 123) return XK_F1 + static_cast<unsigned>(vk - 112);
    return 0;
}

} // namespace

// Example: vk 114 with shifts 3 gives Ctrl+Alt+F3; a code outside letters, digits and 112 to 123
// gives an empty sequence.
QKeySequence KeySequenceOf(int vk, int shifts) {
    int key = 0;
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        key = vk;
    else if (vk >= 112 && vk <= 123)
        key = Qt::Key_F1 + (vk - 112);
    if (key == 0) return {};
    Qt::KeyboardModifiers mods;
    if (shifts & 1) mods |= Qt::AltModifier;
    if (shifts & 2) mods |= Qt::ControlModifier;
    if (shifts & 4) mods |= Qt::ShiftModifier;
    return QKeySequence(QKeyCombination(mods, static_cast<Qt::Key>(key)));
}

// Only the first combination of the sequence counts, and on false vk and shifts are left as they
// were; modifiers other than Alt, Control and Shift are dropped.
bool VirtualKeyOf(const QKeySequence& sequence, int& vk, int& shifts) {
    if (sequence.isEmpty()) return false;
    const QKeyCombination combination = sequence[0];
    const int key = combination.key();
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
        vk = key;
    else if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        vk = 112 + (key - Qt::Key_F1);
    else
        return false;
    const auto mods = combination.keyboardModifiers();
    shifts = (mods & Qt::AltModifier ? 1 : 0) | (mods & Qt::ControlModifier ? 2 : 0) |
             (mods & Qt::ShiftModifier ? 4 : 0);
    return true;
}

TGlobalHotKey::TGlobalHotKey(QObject* parent) : QObject(parent) {
    if (Available()) qApp->installNativeEventFilter(this);
}

TGlobalHotKey::~TGlobalHotKey() {
    Unregister();
    if (qApp) qApp->removeNativeEventFilter(this);
}

bool TGlobalHotKey::Available() const {
    return X11Display() != nullptr;
}

bool TGlobalHotKey::Register(int vk, int shifts) {
    // A second call keeps the first key and still reports success, so a new key needs Unregister
    // first.
    if (Registered()) return true;
    Display* display = X11Display();
    const unsigned keysym = KeysymOf(vk);
    if (!display || keysym == 0) return false;
    const unsigned keycode = XKeysymToKeycode(display, keysym);
    if (keycode == 0) return false;
    const unsigned mods =
        (shifts & 1 ? Mod1Mask : 0) | (shifts & 2 ? ControlMask : 0) | (shifts & 4 ? ShiftMask : 0);
    const Window root = DefaultRootWindow(display);
    for (unsigned lock : kLockMasks)
        XGrabKey(display, static_cast<int>(keycode), mods | lock, root, True, GrabModeAsync, GrabModeAsync);
    XSync(display, False);
    keycode_ = keycode;
    modifiers_ = mods;
    return true;
}

void TGlobalHotKey::Unregister() {
    if (!Registered()) return;
    if (Display* display = X11Display()) {
        const Window root = DefaultRootWindow(display);
        for (unsigned lock : kLockMasks)
            XUngrabKey(display, static_cast<int>(keycode_), modifiers_ | lock, root);
        XSync(display, False);
    }
    keycode_ = 0;
    modifiers_ = 0;
}

bool TGlobalHotKey::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (!Registered() || eventType != "xcb_generic_event_t") return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    // The high bit marks events delivered through SendEvent; masking it off lets those count as
    // key presses too.
    if ((event->response_type & ~0x80) != XCB_KEY_PRESS) return false;
    auto* key = static_cast<xcb_key_press_event_t*>(message);
    // Only this combination: other modifiers or another key do not call the window.
    const unsigned state = key->state & (ShiftMask | ControlMask | Mod1Mask);
    // The lock bits were masked off above, so a press made with a lock key on still matches, as
    // the four grabs intend.
    if (key->detail != keycode_ || state != modifiers_) return false;
    emit Activated();
    return true;
}

} // namespace zc
