#pragma once
// The chart's fonts and pens as Qt draws them, shared by the chart control and its options dialog.
#include "charts/ZeltaCharts2Model.h"

#include <QFont>
#include <QPen>

namespace zc {

// "Arial Cyr" is the metric twin of the Liberation font installed with the program; size 0 is the
// toolkit's default of 8 points.
QFont FontOf(const Tzc2Font& font);
// The font picked in a font dialog, in the chart's terms; the colour and, where the pick leaves them
// as they were, the name and the default size of `was` are kept.
Tzc2Font FontFrom(const QFont& font, const Tzc2Font& was);
QPen PenOf(const Tzc2Pen& pen);

} // namespace zc
