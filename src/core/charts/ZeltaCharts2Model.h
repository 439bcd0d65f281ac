#pragma once
// The chart's appearance parameters and its series: values kept in ascending X, and the display
// option of each series found by name. Colours are Windows colour values (0x00BBGGRR, red in the low
// byte), as the options dialog and the settings stream keep them.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zc {

using Tzc2Color = std::uint32_t;

// Pixels, 64-bit because a zoomed range may be far wider than any screen.
using Tzc2Coord = std::int64_t;

struct Tzc2Point {
    Tzc2Coord X = 0, Y = 0;
    bool operator==(const Tzc2Point&) const = default;
};

// Right and Bottom lie just past the rectangle (Left + width).
struct Tzc2Rect {
    Tzc2Coord Left = 0, Top = 0, Right = 0, Bottom = 0;
    Tzc2Coord Width() const { return Right - Left; }
    Tzc2Coord Height() const { return Bottom - Top; }
    bool Contains(Tzc2Coord x, Tzc2Coord y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
    bool operator==(const Tzc2Rect&) const = default;
};

constexpr Tzc2Color zc2Black = 0x000000;
constexpr Tzc2Color zc2White = 0xFFFFFF;
constexpr Tzc2Color zc2Red = 0x0000FF;
constexpr Tzc2Color zc2Blue = 0xFF0000;

enum class Tzc2ChartType {
    ctNone,
    ctBppt,
    ctChangeConduits,
    ctStructExpens,
    ctEmerCount1,
    ctEmerCount2,
    ctHistData,
    ctMathApprox
};

// A font as the painting side needs it; Size 0 is the toolkit's default size (8 points).
struct Tzc2Font {
    std::string Name = "Arial Cyr";
    int Size = 0;
    Tzc2Color Color = zc2Black;
    bool Bold = false;
    bool Italic = false;
    bool operator==(const Tzc2Font&) const = default;
};

enum class Tzc2PenStyle { Solid, Dash, Dot, DashDot, DashDotDot, Clear };

struct Tzc2Pen {
    Tzc2Color Color = zc2Black;
    int Width = 1;
    Tzc2PenStyle Style = Tzc2PenStyle::Solid;
    bool operator==(const Tzc2Pen&) const = default;
};

struct Tzc2Brush {
    Tzc2Color Color = zc2White;
    bool Solid = true;
    bool operator==(const Tzc2Brush&) const = default;
};

// The chart's appearance. Every change calls OnChange (the chart repaints) unless changes are
// suspended, as they are while the defaults are applied; SetDefaults reports once at the end.
class Tzc2ChartParams {
public:
    Tzc2ChartParams() { SetDefaults(); }

    void SetDefaults();

    const Tzc2Font& AxisFont() const { return axisFont_; }
    const Tzc2Font& AxisYFont() const { return axisYFont_; }
    const Tzc2Font& CaptionFont() const { return captionFont_; }
    const Tzc2Font& LegendFont() const { return legendFont_; }
    const Tzc2Font& ValuesFont() const { return valuesFont_; }
    bool GridVVisible() const { return gridV_; }
    bool GridHVisible() const { return gridH_; }
    Tzc2Color AxisLineColor() const { return axisLine_; }
    Tzc2Color BackColor() const { return back_; }
    Tzc2Color ChartBackColor() const { return chartBack_; }
    Tzc2Color GridColor() const { return grid_; }
    const Tzc2Pen& DateClearPen() const { return dateClearPen_; }
    const Tzc2Pen& DateNeedClearPen() const { return dateNeedClearPen_; }
    const Tzc2Pen& CriticalPen() const { return criticalPen_; }
    int DefNumPos() const { return defNumPos_; }
    int ValuesPrecision() const { return valuesPrecision_; }

