// zeltacalc: the desktop program.
#include "app/BuiltInDictionary.h"
#include "app/SessionEnd.h"
#include "app/SingleInstance.h"
#include "app/ZeltaCalcOptions.h"
#include "app/frmZeltaCalc.h"
#include "chem/PeriodicTablePage.h"
#include "common/Log.h"
#include "common/Numbers.h"
#include "math/PolynomPage.h"
#include "units/UnitsPage.h"
#include "widgets/HelpWindow.h"
#include "widgets/MultiLangQt.h"
#include "widgets/QtText.h"
#include "widgets/ZeltaDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFont>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QSessionManager>
#include <QTabWidget>
#include <QTimer>
#include <QTranslator>

#include <clocale>
#include <cstdio>

namespace {

// Saves a picture of every page, and of the welcome window when it is due, into `dir`.
void TakeScreenshots(zc::TZeltaCalcForm& form, QDialog* welcome, const QString& dir) {
    QDir().mkpath(dir);
    // Nobody answers a message here (a damaged settings file, say): it goes to standard error and
    // its window is closed, so the pictures are taken all the same.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [welcome] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == welcome) return;
        QString text;
        for (QLabel* l : modal->findChildren<QLabel*>()) text += l->text() + QLatin1Char(' ');
        std::fprintf(stderr, "zeltacalc: %s\n", text.trimmed().toUtf8().constData());
        if (auto* d = qobject_cast<QDialog*>(modal))
            d->reject();
        else
            modal->close();
    });
    closer.start(20);
    if (welcome) {
        welcome->show();
        QApplication::processEvents();
        welcome->grab().save(dir + QStringLiteral("/00-welcome.png"));
        welcome->close();
    }
    QTabWidget* pages = form.Pages();
    for (int i = 0; i < pages->count(); ++i) {
        if (!pages->isTabVisible(i)) continue;
        pages->setCurrentIndex(i);
        // Twice: a page built as it is first shown lays itself out in the events of the first pass.
        QApplication::processEvents();
        QApplication::processEvents();
        const QString name = QStringLiteral("%1-%2.png")
                                 .arg(i + 1, 2, 10, QLatin1Char('0'))
                                 .arg(pages->widget(i)->objectName());
        form.grab().save(dir + QLatin1Char('/') + name);
        // A page of several tabs: each of them too.
        for (QTabWidget* inner : pages->widget(i)->findChildren<QTabWidget*>()) {
            if (inner->count() < 2) continue;
            for (int k = 0; k < inner->count(); ++k) {
                inner->setCurrentIndex(k);
                QApplication::processEvents();
                QApplication::processEvents();
                form.grab().save(dir +
                                 QStringLiteral("/%1-%2-%3.png")
                                     .arg(i + 1, 2, 10, QLatin1Char('0'))
                                     .arg(pages->widget(i)->objectName(), inner->widget(k)->objectName()));
            }
            inner->setCurrentIndex(0);
        }
    }
    // Every magnitude of the unit page, and the whole periodic table in both of its layouts.
    if (auto* units = form.findChild<zc::TUnitsPage*>()) {
        form.ShowPage("TabSheet4");
        for (int k = 0; k < units->Model().Catalogue().Count(); ++k) {
            units->Model().SelectTreeItem(units->Model().TreeItemOf(k));
            QApplication::processEvents();
            form.grab().save(dir + QStringLiteral("/units-%1.png").arg(k, 2, 10, QLatin1Char('0')));
        }
    }
    if (auto* table = form.findChild<zc::TPeriodicTableView*>()) {
        for (int width : {800, 1024}) {
            table->SetScreenWidth(width);
            table->grab().save(dir + QStringLiteral("/mendel-%1.png").arg(width));
        }
        table->SetScreenWidth(0);
    }
    // The approximation page's chart after a fit of a small table.
    if (QWidget* math = form.ShowPage("tsPolinom")) {
        auto& model = form.PageModels().Get<zc::TPolynomPage>("tsPolinom");
        model.UserAction([&model] { model.LoadTableBytes("0.5;3.1\n1;1.9\n2;1.45\n4;1.2\n8;1.12\n"); });
        model.Click(zc::polynom::kFit);
        model.Enter(zc::polynom::kLimit, "12");
        QApplication::processEvents();
        if (auto* tabs = math->findChild<QTabWidget*>(QStringLiteral("PageControl1"))) {
            tabs->setCurrentIndex(1);
            QApplication::processEvents();
            QApplication::processEvents();
            form.grab().save(dir + QStringLiteral("/math-chart.png"));
            tabs->setCurrentIndex(0);
        }
    }
    pages->setCurrentIndex(0);
    // The help window at the first page's topic.
    zc::ShowHelp(5059);
    QApplication::processEvents();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("HelpWindow") && w->isVisible()) {
            w->grab().save(dir + QStringLiteral("/help-5059.png"));
            w->close();
        }
}

