#include "app/frmZeltaCalc.h"

#include "app/CalcOptionsForm.h"
#include "app/GlobalHotKey.h"
#include "app/PageViews.h"
#include "calc/CalcMemo.h"
#include "calc/CalcSession.h"
#include "calc/CalculatorPage.h"
#include "common/BackgroundWriter.h"
#include "common/Errors.h"
#include "common/Files.h"
#include "common/Log.h"
#include "common/MultiLang.h"
#include "common/Text1251.h"
#include "pages/PageTables.h"
#include "widgets/HelpWindow.h"
#include "widgets/QtText.h"
#include "widgets/ZeltaDialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace zc {
namespace {

// Tabs that shorten long captions to fit, never below the first sixteen characters or so: a short
// caption ("Оценка МГР") stays whole beside long ones.
class TElidingTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;

protected:
    QSize minimumTabSizeHint(int index) const override {
        const QSize whole = tabSizeHint(index);
        const QSize least = QTabBar::minimumTabSizeHint(index);
        const int wanted = least.width() + fontMetrics().horizontalAdvance(QStringLiteral("Оценка МГРабв"));
        return {std::max(least.width(), std::min(whole.width(), wanted)), least.height()};
    }
};

class TInnerTabs : public QTabWidget {
public:
    explicit TInnerTabs(QWidget* parent) : QTabWidget(parent) { setTabBar(new TElidingTabBar(this)); }
};

// The program's build date in the system's short date form.
QString BuildDate() {
    const QDate date =
        QLocale(QLocale::C).toDate(QString::fromLatin1(__DATE__).simplified(), QStringLiteral("MMM d yyyy"));
    return QLocale::system().toString(date, QLocale::ShortFormat);
}

} // namespace

TZeltaCalcForm::TZeltaCalcForm(std::string optionsPath, const std::vector<std::string>& args, QWidget* parent)
    : QMainWindow(parent), optionsPath_(std::move(optionsPath)) {
    setObjectName(QStringLiteral("ZeltaCalcForm"));
    // The session file lives beside the options.
    sessionPath_ = optionsPath_.substr(0, optionsPath_.rfind('/') + 1) + "z_calc.ses";
    tablesPath_ = optionsPath_.substr(0, optionsPath_.rfind('/') + 1) + "z_calc.tab";
    model_.ReadArguments(args);
    model_.HotShifts = TMainWindowModel::kDefaultHotShifts;
    model_.HotKey = TMainWindowModel::kDefaultHotKey;
    TPageContext context;
    context.Options = &options_;
    // A data file that cannot be read is told once the window is up: never a reason not to start.
    context.ReportError = [](const std::string& text) { ShowErrorLater(text); };
    pageSet_ = std::make_unique<TPageSet>(context);
    BuildPages();
    SetMode(1);
    // The user's functions, from the library beside the options.
    if (model_.Mode != 0) calculator_->LoadLibrary();
    // Designed at 848 x 613 client pixels, centred on the screen.
    const QWidget* corner = pages_->cornerWidget(Qt::TopRightCorner);
    const int width =
        std::max(848, pages_->tabBar()->sizeHint().width() + (corner ? corner->sizeHint().width() : 0) + 12);
    resize(width, 613);
    setMinimumSize(width, 613);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    if (model_.TrayStart && !QSystemTrayIcon::isSystemTrayAvailable()) {
        // Closing only minimises: without a notification area the window itself offers the way out.
        auto* corner = pages_->cornerWidget(Qt::TopRightCorner);
        auto* box = new QWidget(pages_);
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(2);
        auto* exit = new QToolButton(box);
        exit->setObjectName(QStringLiteral("btnExit"));
        exit->setText(QRu("Выход"));
        exit->setToolTip(QRu("Выход (Ctrl+Q)"));
        exit->setAutoRaise(true);
        connect(exit, &QToolButton::clicked, this, &TZeltaCalcForm::Quit);
        row->addWidget(exit);
        corner->setParent(box);
        row->addWidget(corner);
        pages_->setCornerWidget(box, Qt::TopRightCorner);
    }
    if (model_.TrayStart) {
        tray_ = new QSystemTrayIcon(QApplication::style()->standardIcon(QStyle::SP_ComputerIcon), this);
        tray_->setToolTip(Qs(model_.Title()));
        auto* menu = new QMenu(this);
        menu->addAction(QRu("Открыть"), this, &TZeltaCalcForm::RestoreFromTray);
        menu->addAction(QRu("Настройка..."), this, &TZeltaCalcForm::EditHotKey);
        menu->addAction(QRu("Закрыть"), this, &TZeltaCalcForm::Quit);
        tray_->setContextMenu(menu);
        connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
                RestoreFromTray();
        });
    }
}

