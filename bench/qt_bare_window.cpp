// The yardstick for the program's start: a bare Qt Widgets window with nine tabs, shown, then quit.
#include <QApplication>
#include <QMainWindow>
#include <QTabWidget>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    auto* tabs = new QTabWidget(&window);
    for (int i = 0; i < 9; ++i) tabs->addTab(new QWidget(tabs), QStringLiteral("Page %1").arg(i + 1));
    window.setCentralWidget(tabs);
    window.resize(848, 613);
    window.show();
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
