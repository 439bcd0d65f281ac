#pragma once
// The window's list of page widgets: for each page of the page list, what builds its widgets. Adding a
// page is one line here besides its line in the page list.
#include "app/PageModel.h"
#include "app/ZeltaCalcOptions.h"

#include <string_view>

class QWidget;

namespace zc {

struct TPageViewContext {
    TPageModel* Model = nullptr; // the page's model (none for a page that keeps its own)
    TZeltaCalcOptions* Options = nullptr;
    int Mode = 1; // the program's mode (the calculator's library and formula sets)
    QWidget* Parent = nullptr;

    // The model as its page's own class; the list names each page with the model it is made for.
    template <typename TPage> TPage& As() const { return dynamic_cast<TPage&>(*Model); }
};

using TPageViewFactory = QWidget* (*)(const TPageViewContext& context);

// The widgets of the page named `page`; nullptr when the window has none for it.
TPageViewFactory FindPageView(std::string_view page);

} // namespace zc
