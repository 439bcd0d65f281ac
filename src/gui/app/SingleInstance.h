#pragma once
// One running copy per settings folder: two copies saving the same library and options would erase
// each other's work. The first copy claims the folder (an abstract local socket named after it);
// a later start hands its command line to that copy, which shows its window, and ends.
#include <QObject>
#include <QStringList>

#include <string>

class QSocketNotifier;

namespace zc {

class TSingleInstance : public QObject {
    Q_OBJECT
public:
    explicit TSingleInstance(QObject* parent = nullptr);
    ~TSingleInstance() override;

    // Claims `settingsFolder` for this copy; false when another copy holds it. True also when no
    // claim could be made at all (no local sockets): then Holds() is false.
    bool Claim(const std::string& settingsFolder);
    // This copy holds the folder: no other copy saves there.
    bool Holds() const { return holds_; }
    // Hands `arguments` to the copy that holds `settingsFolder`; false when none answers.
    static bool SendToRunning(const std::string& settingsFolder, const QStringList& arguments);

signals:
    // A later start handed over its command line.
    void Called(const QStringList& arguments);

private:
    void Accept();

    int listener_ = -1;
    bool holds_ = false;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace zc