    void SetAxisFont(const Tzc2Font& v) { Set(axisFont_, v); }
    void SetAxisYFont(const Tzc2Font& v) { Set(axisYFont_, v); }
    void SetCaptionFont(const Tzc2Font& v) { Set(captionFont_, v); }
    void SetLegendFont(const Tzc2Font& v) { Set(legendFont_, v); }
    void SetValuesFont(const Tzc2Font& v) { Set(valuesFont_, v); }
    void SetGridVVisible(bool v) { Set(gridV_, v); }
    void SetGridHVisible(bool v) { Set(gridH_, v); }
    void SetAxisLineColor(Tzc2Color v) { Set(axisLine_, v); }
    void SetBackColor(Tzc2Color v) { Set(back_, v); }
    void SetChartBackColor(Tzc2Color v) { Set(chartBack_, v); }
    void SetGridColor(Tzc2Color v) { Set(grid_, v); }
    void SetDateClearPen(const Tzc2Pen& v) { Set(dateClearPen_, v); }
    void SetDateNeedClearPen(const Tzc2Pen& v) { Set(dateNeedClearPen_, v); }
    void SetCriticalPen(const Tzc2Pen& v) { Set(criticalPen_, v); }
    void SetDefNumPos(int v) { Set(defNumPos_, v); }
    void SetValuesPrecision(int v) { Set(valuesPrecision_, v < 1 ? 1 : v); } // stores max(v, 1)

    std::function<void()> OnChange;

private:
    template <class T> void Set(T& field, const T& value) {
        field = value;
        Changed();
    }
    void Changed() {
        if (!suspended_ && OnChange) OnChange();
    }

    bool suspended_ = false;
    Tzc2Font axisFont_, axisYFont_, captionFont_, legendFont_, valuesFont_;
    bool gridV_ = false, gridH_ = false;
    Tzc2Color axisLine_ = zc2Black, back_ = zc2White, chartBack_ = zc2White, grid_ = 0xE0E0E0;
    Tzc2Pen dateClearPen_, dateNeedClearPen_, criticalPen_;
    int defNumPos_ = 1;
    int valuesPrecision_ = 0;
};

struct Tzc2DataLineValue {
    double X = 0;
    double Y = 0;
    double Count = 0;              // averaging chart types
    std::vector<std::string> Keys; // sorted; distinct keys counted by ctEmerCount1
    bool Mark = false;
    bool FromCleanTable = false; // ctHistData clean-date values
};

// How a series is shown. Font size 7; OwnFont false: the chart's ValuesFont is used; NumPos 0: the
// chart's DefNumPos; UseDefaultPrecision: the chart's ValuesPrecision rather than Precision.
struct Tzc2DataLineOption {
    std::string Name;
    Tzc2Pen Pen;
    Tzc2Brush Brush;
    Tzc2Font Font{"Arial Cyr", 7};
    bool OwnFont = false;
    int NumPos = 0;
    int Precision = 0;
    bool UseDefaultPrecision = true;
};

// The sixteen series colours, taken in turn by new options.
extern const Tzc2Color zc2Palette[16];

class Tzc2DataLineOptions {
public:
    Tzc2DataLineOption* Find(const std::string& name); // exact name; null when absent
    // A missing option is created with pen and brush colour zc2Palette[(options before it) mod 16].
    Tzc2DataLineOption& FindOrAdd(const std::string& name);
    int Count() const { return static_cast<int>(items_.size()); }
    Tzc2DataLineOption& Item(int i) { return *items_.at(static_cast<std::size_t>(i)); }
    void Clear() { items_.clear(); }

private:
    std::vector<std::unique_ptr<Tzc2DataLineOption>> items_; // stable addresses for the series
};

enum : unsigned { zc2LineAsLine = 1, zc2LineApprox = 2 };

class Tzc2DataLine {
public:
    std::string Name;
    unsigned Flags = 0;
    Tzc2DataLineOption* Option = nullptr; // owned by the data source's options

    // A value with exactly equal X gets its Y replaced; otherwise a value is inserted before the first
    // greater X, or appended. Returns the value.
    Tzc2DataLineValue& SetValue(double x, double y);
    Tzc2DataLineValue* FindValue(double x);
    const Tzc2DataLineValue* FindValue(double x) const;
    int IndexOf(double x) const; // -1 when absent
    const std::vector<Tzc2DataLineValue>& Values() const { return values_; }
    int Count() const { return static_cast<int>(values_.size()); }
    void Clear() { values_.clear(); }

private:
    std::vector<Tzc2DataLineValue> values_;
};

} // namespace zc
