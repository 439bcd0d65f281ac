/*
 * Converts the chart's font and pen records to Qt's, and a dialog's font back. The Arial names map
 * to Liberation Sans and a size of 0 maps to 8 points, and the reverse mapping lets a round trip
 * keep such values as they were.
 */
#include "charts/ZeltaCharts2Qt.h"

#include "widgets/QtText.h"
#include "widgets/ZeltaChemicalPaint.h"

#include <algorithm>
#include <cmath>

namespace zc {
namespace {

constexpr int defaultPointSize = 8;

bool IsArial(const std::string& name) {
    return name == "Arial Cyr" || name == "Arial";
}

} // namespace

QFont FontOf(const Tzc2Font& f) {
    QFont font(IsArial(f.Name) ? QStringLiteral("Liberation Sans") : Qs(f.Name));
    font.setPointSizeF(f.Size > 0 ? f.Size : defaultPointSize);
    font.setBold(f.Bold);
    font.setItalic(f.Italic);
    return font;
}

Tzc2Font FontFrom(const QFont& font, const Tzc2Font& was) {
    Tzc2Font f = was;
    const QString family = font.family();
    // Say was is {"Arial Cyr", size 0} and the dialog returns Liberation Sans at 8 points: the
    // name and the 0 are both kept. A pick of 9 points stores 9.
    if (!(IsArial(was.Name) && family == QStringLiteral("Liberation Sans"))) f.Name = FromQs(family);
    const int size = static_cast<int>(std::lround(font.pointSizeF()));
    if (!(was.Size == 0 && size == defaultPointSize)) f.Size = size;
    f.Bold = font.bold();
    f.Italic = font.italic();
    return f;
}

QPen PenOf(const Tzc2Pen& pen) {
    // The width is at least 1, and Solid keeps QPen's default solid style.
    QPen q(ColorFromBgr(pen.Color), std::max(pen.Width, 1));
    switch (pen.Style) {
    case Tzc2PenStyle::Dash:
        q.setStyle(Qt::DashLine);
        break;
    case Tzc2PenStyle::Dot:
        q.setStyle(Qt::DotLine);
        break;
    case Tzc2PenStyle::DashDot:
        q.setStyle(Qt::DashDotLine);
        break;
    case Tzc2PenStyle::DashDotDot:
        q.setStyle(Qt::DashDotDotLine);
        break;
    case Tzc2PenStyle::Clear:
        q.setStyle(Qt::NoPen);
        break;
    case Tzc2PenStyle::Solid:
        break;
    }
    return q;
}

} // namespace zc
