/*
 * Paints a horizontal header whose sections may share an upper title; each section's title comes
 * from titles_ and is split at the first "|" by Upper and Own. sizeHint makes the header as tall
 * as the tallest wrapped own title, plus the upper band where a section has one. paintSection
 * draws the band for the whole run of equal upper titles, clipped to its own section, then the own
 * title below it.
 */
#include "widgets/GroupHeaderView.h"

#include <QPainter>
#include <QStyleOptionHeader>

#include <algorithm>

namespace zc {
namespace {

constexpr int kPad = 4;
// Centred and wrapped; used both to measure in sizeHint and to draw, so the measured and the drawn
// text agree.
constexpr int kFlags = Qt::AlignCenter | Qt::TextWordWrap;

} // namespace

TGroupHeaderView::TGroupHeaderView(QStringList titles, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), titles_(std::move(titles)) {
    setSectionsClickable(true);
    setHighlightSections(true);
}

QString TGroupHeaderView::Upper(int section) const {
    if (section < 0 || section >= titles_.size()) return {};
    const QString& title = titles_[section];
    const int bar = title.indexOf(QLatin1Char('|'));
    // A title with no "|" gives an empty upper title, and such a section draws over the full
    // height.
    return bar < 0 ? QString() : title.left(bar);
}

QString TGroupHeaderView::Own(int section) const {
    if (section < 0 || section >= titles_.size())
        return model() ? model()->headerData(section, orientation()).toString() : QString();
    const QString& title = titles_[section];
    // With no "|", indexOf gives -1, so mid(0) is the whole title.
    return title.mid(title.indexOf(QLatin1Char('|')) + 1);
}

int TGroupHeaderView::UpperHeight() const {
    return fontMetrics().height() + kPad;
}

QSize TGroupHeaderView::sizeHint() const {
    QSize size = QHeaderView::sizeHint();
    int height = 0;
    for (int section = 0; section < count(); ++section) {
        // The wrap width is the section less padding, at least 8 pixels; the 1000-pixel height
        // only bounds the measuring rectangle.
        const int width = std::max(sectionSize(section) - kPad, 8);
        const QRect text = fontMetrics().boundingRect(QRect(0, 0, width, 1000), kFlags, Own(section));
        height = std::max(height, text.height() + kPad + (Upper(section).isEmpty() ? 0 : UpperHeight()));
    }
    size.setHeight(std::max(size.height(), height + kPad));
    return size;
}

void TGroupHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    const QString upper = Upper(logicalIndex);
    QRect own = rect;
    painter->save();
    if (!upper.isEmpty()) {
        // The upper title is drawn over the whole run of columns that share it; each column paints its
        // own slice of it.
        int first = logicalIndex, last = logicalIndex;
        while (first > 0 && Upper(first - 1) == upper) --first;
        while (last + 1 < count() && Upper(last + 1) == upper) ++last;
        const int left = sectionViewportPosition(first);
        const int right = sectionViewportPosition(last) + sectionSize(last);
        const QRect band(rect.left(), rect.top(), rect.width(), UpperHeight());
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.rect = QRect(left, rect.top(), right - left, UpperHeight());
        // option.rect spans first..last, so the text is centred over the whole run; the clip keeps
        // the drawing off neighbouring sections when only this one repaints.
        painter->setClipRect(band);
        style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);
        painter->setPen(palette().color(QPalette::ButtonText));
        painter->drawText(option.rect.adjusted(kPad / 2, 0, -kPad / 2, 0), kFlags, upper);
        own.setTop(rect.top() + UpperHeight());
    }
    painter->setClipRect(own);
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = own;
    option.section = logicalIndex;
    // The column of the current index is drawn sunken.
    if (selectionModel() && selectionModel()->currentIndex().column() == logicalIndex && highlightSections())
        option.state |= QStyle::State_Sunken;
    style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);
    painter->setPen(palette().color(QPalette::ButtonText));
    painter->drawText(own.adjusted(kPad / 2, 0, -kPad / 2, 0), kFlags, Own(logicalIndex));
    painter->restore();
}

} // namespace zc
