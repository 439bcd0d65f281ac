#pragma once
// A key combination that calls the program up from anywhere on the desktop. Where the desktop offers
// no global keys (Wayland, no display), Available() is false and registering does nothing.
#include <QAbstractNativeEventFilter>
#include <QKeySequence>
#include <QObject>

namespace zc {

// The platform's key codes as the options keep them: a virtual-key code and modifier bits
// (1 Alt, 2 Control, 4 Shift).
QKeySequence KeySequenceOf(int virtualKey, int shifts);
// false when the sequence has no key a virtual-key code can name.
bool VirtualKeyOf(const QKeySequence& sequence, int& virtualKey, int& shifts);

class TGlobalHotKey : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit TGlobalHotKey(QObject* parent = nullptr);
    ~TGlobalHotKey() override;

    bool Available() const;
    bool Register(int virtualKey, int shifts); // one registration at a time
    void Unregister();
    bool Registered() const { return keycode_ != 0; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    void Activated();

private:
    unsigned keycode_ = 0;
    unsigned modifiers_ = 0;
};

} // namespace zc