// Saves the calculator's document and the options at the end of the run; `quiet`: report failures on
// standard error only (no window can be shown, or none is wanted).
void SaveAll(zc::TZeltaCalcForm& form, bool quiet) {
    QString error;
    auto report = [&](const char* what) {
        std::fprintf(stderr, "zeltacalc: %s\n", error.toStdString().c_str());
        if (!quiet)
            zc::MessageDialog(zc::Ru(what) + zc::FromQs(error), zc::TMsgDlgType::Error, {zc::TMsgDlgBtn::OK});
    };
    if (!form.SaveSession(&error))
        report("Не удалось сохранить документ калькулятора; прежний файл сеанса не изменён.\n");
    if (!form.SaveOptions(&error))
        report("Не удалось сохранить настройки; прежний файл настроек не изменён.\n");
}

} // namespace

// Exceptions that reach an event handler are shown in the program's error box; the program goes on.
class TApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            zc::ShowException(e);
            return false;
        }
    }
};

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    // The interface is laid out for Arial's metrics; Liberation Sans has the same.
    QFont font(QStringLiteral("Liberation Sans"), 9);
    QApplication::setFont(font);
    // Number texts follow the user's locale; the C library's own conversions are never used.
    std::setlocale(LC_NUMERIC, "C");
    zc::SetDecimalSeparator(QLocale::system().decimalPoint().at(0) == QLatin1Char(',') ? ',' : '.');

    // The interface is Russian: Qt's own dialogs (files, input boxes) speak it too.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    zc::Log().Write("Dictionary: before loading");
    zc::LoadBuiltInDictionary();
    zc::Log().Write("Dictionary: after loading");
    zc::InstallFormTranslation();
    zc::SetHelpHook([](int context) { zc::ShowHelp(context); });

    std::vector<std::string> args;
    QString screenshotDir;
    bool startupProbe = false;
    const QStringList list = app.arguments();
    for (int i = 1; i < list.size(); ++i) {
        if (list[i] == QStringLiteral("--screenshot") && i + 1 < list.size()) {
            screenshotDir = list[++i];
            continue;
        }
        if (list[i] == QStringLiteral("--startup-probe")) {
            // For timing the start: quit as soon as the window is up, without saving anything.
            startupProbe = true;
            continue;
        }
        args.push_back(zc::FromQs(list[i]));
    }

    // The screenshot and start-up probe runs save nothing a user typed: they may run beside the program.
    const bool looking = startupProbe || !screenshotDir.isEmpty();
    const std::string optionsPath = zc::DefaultOptionsPath();
    // One copy per settings folder: a second start calls the first one up and ends.
    zc::TSingleInstance instance;
    const std::string settingsFolder = optionsPath.substr(0, optionsPath.rfind('/'));
    if (!looking && !instance.Claim(settingsFolder)) {
        if (zc::TSingleInstance::SendToRunning(settingsFolder, list.mid(1))) return 0;
        std::fputs(zc::Cp1251ToUtf8(
                       zc::Ru("zeltacalc: запущенная копия программы не отвечает; запускается ещё одна.\n"))
                       .c_str(),
                   stderr);
    }

    zc::TZeltaCalcForm form(optionsPath, args);
    QObject::connect(&instance, &zc::TSingleInstance::Called, &form, [&form] { form.CallUp(); });
    if (!looking && instance.Holds()) form.RemoveTemporaries();
    const bool firstStart = !form.LoadOptions();
    // The screenshot and start-up probe runs leave the user's document alone.
    if (!looking) form.RestoreSession();
    if (form.Model().Mode != 0 && form.Model().TrayStart) form.RegisterHotKey();
    if (form.Model().TrayStart)
        form.showMinimized();
    else
        form.show();
    form.ApplyShownState();

    if (startupProbe) {
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
        return app.exec();
    }

    if (screenshotDir.isEmpty()) {
        // However the session ends, what the pages hold is saved: signals and the session manager quit the
        // loop as a close does; a lost display ends the process from inside it, and is saved at its exit.
        // Ended by a signal: closed for good, also when the program lives in the notification area.
        zc::QuitOnTerminationSignals([&form] {
            form.Quit();
            QCoreApplication::quit();
        });
        // The session manager asks for what must survive the session; it ends the program itself, or the
        // logout is cancelled and the work goes on (Qt's rule: no quitting here).
        QObject::connect(&app, &QGuiApplication::commitDataRequest, &form, [&form](QSessionManager&) {
            form.Model().ReallyClose = true;
            SaveAll(form, true);
        });
        zc::SaveAtExit([&form] { SaveAll(form, true); });
    }

    int status = 0;
    if (!screenshotDir.isEmpty()) {
        QDialog* welcome = firstStart ? form.CreateWelcomeDialog() : nullptr;
        TakeScreenshots(form, welcome, screenshotDir);
    } else {
        if (firstStart) {
            QDialog* welcome = form.CreateWelcomeDialog();
            welcome->setAttribute(Qt::WA_DeleteOnClose);
            QTimer::singleShot(0, welcome, [welcome] { welcome->open(); });
        }
        status = app.exec();
    }

    zc::DisarmSaveAtExit();
    // A screenshot run saves nothing: it may run beside the program, whose files are the user's.
    if (screenshotDir.isEmpty()) SaveAll(form, false);
    return status;
}
