#pragma once
// The main window: the page control with the program's tools, the title, the about page, life in the
// notification area, and the options kept between runs.
#include "app/MainWindowModel.h"
#include "app/PageModel.h"
#include "app/ZeltaCalcOptions.h"
#include "pages/PageRegistry.h"

#include <QMainWindow>
#include <QRect>
#include <QString>

#include <map>
#include <memory>

class QTabWidget;
class QSystemTrayIcon;
class QLabel;

namespace zc {

class TCalculatorPage;

class TZeltaCalcForm : public QMainWindow {
    Q_OBJECT
public:
    // `optionsPath`: the options file; `args`: the program's arguments after its name.
    TZeltaCalcForm(std::string optionsPath, const std::vector<std::string>& args, QWidget* parent = nullptr);
    ~TZeltaCalcForm() override;

    // Reads the options file; false on the first start (no file), when the welcome window is due.
    bool LoadOptions();
    // Writes the options file safely; false (with the reason) when it could not be written.
    bool SaveOptions(QString* error = nullptr);
    // The calculator's document of the last run, when the page keeps it; a damaged session file is set
    // aside and reported. From then on every change of the page is saved a moment later.
    void RestoreSession();
    // Removes what killed saves of the options, the library and the session left behind (for the copy
    // that holds the settings folder).
    void RemoveTemporaries();
    // Writes the session now (at exit); false (with the reason) when it could not be written.
    bool SaveSession(QString* error = nullptr);
    std::string SessionPath() const { return sessionPath_; }
    std::string TablesPath() const { return tablesPath_; }
    // The welcome window of the first start (not shown).
    QDialog* CreateWelcomeDialog();

    TMainWindowModel& Model() { return model_; }
    TZeltaCalcOptions& Options() { return options_; }
    QTabWidget* Pages() const { return pages_; }
    TCalculatorPage* Calculator() const { return calculator_; }
    // The models of the pages, made at start whether or not their widgets were built.
    TPageSet& PageModels() { return *pageSet_; }
    // Makes the page of the page list current (its tab, and its own tab inside a page of several),
    // building its widgets on first use; returns them, or nullptr when no page has that name.
    QWidget* ShowPage(std::string_view name);
    // The page's widgets when they were built, else nullptr.
    QWidget* PageView(std::string_view name) const;
    // What the options asked for once the window is shown: compact mode on the calculator page.
    void ApplyShownState();
    bool InTray() const;
    // The title bar's height assumed before the window system has framed the window.
    static constexpr int kTitleBarEstimate = 30;
    // "Выход" and Ctrl+Q: really closes, also in the notification area.
    void Quit();
    // Another start of the program asked for this window: shown and brought forward, as the
    // notification-area icon does.
    void CallUp() { RestoreFromTray(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The kept tables of the pages, from their file beside the options.
    void LoadTables();
    void BuildPages();
    // The place of a page in its tab, where its widgets go when it is first shown.
    QWidget* NewSlot(const TPageInfo& page, QWidget* parent);
    // The slot of the page shown now (the current tab's, or its current inner tab's); nullptr when the
    // current tab holds no page.
    QWidget* CurrentSlot() const;
    // Builds the slot's page on first use and tells its model it is the active page.
    void PageShown(QWidget* slot);
    QWidget* BuildView(QWidget* slot);
    QWidget* FocusedOrPage() const;
    QWidget* BuildAboutPage();
    void SetMode(int mode);
    void MinimiseToTray();
    void UpdateTitle();
    void ApplyPlace();
    void RecordPlace();
    void NotePlace();
    QSize FrameExtra() const;
    void CalculatorChanged();
    void WriteSessionSoon();
    void CheckSessionWrites();
    void RestoreFromTray();

    TMainWindowModel model_;
    TZeltaCalcOptions options_;
    std::string optionsPath_;
    std::string sessionPath_;
    std::string tablesPath_;   // the tables typed into the pages, beside the options
    bool tablesStuck_ = false; // an unreadable tables file that is not to be written over
    static constexpr std::size_t kMaxTablesBytes = std::size_t{256} << 20;
    QRect normalPlace_; // the frame's corner and the window's size while last neither maximised nor hidden
    std::unique_ptr<class TBackgroundWriter> sessionWriter_; // set once the session was restored
    class QTimer* sessionTimer_ = nullptr;
    int reportedSessionFailures_ = 0;
    QTabWidget* pages_ = nullptr;
    QWidget* aboutPage_ = nullptr;
    QSystemTrayIcon* tray_ = nullptr;
    std::unique_ptr<TPageSet> pageSet_;
    std::map<QWidget*, const TPageInfo*> slots_; // the page of each slot
    TCalculatorPage* calculator_ = nullptr;
    QWidget* calculatorSlot_ = nullptr;
    QWidget* previousPage_ = nullptr;
    class TGlobalHotKey* hotKey_ = nullptr;

public:
    // The tray menu's "Настройка...": the hot-key dialog, with the key given up while it is open.
    void EditHotKey();
    void RegisterHotKey();
    bool HotKeyRegistered() const;
};

} // namespace zc