TZeltaCalcForm::~TZeltaCalcForm() {
    if (hotKey_) hotKey_->Unregister();
    // The pages' widgets go before the models they show.
    if (calculator_) disconnect(calculator_, nullptr, this, nullptr);
    calculator_ = nullptr;
    delete pages_;
    pages_ = nullptr;
}

void TZeltaCalcForm::RestoreSession() {
    if (calculator_->Model().KeepSession) {
        const TCalcSessionLoad load = LoadCalcSession(sessionPath_);
        if (load.Session) calculator_->RestoreSession(*load.Session);
        // Told once the window is up: never a reason not to start.
        if (!load.Problem.empty()) ShowMessageBoxLater(load.Problem, this);
        // A damaged file that could not be put aside is not written over.
        if (load.Stuck) return;
    }
    sessionWriter_ = std::make_unique<TBackgroundWriter>(sessionPath_);
    sessionTimer_ = new QTimer(this);
    sessionTimer_->setSingleShot(true);
    // Saved at most this long after a change, however fast the typing goes on.
    sessionTimer_->setInterval(500);
    connect(sessionTimer_, &QTimer::timeout, this, &TZeltaCalcForm::WriteSessionSoon);
    UpdateTitle();
}

void TZeltaCalcForm::CalculatorChanged() {
    UpdateTitle();
    if (sessionTimer_ && !sessionTimer_->isActive()) sessionTimer_->start();
}

void TZeltaCalcForm::WriteSessionSoon() {
    if (!sessionWriter_ || !calculator_->Model().KeepSession) return;
    sessionWriter_->Post(calculator_->SessionBytes());
    // The write's outcome is looked at once it has had time to finish.
    QTimer::singleShot(1000, this, &TZeltaCalcForm::CheckSessionWrites);
}

void TZeltaCalcForm::CheckSessionWrites() {
    // A failure is told once; the page goes on trying with every change.
    if (!sessionWriter_ || reportedSessionFailures_ > 0 || sessionWriter_->Failures() == 0) return;
    reportedSessionFailures_ = sessionWriter_->Failures();
    ShowMessageBox(Ru("Не удаётся сохранить документ калькулятора между запусками:\n") +
                   sessionWriter_->LastError());
}

bool TZeltaCalcForm::SaveSession(QString* error) {
    if (!sessionWriter_) return true;
    if (sessionTimer_) sessionTimer_->stop();
    if (!calculator_->Model().KeepSession) {
        sessionWriter_->Flush();
        // Switched off: the next start begins with an empty page.
        if (std::remove(sessionPath_.c_str()) != 0 && errno != ENOENT) {
            if (error)
                *error =
                    Qs(Ru("не удаётся удалить ") + Utf8To1251(sessionPath_) + ": " + SystemErrorText(errno));
            return false;
        }
        return true;
    }
    sessionWriter_->Post(calculator_->SessionBytes());
    const std::string failure = sessionWriter_->Flush();
    if (failure.empty()) return true;
    if (error) *error = Qs(failure);
    return false;
}

void TZeltaCalcForm::UpdateTitle() {
    const QString title = Qs(model_.Title());
    const QString file = calculator_ ? calculator_->TitleFileName() : QString();
    setWindowTitle(file.isEmpty() ? title : file + QStringLiteral(" \u2014 ") + title);
    setWindowModified(calculator_ && !file.isEmpty() && calculator_->Modified());
}

void TZeltaCalcForm::RegisterHotKey() {
    if (!hotKey_) {
        hotKey_ = new TGlobalHotKey(this);
        connect(hotKey_, &TGlobalHotKey::Activated, this, &TZeltaCalcForm::RestoreFromTray);
    }
    hotKey_->Register(model_.HotKey, model_.HotShifts);
}

bool TZeltaCalcForm::HotKeyRegistered() const {
    return hotKey_ && hotKey_->Registered();
}

void TZeltaCalcForm::EditHotKey() {
    if (hotKey_) hotKey_->Unregister();
    TGlobalHotKey probe;
    TCalcOptionsForm dialog(model_.HotKey, model_.HotShifts, probe.Available(), this);
    dialog.exec();
    int vk = 0, shifts = 0;
    if (dialog.Key(vk, shifts)) {
        model_.HotKey = vk;
        model_.HotShifts = shifts;
    }
    RegisterHotKey();
}

