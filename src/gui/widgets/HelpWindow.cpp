/*
 * Keeps help contexts as widget properties and shows HTML help pages in a single QTextBrowser that
 * is made on demand and deleted when closed.
 */
#include "widgets/HelpWindow.h"

#include "common/Files.h"
#include "widgets/QtText.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVariant>
#include <QWidget>

namespace zc {
namespace {

const char kProperty[] = "helpContext";

// The QPointer turns null once the window deletes itself on close, so ShowHelp then builds a new
// one.
QPointer<QTextBrowser>& Window() {
    static QPointer<QTextBrowser> window;
    return window;
}

} // namespace

void SetHelpContext(QWidget* widget, int context) {
    widget->setProperty(kProperty, context);
}

int HelpContextOf(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        // A missing property converts to 0, so the search goes on to the parent.
        const int context = w->property(kProperty).toInt();
        if (context != 0) return context;
    }
    return 0;
}

QString HelpFolder() {
    return QString::fromStdString(FindDataFile("help"));
}

void ShowHelp(int context) {
    QPointer<QTextBrowser>& window = Window();
    if (!window) {
        window = new QTextBrowser();
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setObjectName(QStringLiteral("HelpWindow"));
        window->setWindowTitle(QRu("Зельта-калк — справка"));
        window->setOpenExternalLinks(true);
        window->resize(720, 560);
        // Esc closes the help, as it closes the program's dialogs.
        auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), window);
        QObject::connect(esc, &QShortcut::activated, window, &QWidget::close);
    }
    const QDir dir(HelpFolder());
    // Relative links and images in the pages resolve against the help folder.
    window->setSearchPaths({dir.absolutePath()});
    QString page = QStringLiteral("%1.html").arg(context);
    // E.g. context 12 opens "12.html" when that file exists, else "index.html".
    if (context == 0 || !dir.exists(page)) page = QStringLiteral("index.html");
    window->setSource(QUrl::fromLocalFile(dir.absoluteFilePath(page)));
    window->show();
    // Raised and activated so that a window already open comes to the front.
    window->raise();
    window->activateWindow();
}

void ShowContextHelp(const QWidget* focused) {
    const int context = HelpContextOf(focused);
    if (context != 0) ShowHelp(context);
}

} // namespace zc
