#pragma once
// The chart control and its button bar: the chart's core model (view, history, mouse modes, the data
// source's series) painted with QPainter in logical coordinates, so it stays sharp at any scaling.
#include "charts/ZeltaCharts2.h"

#include <QWidget>

#include <vector>

class QToolButton;

namespace zc {

class TZtCharts2 : public QWidget {
    Q_OBJECT
public:
    // The chart outlives the widget.
    explicit TZtCharts2(Tzc2Chart& chart, QWidget* parent = nullptr);
    ~TZtCharts2() override;

    Tzc2Chart& Chart() const { return chart_; }
    // The chart as shown, for the clipboard and the file.
    QImage Picture();
    void CopyPicture();
    // Asks for a file (PNG or BMP) and saves the picture there; false when cancelled or not written.
    bool SavePicture();
    // Writes the picture to `path` in the format its suffix names; false when it cannot be written.
    bool SavePictureTo(const QString& path);

signals:
    // The button bar should show the chart's state anew.
    void NavigatorChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    QSize sizeHint() const override { return {400, 300}; }

private:
    void Paint(QPainter& p);
    void Action(int action);

    Tzc2Chart& chart_;
};

// The chart's button bar: zoom, zoom out, initial size, pan | copy, save | settings | refresh.
class Tzc2Navigator : public QWidget {
    Q_OBJECT
public:
    explicit Tzc2Navigator(TZtCharts2& chart, QWidget* parent = nullptr);
    // The buttons' state from the chart: down, enabled, shown.
    void Update();
    QToolButton* Button(int action) const;

private:
    TZtCharts2& chart_;
    std::vector<std::pair<int, QToolButton*>> buttons_;
};

} // namespace zc