void TZeltaCalcForm::BuildPages() {
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("PageControl"));
    for (const TTabInfo& tab : TabList()) {
        const std::vector<const TPageInfo*> pages = PagesOfTab(tab.Name);
        QWidget* page = nullptr;
        if (tab.Name == "tsAuthors") {
            page = BuildAboutPage();
        } else if (!tab.Nested() && !pages.empty()) {
            page = NewSlot(*pages.front(), pages_);
        } else {
            page = new QWidget(pages_);
            if (!pages.empty()) {
                auto* outer = new QVBoxLayout(page);
                outer->setContentsMargins(4, 4, 4, 4);
                auto* inner = new TInnerTabs(page);
                inner->setObjectName(QString::fromUtf8(tab.Inner.data(), static_cast<int>(tab.Inner.size())));
                outer->addWidget(inner);
                // Long captions (five tabs of the corrosion page) are shortened to fit rather than
                // scrolled out of sight; the whole caption is the tab's tip.
                inner->setElideMode(Qt::ElideRight);
                inner->setUsesScrollButtons(false);
                for (const TPageInfo* info : pages) {
                    const QString caption =
                        QString::fromUtf8(info->Caption.data(), static_cast<int>(info->Caption.size()));
                    const int index = inner->addTab(NewSlot(*info, inner), caption);
                    inner->setTabToolTip(index, caption);
                }
                connect(inner, &QTabWidget::currentChanged, this, [this, inner] {
                    if (pages_ && inner->isVisible()) PageShown(inner->currentWidget());
                });
            }
        }
        page->setObjectName(QString::fromUtf8(tab.Name.data(), static_cast<int>(tab.Name.size())));
        pages_->addTab(page, QString::fromUtf8(tab.Caption.data(), static_cast<int>(tab.Caption.size())));
    }
    // The calculator is the page at start: built at once, everything else when first shown.
    calculatorSlot_ = pages_->findChild<QWidget*>(QStringLiteral("taCalc"));
    calculator_ = qobject_cast<TCalculatorPage*>(BuildView(calculatorSlot_));
    if (!calculator_) throw EZeltaError("the window has no calculator page");
    connect(calculator_, &TCalculatorPage::StateChanged, this, &TZeltaCalcForm::CalculatorChanged);
    // Messages of the models before any page is shown (a steel table that cannot be read) come once the
    // window is up, and so do those of pages whose widgets are not built yet.
    for (const TPageInfo& info : PageList()) {
        TPageModel* model = pageSet_->Model(info.Name);
        if (!model) continue;
        for (const std::string& text : model->TakeMessages()) ShowMessageBoxLater(text, this);
        model->AddObserver([this, model](TPageEvent event, const std::string&) {
            if (event == TPageEvent::Message)
                for (const std::string& text : model->TakeMessages()) ShowMessageBoxLater(text, this);
        });
    }
    setCentralWidget(pages_);
    pages_->setCurrentIndex(0);
    connect(pages_, &QTabWidget::currentChanged, this, [this](int) {
        // Compact mode belongs to the calculator: another page gets the whole window.
        if (previousPage_ == calculatorSlot_ && pages_->currentWidget() != calculatorSlot_)
            calculator_->PageLeft();
        previousPage_ = pages_->currentWidget();
        if (pages_->currentWidget() == calculatorSlot_) calculator_->PageEntered();
        if (QWidget* slot = CurrentSlot()) PageShown(slot);
    });
    previousPage_ = pages_->currentWidget();
    // Typing right after the start goes into the formula editor.
    calculator_->Memo()->setFocus();
    // Every tool's tab stays in sight: the window is never narrower than the row of tabs.
    pages_->tabBar()->setUsesScrollButtons(false);
    // Help: the "?" at the right end of the tabs and F1, for the control that has the focus.
    auto* help = new QToolButton(pages_);
    help->setObjectName(QStringLiteral("btnHelp"));
    help->setText(QStringLiteral("?"));
    help->setToolTip(QRu("Справка (F1)"));
    help->setAutoRaise(true);
    QFont bold = help->font();
    bold.setBold(true);
    help->setFont(bold);
    help->setStyleSheet(QStringLiteral("color: #0000c0"));
    help->setFocusPolicy(Qt::NoFocus);
    pages_->setCornerWidget(help, Qt::TopRightCorner);
    connect(help, &QToolButton::clicked, this, [this] { ShowContextHelp(FocusedOrPage()); });
    // Ctrl+Q ends the program, also when it lives in the notification area.
    auto* quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this);
    connect(quit, &QShortcut::activated, this, &TZeltaCalcForm::Quit);
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, [this] { ShowContextHelp(FocusedOrPage()); });
}

