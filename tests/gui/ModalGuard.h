#pragma once
// A guard for GUI tests: a modal window the test did not expect would wait for a user who never comes.
// The guard polls while any event loop runs (a modal window's own loop included), closes such a window
// so the test goes on, and fails the test function in which it opened.
//
//   TModalGuard guard_;                                   // a member of the test class
//   void cleanup() { ZC_VERIFY_NO_UNEXPECTED_MODAL(guard_); }
//   { auto allow = guard_.Allow(); MessageDialog(...); }  // a dialog the test opens on purpose
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>

namespace zc::test {

class TModalGuard {
public:
    explicit TModalGuard(int pollMs = 20) {
        timer_.setInterval(pollMs);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }
    TModalGuard(const TModalGuard&) = delete;
    TModalGuard& operator=(const TModalGuard&) = delete;

    // While the returned object lives, modal windows are the test's own business.
    class TAllow {
    public:
        explicit TAllow(int& count) : count_(&count) { ++*count_; }
        TAllow(TAllow&& other) noexcept : count_(other.count_) { other.count_ = nullptr; }
        TAllow(const TAllow&) = delete;
        TAllow& operator=(const TAllow&) = delete;
        TAllow& operator=(TAllow&&) = delete;
        ~TAllow() {
            if (count_) --*count_;
        }

    private:
        int* count_;
    };
    [[nodiscard]] TAllow Allow() { return TAllow(allowed_); }

    // The titles of the unexpected modal windows seen since the last call, which forgets them.
    QStringList TakeUnexpected() {
        QStringList seen;
        seen.swap(unexpected_);
        return seen;
    }

    // Fails the running test function when an unexpected modal window opened; returns false then.
    bool Verify(const char* file, int line) {
        Poll();
        const QStringList seen = TakeUnexpected();
        if (seen.isEmpty()) return true;
        const QString message = QStringLiteral("Unexpected modal window: ") + seen.join(QStringLiteral(", "));
        QTest::qFail(message.toUtf8().constData(), file, line);
        return false;
    }

private:
    void Poll() {
        if (allowed_ > 0) return;
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        if (modal != lastSeen_) {
            lastSeen_ = modal;
            unexpected_ << QStringLiteral("\"%1\" (%2)")
                               .arg(modal->windowTitle(),
                                    QString::fromLatin1(modal->metaObject()->className()));
        }
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    }

    QTimer timer_;
    QPointer<QWidget> lastSeen_; // one report for a window that will not close
    int allowed_ = 0;
    QStringList unexpected_;
};

// Answers every modal dialog that opens while it lives (its OK or default button) and keeps the texts
// of their labels, for a test that expects messages. Pair it with the guard's Allow().
class TDialogAnswerer {
public:
    TDialogAnswerer() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                for (QLabel* l : dialog->findChildren<QLabel*>()) Told += l->text();
                dialog->accept();
            }
        });
        timer_.start(10);
    }
    QString Told; // the labels' texts of every dialog answered, run together

private:
    QTimer timer_;
};

} // namespace zc::test

// For cleanup(): fails the test function in which an unexpected modal window opened.
#define ZC_VERIFY_NO_UNEXPECTED_MODAL(guard)                                                                 \
    do {                                                                                                     \
        if (!(guard).Verify(__FILE__, __LINE__)) return;                                                     \
    } while (false)
