#pragma once
// Binds a page's widgets to its core model by object name: what the user does goes to the model (each
// at the model's event boundary, so a failing handler becomes a message), what the model changes comes
// back to the widgets. Messages of the model are shown in the program's dialog.
//
// Each widget class has one adapter that knows how to show a component and what the user does with it;
// a widget of a class without one, or of a class that cannot stand for the component's kind, is an
// error when the page is bound.
#include "app/PageModel.h"

#include <QObject>
#include <QPointer>

#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string>

class QKeyEvent;
class QWidget;

namespace zc {

class TPageBinding;

// How widgets of one class show a component and report the user's doing.
class TWidgetAdapter {
public:
    virtual ~TWidgetAdapter() = default;
    // Whether a widget of the class can stand for a component of the kind.
    virtual bool Accepts(TComponentKind kind) const = 0;
    // Connects the widget's signals to the binding (the user's edits, choices and clicks).
    virtual void Connect(TPageBinding& binding, const TPageComponent& c, QWidget* w) const = 0;
    // Writes the component's state into the widget. Visibility and the enabled state are the binding's.
    virtual void Show(TPageBinding& binding, const TPageComponent& c, QWidget* w) const = 0;
};

// The adapter of `w`: the one registered for its class or the nearest base class; nullptr when none.
const TWidgetAdapter* FindWidgetAdapter(const QWidget* w);
// Adds the adapter for widgets of the class `className` (as Qt's meta-object names it).
void RegisterWidgetAdapter(const char* className, std::unique_ptr<TWidgetAdapter> adapter);

class TPageBinding : public QObject {
    Q_OBJECT
public:
    // Every component of the model must have a widget of its name under `root`, of a class with an
    // adapter for its kind; `ownWidgets` names the components whose widgets the page binds itself.
    // The binding is a child of `root`; it detaches from the model when either goes first.
    TPageBinding(QWidget* root, TPageModel& model, std::initializer_list<const char*> ownWidgets = {});
    ~TPageBinding() override;

    // Writes the model's state into every widget (after the model was set up or loaded).
    void Refresh();
    QWidget* Widget(const std::string& name) const;
    TPageModel& Model() const { return model_; }
    QWidget* Root() const { return root_; }

    // For adapters. What the user did: typed into the component's widget, chose an item, clicked.
    void UserEdit(const std::string& name, const std::string& text);
    void UserSelect(const std::string& name, int index);
    void UserClick(const std::string& name);
    // True while the binding writes the model's state into widgets: their signals are not the user's.
    bool Syncing() const { return syncing_; }
    // A part of a component's widget (a radio button of a group) whose focus is the component's.
    void Watch(QWidget* part, const std::string& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Update(TPageEvent event, const std::string& name);
    void ToWidget(const TPageComponent& c);
    void ShowMessages();
    // An input edit the model keeps out of the tab order: it shows a result until it is entered.
    bool IsSwappedResult(const std::string& name) const;
    void ShowHelpTopic();
    // Types a key through the component's key filter when that changes it; true when it did.
    bool TypeFiltered(const std::string& name, QObject* watched, const QKeyEvent* key);
    bool ModelAlive() const { return !lifetime_.expired(); }

    TPageModel& model_;
    QWidget* root_;
    std::weak_ptr<const void> lifetime_;
    int observer_ = 0;
    struct TBound {
        QPointer<QWidget> Widget;
        const TWidgetAdapter* Adapter = nullptr;
    };
    std::map<std::string, TBound> widgets_;
    std::map<QObject*, std::string> names_;
    bool syncing_ = false;
};

} // namespace zc
