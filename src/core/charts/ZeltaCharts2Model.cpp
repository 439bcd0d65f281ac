/*
 * Holds the series colour palette, the default appearance, the lookup of series options by name
 * and the insertion that keeps a series' values in ascending X with no repeated X.
 */
#include "charts/ZeltaCharts2Model.h"

namespace zc {

const Tzc2Color zc2Palette[16] = {0x800000, 0x00FF00, 0xFF0000, 0xFF00FF, 0x000080, 0x008000,
                                  0x0000FF, 0xFFFF00, 0x808000, 0x000000, 0x808080, 0x47A2B8,
                                  0x3EBB4B, 0xC62299, 0x9DC9D0, 0xA48FBE};

void Tzc2ChartParams::SetDefaults() {
    // suspended_ silences OnChange through every setter below; the single Changed() at the end
    // then reports the whole reset once.
    suspended_ = true;
    SetAxisFont(Tzc2Font{});
    SetAxisYFont(Tzc2Font{"Arial Cyr", 10, zc2Blue});
    SetCaptionFont(Tzc2Font{"Arial Cyr", 14, zc2Blue});
    SetLegendFont(Tzc2Font{});
    SetValuesFont(Tzc2Font{"Arial Cyr", 7});
    SetGridVVisible(false);
    SetGridHVisible(false);
    SetAxisLineColor(zc2Black);
    SetBackColor(zc2White);
    SetChartBackColor(zc2White);
    SetGridColor(0xE0E0E0);
    SetDateClearPen(Tzc2Pen{zc2Blue, 2});
    SetDateNeedClearPen(Tzc2Pen{zc2Red, 2});
    SetCriticalPen(Tzc2Pen{zc2Red, 1, Tzc2PenStyle::Dot});
    SetDefNumPos(1);
    valuesPrecision_ = 0; // the default bypasses the setter's floor of 1
    suspended_ = false;
    Changed();
}

Tzc2DataLineOption* Tzc2DataLineOptions::Find(const std::string& name) {
    for (auto& o : items_)
        if (o->Name == name) return o.get();
    return nullptr;
}

Tzc2DataLineOption& Tzc2DataLineOptions::FindOrAdd(const std::string& name) {
    if (auto* o = Find(name)) return *o;
    auto o = std::make_unique<Tzc2DataLineOption>();
    o->Name = name;
    // The colour follows the count of options already present, so the seventeenth option takes
    // zc2Palette[0] again.
    const Tzc2Color c = zc2Palette[items_.size() % 16];
    o->Pen.Color = c;
    o->Brush.Color = c;
    items_.push_back(std::move(o));
    return *items_.back();
}

Tzc2DataLineValue& Tzc2DataLine::SetValue(double x, double y) {
    // Past the last X (the usual case while a grid is built) the scan would end at the end anyway.
    auto it = values_.empty() || x > values_.back().X ? values_.end() : values_.begin();
    for (; it != values_.end(); ++it) {
        if (it->X == x) {
            it->Y = y;
            return *it;
        }
        if (it->X > x) break;
    }
    Tzc2DataLineValue v;
    v.X = x;
    v.Y = y;
    return *values_.insert(it, v);
}

int Tzc2DataLine::IndexOf(double x) const {
    // A linear scan for an exactly equal X; the first match wins.
    for (std::size_t i = 0; i < values_.size(); ++i)
        if (values_[i].X == x) return static_cast<int>(i);
    return -1;
}

Tzc2DataLineValue* Tzc2DataLine::FindValue(double x) {
    const int i = IndexOf(x);
    return i < 0 ? nullptr : &values_[static_cast<std::size_t>(i)];
}

const Tzc2DataLineValue* Tzc2DataLine::FindValue(double x) const {
    const int i = IndexOf(x);
    return i < 0 ? nullptr : &values_[static_cast<std::size_t>(i)];
}

} // namespace zc