QWidget* TZeltaCalcForm::NewSlot(const TPageInfo& page, QWidget* parent) {
    auto* slot = new QWidget(parent);
    slot->setObjectName(QString::fromUtf8(page.Name.data(), static_cast<int>(page.Name.size())));
    auto* layout = new QVBoxLayout(slot);
    layout->setContentsMargins(0, 0, 0, 0);
    if (page.HelpTopic) SetHelpContext(slot, page.HelpTopic);
    slots_[slot] = &page;
    return slot;
}

QWidget* TZeltaCalcForm::CurrentSlot() const {
    QWidget* page = pages_->currentWidget();
    if (slots_.count(page)) return page;
    // A page of several tabs: the one it shows.
    auto* inner = page ? page->findChild<QTabWidget*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (inner && slots_.count(inner->currentWidget())) return inner->currentWidget();
    return nullptr;
}

QWidget* TZeltaCalcForm::BuildView(QWidget* slot) {
    auto it = slots_.find(slot);
    if (it == slots_.end()) return nullptr;
    if (QLayoutItem* item = slot->layout()->itemAt(0)) return item->widget();
    const TPageInfo& page = *it->second;
    const TPageViewFactory factory = FindPageView(page.Name);
    if (!factory) throw EZeltaError("the window has no widgets for the page " + std::string(page.Name));
    TPageViewContext context;
    context.Model = pageSet_->Model(page.Name);
    context.Options = &options_;
    context.Mode = model_.Mode;
    context.Parent = slot;
    QWidget* view = factory(context);
    slot->layout()->addWidget(view);
    // Shown and laid out at once: the page is shown in this very event, at its slot's size.
    view->show();
    slot->layout()->activate();
    return view;
}

void TZeltaCalcForm::PageShown(QWidget* slot) {
    auto it = slots_.find(slot);
    if (it == slots_.end()) return;
    const bool fresh = !PageView(it->second->Name);
    QWidget* view = BuildView(slot);
    // The tab switch moved the focus into the slot before the page was in it: it goes on to the page's
    // first control, as it does on every later visit.
    if (fresh && QApplication::focusWidget() == slot) {
        for (QWidget* w = slot->nextInFocusChain(); w && w != slot; w = w->nextInFocusChain()) {
            if (view->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
                w->isVisibleTo(slot)) {
                w->setFocus(Qt::TabFocusReason);
                break;
            }
        }
    }
    if (TPageModel* model = pageSet_->Model(it->second->Name))
        model->UserAction([model] { model->PageActivated(); });
}

QWidget* TZeltaCalcForm::ShowPage(std::string_view name) {
    for (const auto& [slot, page] : slots_) {
        if (page->Name != name) continue;
        QWidget* view = BuildView(slot);
        // A page of a tab of several: its own tab first, so no other page is built on the way.
        auto* inner =
            qobject_cast<QTabWidget*>(slot->parentWidget() ? slot->parentWidget()->parentWidget() : nullptr);
        if (inner && inner != pages_) {
            inner->setCurrentWidget(slot);
            pages_->setCurrentWidget(inner->parentWidget());
        } else {
            pages_->setCurrentWidget(slot);
        }
        return view;
    }
    return nullptr;
}

QWidget* TZeltaCalcForm::PageView(std::string_view name) const {
    for (const auto& [slot, page] : slots_)
        if (page->Name == name)
            if (QLayoutItem* item = slot->layout()->itemAt(0)) return item->widget();
    return nullptr;
}

QWidget* TZeltaCalcForm::BuildAboutPage() {
    aboutPage_ = new QWidget(pages_);
    auto* layout = new QVBoxLayout(aboutPage_);
    layout->setContentsMargins(24, 24, 24, 24);
    auto* name = new QLabel(QRu("<b style='font-size:16pt'>Зельта-калк</b>"), aboutPage_);
    auto* text = new QLabel(
        QRu("Инженерный калькулятор для специалистов, эксплуатирующих нефтепромысловые и газовые "
            "трубопроводы: "
            "многострочный калькулятор формул с переменными и функциями пользователя, переводы единиц, "
            "молекулярные массы и периодическая таблица, аппроксимация, расчёты коррозии, химии вод и "
            "трубопроводов по отраслевым методикам."),
        aboutPage_);
    text->setWordWrap(true);
    auto* version = new QLabel(Qs(VersionText()), aboutPage_);
    version->setObjectName(QStringLiteral("lbVersion"));
    auto* build = new QLabel(Qs(BuildText(FromQs(BuildDate()))), aboutPage_);
    build->setObjectName(QStringLiteral("lbBuild"));
    layout->addWidget(name);
    layout->addWidget(text);
    layout->addSpacing(12);
    layout->addWidget(version);
    layout->addWidget(build);
    layout->addStretch(1);
    return aboutPage_;
}

