#pragma once
// Binds a page's widgets to its core model by object name: what the user does goes to the model, what
// the model changes comes back to the widgets. Messages of the model are shown in the program's dialog.
#include "app/PageModel.h"

#include <QObject>
#include <QPointer>
#include <map>

class QWidget;

namespace zc {

class TPageBinding : public QObject {
    Q_OBJECT
public:
    // Every component of the model must have a widget of its name under `root`.
    TPageBinding(QWidget* root, TPageModel& model);
    ~TPageBinding() override;

    // Writes the model's state into every widget (after the model was set up or loaded).
    void Refresh();
    QWidget* Widget(const std::string& name) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Bind(const TPageComponent& c, QWidget* w);
    void Update(TPageEvent event, const std::string& name);
    void ToWidget(const TPageComponent& c, QWidget* w);
    void FromUser(const std::string& name, const std::string& text);
    // An input edit the model keeps out of the tab order: it shows a result until it is entered.
    bool IsSwappedResult(const std::string& name) const;

    TPageModel& model_;
    std::map<std::string, QPointer<QWidget>> widgets_;
    std::map<QObject*, std::string> names_;
    bool syncing_ = false; // writing the model's state into widgets: their signals are not the user's
};

} // namespace zc
