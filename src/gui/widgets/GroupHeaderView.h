#pragma once
// Column titles of two levels: a title "upper|own" puts `upper` once over the neighbouring columns that
// share it and `own` under it; a title without "|" takes the whole height. Long titles wrap; the header
// is as high as the tallest title needs.
#include <QHeaderView>
#include <QStringList>

namespace zc {

class TGroupHeaderView : public QHeaderView {
    Q_OBJECT
public:
    TGroupHeaderView(QStringList titles, QWidget* parent = nullptr);

    const QStringList& Titles() const { return titles_; }
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    QString Upper(int section) const;
    QString Own(int section) const;
    // The height of the upper titles' band.
    int UpperHeight() const;

    QStringList titles_;
};

} // namespace zc