void TZeltaCalcForm::SetMode(int mode) {
    model_.SetMode(mode);
    UpdateTitle();
    if (tray_) tray_->setToolTip(Qs(model_.Title()));
    const int about = pages_->indexOf(aboutPage_);
    if (about >= 0) pages_->setTabVisible(about, model_.AboutVisible());
}

void TZeltaCalcForm::ApplyShownState() {
    if (calculator_->IsCompact() && pages_->currentWidget() == calculatorSlot_) calculator_->Collapse();
}

bool TZeltaCalcForm::LoadOptions() {
    const bool exists = options_.LoadFromFile(optionsPath_);
    // A damaged or unreadable file is told once the window is up: never a reason not to start.
    if (!options_.LoadProblem().empty()) ShowMessageBoxLater(options_.LoadProblem(), this);
    LoadTables();
    if (!exists) return false;
    // Each key that applies is applied; one that does not (absent, not a number) is skipped.
    calculator_->ApplyOptions(options_);
    model_.ApplyOptions(options_);
    pageSet_->ApplyOptions(options_);
    ApplyPlace();
    return true;
}

void TZeltaCalcForm::LoadTables() {
    const std::optional<std::string> text = ReadWholeFile(tablesPath_, kMaxTablesBytes);
    if (!text) {
        // Absent is the first run; present but unreadable (too big, no access) is not written over.
        tablesStuck_ = FileExists(tablesPath_);
        if (tablesStuck_)
            ShowMessageBoxLater(Ru("Не удается прочитать таблицы страниц: ") + Utf8To1251(tablesPath_) +
                                    Ru("\nфайл не будет перезаписан."),
                                this);
        return;
    }
    const std::string problems = ApplyKeptTables(*pageSet_, *text);
    if (problems.empty()) return;
    // The damaged file is put aside before the next save writes the tables anew.
    const std::string aside = tablesPath_ + ".damaged";
    tablesStuck_ = std::rename(tablesPath_.c_str(), aside.c_str()) != 0;
    ShowMessageBoxLater(Ru("Таблицы страниц восстановлены не полностью:\n") + problems +
                            (tablesStuck_
                                 ? Ru("Файл ") + Utf8To1251(tablesPath_) + Ru(" не будет перезаписан.")
                                 : Ru("Прежний файл сохранен как ") + Utf8To1251(aside) + "."),
                        this);
}

QSize TZeltaCalcForm::FrameExtra() const {
    // What the window system puts around the window; before it framed it, a title bar's height.
    const QSize extra = frameGeometry().size() - geometry().size();
    return extra.height() > 0 ? extra : QSize(0, kTitleBarEstimate);
}

void TZeltaCalcForm::RemoveTemporaries() {
    // This copy holds the settings folder: no other saves there, so whatever a save left is stale.
    for (const std::string& path :
         {optionsPath_, sessionPath_, tablesPath_, calculator_->Model().Library.Path()})
        RemoveStaleTemporaries(path, 0);
}

void TZeltaCalcForm::ApplyPlace() {
    if (model_.Place.Width <= 0) return;
    std::vector<TWindowRect> screens;
    // The primary screen first: a window that fits on none opens there.
    QList<QScreen*> all = QGuiApplication::screens();
    if (QScreen* primary = QGuiApplication::primaryScreen()) {
        all.removeAll(primary);
        all.prepend(primary);
    }
    for (QScreen* screen : all) {
        const QRect a = screen->availableGeometry();
        screens.push_back({a.left(), a.top(), a.width(), a.height()});
    }
    // The options keep the frame's corner and the window's own size.
    const QSize extra = FrameExtra();
    TWindowRect frame = model_.Place;
    frame.Width += extra.width();
    frame.Height += extra.height();
    const TWindowRect r = FitOnScreens(frame, screens);
    resize(std::max(r.Width - extra.width(), minimumWidth()),
           std::max(r.Height - extra.height(), minimumHeight()));
    move(r.Left, r.Top);
    normalPlace_ = QRect(pos(), size());
    if (model_.Maximized) setWindowState(windowState() | Qt::WindowMaximized);
}

