// The page list: every page in a tab, names and tools unique, every tool's model declared so that
// zcalc run can drive it, every model made and kept in the options.
#include "pages/PageRegistry.h"
#include "app/ZeltaCalcOptions.h"
#include "common/Errors.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace zc {
namespace {

TEST(PageRegistry, EveryPageSitsInATabUnderAUniqueName) {
    std::set<std::string_view> names, tools;
    for (const TPageInfo& page : PageList()) {
        const TTabInfo* tab = FindTab(page.Tab);
        ASSERT_NE(tab, nullptr) << page.Name;
        // A tab that is its page holds that one page, under the tab's own name.
        if (!tab->Nested()) {
            EXPECT_EQ(page.Name, tab->Name);
            EXPECT_EQ(PagesOfTab(tab->Name).size(), 1u);
        }
        EXPECT_TRUE(names.insert(page.Name).second) << page.Name;
        EXPECT_GT(page.HelpTopic, 0) << page.Name;
        EXPECT_FALSE(page.Caption.empty()) << page.Name;
        if (page.Tool.empty()) continue;
        EXPECT_TRUE(tools.insert(page.Tool).second) << page.Tool;
        EXPECT_NE(page.Make, nullptr) << page.Tool;
        EXPECT_FALSE(page.Description.empty()) << page.Tool;
        EXPECT_EQ(page.Description.find('\n'), std::string_view::npos) << page.Tool;
        EXPECT_EQ(FindTool(page.Tool), &page);
    }
    for (const TTabInfo& tab : TabList())
        EXPECT_TRUE(names.count(tab.Name) == 0 || !tab.Nested()) << tab.Name;
    EXPECT_EQ(FindTool(""), nullptr);
    EXPECT_EQ(FindPage("nope"), nullptr);
}

TEST(PageRegistry, ModelsAreMadeAndKeptInTheOptions) {
    TPageContext context;
    std::vector<std::string> errors;
    context.ReportError = [&](const std::string& text) { errors.push_back(text); };
    TPageSet set(context);
    for (const TPageInfo& page : PageList()) {
        TPageModel* model = set.Model(page.Name);
        EXPECT_EQ(model != nullptr, page.Make != nullptr) << page.Name;
        if (!model || page.Tool.empty()) continue;
        // Every component zcalc run prints says what it is.
        for (const TPageComponent& c : model->Components()) {
            const bool said = !c.Label.empty() || !c.Symbol.empty();
            EXPECT_TRUE(said || c.Role != TComponentRole::Input || c.Kind == TComponentKind::FormulaEdit)
                << page.Tool << " " << c.Name;
        }
    }
    EXPECT_THROW(set.Get<TPageModel>("nope"), EZeltaError);

    TZeltaCalcOptions options;
    set.Model("TabSheet17")->Enter("fis_3_3", "60");
    set.SaveOptions(options);
    EXPECT_EQ(options.Get("fis_3_3"), "60");
    TPageSet again(context);
    again.ApplyOptions(options);
    EXPECT_EQ(again.Model("TabSheet17")->Text("fis_3_3"), "60");
}

} // namespace
} // namespace zc
