#pragma once
// Every page of the program in one list. The main window builds its tabs from it, zcalc run finds its
// tools in it, the options file reaches the page models through it and the tests walk it. Adding a page
// is one line here (and one in the window's list of page widgets).
#include "app/PageModel.h"
#include "app/ZeltaCalcOptions.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zc {

// A tab of the main window.
struct TTabInfo {
    std::string_view Name;    // the tab's object name
    std::string_view Caption; // UTF-8
    // A tab of several pages: the object name of the page control inside it, whose tabs they are.
    // Empty: the tab is its one page itself.
    std::string_view Inner;
    bool Nested() const { return !Inner.empty(); }
};

// What a page model may need from the program when it is made.
struct TPageContext {
    // Each magnitude's last value on the unit page; none: nothing is kept (zcalc run).
    TZeltaCalcOptions* Options = nullptr;
    // A data file that cannot be read, told as the application's error box tells it; none: the page
    // keeps the text among its messages.
    std::function<void(const std::string& text)> ReportError;
};

using TPageFactory = std::unique_ptr<TPageModel> (*)(const TPageContext& context);

struct TPageInfo {
    std::string_view Tab;         // the tab that holds the page
    std::string_view Name;        // the page's object name (its own tab's, when the tab is nested)
    std::string_view Caption;     // UTF-8, the page's own tab
    int HelpTopic = 0;            // the help page shown for it
    std::string_view Tool;        // zcalc run's name for it; empty: not run from the command line
    std::string_view Description; // UTF-8, one line for zcalc run's list of tools
    std::string_view Notes;       // UTF-8, further lines for the tool's help; may be empty
    TPageFactory Make = nullptr;  // its model; none: the page keeps a model of its own kind
};

// In the order the window shows them.
const std::vector<TTabInfo>& TabList();
const std::vector<TPageInfo>& PageList();
const TTabInfo* FindTab(std::string_view name);
const TPageInfo* FindPage(std::string_view name);
const TPageInfo* FindTool(std::string_view tool);
std::vector<const TPageInfo*> PagesOfTab(std::string_view tab);

// The models of every page that has one, made at once: the options file reads and writes them from
// the start, whether or not their widgets were ever built.
class TPageSet {
public:
    explicit TPageSet(const TPageContext& context);

    // The page's model; nullptr when the page has none.
    TPageModel* Model(std::string_view page) const;
    // The page's model as its own class; throws EZeltaError when it is not one.
    template <typename TPage> TPage& Get(std::string_view page) const {
        auto* model = dynamic_cast<TPage*>(Model(page));
        if (!model) ThrowNoPage(page);
        return *model;
    }
    void ApplyOptions(const TZeltaCalcOptions& options);
    void SaveOptions(TZeltaCalcOptions& options) const;

private:
    [[noreturn]] static void ThrowNoPage(std::string_view page);

    std::vector<std::pair<const TPageInfo*, std::unique_ptr<TPageModel>>> models_;
};

} // namespace zc