void TZeltaCalcForm::NotePlace() {
    // Only the normal frame is kept: maximised, minimised or hidden it is what the window returns to.
    if (!isVisible() || (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
        return;
    normalPlace_ = QRect(pos(), size());
}

void TZeltaCalcForm::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    NotePlace();
}

void TZeltaCalcForm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    NotePlace();
}

void TZeltaCalcForm::RecordPlace() {
    NotePlace();
    if (!normalPlace_.isValid()) return;
    int height = normalPlace_.height();
    // Collapsed to the result line, the window is kept at its full height.
    if (calculator_->IsCompact() && calculator_->Model().UnCompH > 0) height = calculator_->Model().UnCompH;
    model_.Place = {normalPlace_.x(), normalPlace_.y(), normalPlace_.width(), height};
    model_.Maximized = windowState() & Qt::WindowMaximized;
}

bool TZeltaCalcForm::SaveOptions(QString* error) {
    RecordPlace();
    pageSet_->SaveOptions(options_);
    model_.SaveOptions(options_);
    calculator_->SaveOptions(options_);
    try {
        options_.SaveToFile(optionsPath_);
        if (!tablesStuck_) WriteFileAtomically(tablesPath_, KeptTablesText(*pageSet_));
        return true;
    } catch (const EZeltaError& e) {
        if (error) *error = Qs(e.what());
        return false;
    }
}

QDialog* TZeltaCalcForm::CreateWelcomeDialog() {
    auto* dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("WelcomeForm"));
    dialog->setWindowTitle(Qs(TextByKey("dzcalc132")));
    auto* layout = new QVBoxLayout(dialog);
    auto* text = new QLabel(
        QRu("<p><b>Зельта-калк 2.0</b> — инженерный калькулятор нефтяника и газовика.</p>"
            "<p>На вкладке «Калькулятор» пишите формулы строками: <code>d := 530 - 2*8</code>, результат "
            "появится за знаком «=», единицы и пояснения — после «/» и «//». Остальные вкладки — переводы "
            "единиц, химия, аппроксимация, коррозия, химия вод и расчёты трубопроводов.</p>"
            "<p>Настройки и введённые значения сохраняются при выходе и восстанавливаются при следующем "
            "запуске.</p>"),
        dialog);
    text->setWordWrap(true);
    text->setTextFormat(Qt::RichText);
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, dialog);
    connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    layout->addWidget(buttons);
    dialog->resize(480, 260);
    return dialog;
}

QWidget* TZeltaCalcForm::FocusedOrPage() const {
    // The focused control, or the current page when the focus is elsewhere (on the tabs, say).
    QWidget* focused = QApplication::focusWidget();
    if (focused && isAncestorOf(focused) && pages_->currentWidget()->isAncestorOf(focused)) return focused;
    // A page of several tabs answers for the tab it shows.
    if (QWidget* slot = CurrentSlot()) return slot;
    return pages_->currentWidget();
}

void TZeltaCalcForm::Quit() {
    model_.ReallyClose = true;
    close();
}

bool TZeltaCalcForm::InTray() const {
    return tray_ && tray_->isVisible();
}

void TZeltaCalcForm::MinimiseToTray() {
    // Without a notification area the window could not be found again: it is only minimised.
    if (!tray_ || !QSystemTrayIcon::isSystemTrayAvailable()) {
        if (!isMinimized()) showMinimized();
        return;
    }
    tray_->show();
    hide();
}

void TZeltaCalcForm::RestoreFromTray() {
    if (tray_) tray_->hide();
    showNormal();
    raise();
    activateWindow();
}

void TZeltaCalcForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        if (model_.EscMinimises())
            MinimiseToTray();
        else
            close();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void TZeltaCalcForm::closeEvent(QCloseEvent* event) {
    if (!model_.CloseAllowed()) {
        event->ignore();
        MinimiseToTray();
        return;
    }
    QMainWindow::closeEvent(event);
}

void TZeltaCalcForm::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Minimising while living in the notification area hides the window there.
    if (event->type() == QEvent::WindowStateChange && model_.TrayStart && isMinimized())
        QTimer::singleShot(0, this, &TZeltaCalcForm::MinimiseToTray);
}

} // namespace zc
