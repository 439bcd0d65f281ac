#pragma once
// The page "т. Менделеева": the painted periodic table in a white scroll box.
#include "chem/PeriodicTable.h"

#include <QWidget>

class QScrollArea;

namespace zc {

// The picture itself, drawn completely on every paint in logical pixels, so it is sharp at any
// scaling. Its size follows the layout chosen for the screen.
class TPeriodicTableView : public QWidget {
    Q_OBJECT
public:
    explicit TPeriodicTableView(QWidget* parent = nullptr);

    // The screen width that chooses the layout; 0 (the default) takes the width of the view's screen.
    void SetScreenWidth(int width);
    int LayoutScreenWidth() const;
    // The picture as the next paint draws it.
    TPeriodicPicture Picture() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Takes the size of the current picture.
    void FitSize();

    int screenWidth_ = 0;
};

class TPeriodicTablePage : public QWidget {
    Q_OBJECT
public:
    explicit TPeriodicTablePage(QWidget* parent = nullptr);

    TPeriodicTableView* View() const { return view_; }
    QScrollArea* ScrollBox() const { return scroll_; }

private:
    QScrollArea* scroll_ = nullptr;
    TPeriodicTableView* view_ = nullptr;
};

} // namespace zc
