/*
 * Builds the salts page and recomputes it whenever an input changes. The constructor registers
 * fifteen numeric inputs that share one change handler, then the results and a status line.
 * CalcCarbonati checks the entries, copies them into a TSolHimStruct and runs CalcSolHim on it. It
 * then writes each result as fixed-point text and enables only the calcium sulfate field that
 * suits the working temperature.
 */
#include "water/ScalingPage.h"

#include "app/PageKeyFilters.h"
#include "common/Numbers.h"

namespace zc {

TCarbonatiPage::TCarbonatiPage() {
    using namespace scaling;
    const TPageHandler change = [this] { ed_him6_dChange(); };
    // Only the water cut, the pressures, the concentrations and the density get ranges; the
    // temperatures and pH are checked only for holding a number.
    AddInput(kWaterCut, "Обводненность, W:", "", "%", change).Range = Between(0, 100);
    AddInput(kWorkTemp, "Темп-ра рабочей среды во время отбора пробы -", "tраб\\О", "\\0C", change);
    AddInput(kMeasureTemp, "Темп-ра при которой производятся измерения pH", "tизм\\О", "\\0C", change);
    AddInput(kMeasuredPH, "Измеренное значение pH -", "pHизм", "", change);
    AddInput(kWorkPressure, "Рабочее давление,", "Pраб", "атм", change).Range = AtLeast(0);
    AddInput(kMeasurePressure, "Давление, при котором ведутся измерения", "Pизм", "атм", change).Range =
        AtLeast(0);
    for (const TScalingIon& ion : kIons)
        AddInput(ion.Conc, "C, концентрация", ion.Formula, "мг/л", change).Range = AtLeast(0);
    AddInput(kDensity, "Плотность раствора, p,", "", "кг/м#u3#", change);
    // This runs before any result or the status is added, so the key filter reaches only the
    // fifteen inputs.
    for (const TPageComponent& c : Components()) Get(c.Name).Typing = ed_39_1KeyPress;

    for (const TScalingIon& ion : kIons)
        AddResult(ion.Molality, "Моляльная кон-ция", ion.Formula, "моль/кг растворителя");
    AddResult(kIonicStrength, "Ионная сила раствора I:", "", "");
    // Carbonates by RD 39-0148070-026. The symbols are formula labels; pieces apart by a blank are drawn
    // side by side, "#w916#" is a capital delta.
    AddResult(kPK1Work, "", "pK1\\раб", "");
    AddResult(kPK1Measure, "", "pK1\\изм", "");
    AddResult(kLgE10, "", "lg E1\\0", "");
    AddResult(kLgE0, "", "lg E\\0", "");
    AddResult(kLgE1, "", "lg E1", "");
    AddResult(kLgE, "", "lg E", "");
    AddResult(kDeltaPH, "", "#w916#pH", "");
    AddResult(kA, "", "a =pK1\\изм - pK1\\раб", "");
    AddResult(kPH, "", "pH", "");
    AddResult(kK, "", "K", "");
    AddResult(kPCa, "", "pCa\\2+", "");
    AddResult(kPHCO3, "", "pHCO3-", "");
    AddResult(kPHs, "(pH, соот-ющая насыщению воды карбонатом кальция)", "pHнас", "");
    AddResult(kStability, "(Если ПС<=0, то вода является стабильной\n    (т.к. отсутствует выпадение солей))",
              "ПС", "");
    // Sulfates by Oddo–Tomson.
    AddResult(kBarite, "Барит", "BaSO4", "");
    AddResult(kCelestite, "Целестин", "SrSO4", "");
    AddResult(kAnhydrite, "Ангидрит", "CaSO4", "");
    AddResult(kBassanite, "Бассанит", "CaSO4 x 0,5 H2O", "");
    AddResult(kGypsum, "Гипс", "CaSO4 x 2H2O", "");
    AddResult(kMgSulfate, "Сульфат магния", "MgSO4", "");
    // Calcium sulfate by RD 39-0147103-302-88.
    AddResult(kLgD, "ПС", "", "");
    AddResult(kSaturation, "Степень насыщения", "", "");
    AddResult(kCaSO4Amount, "Кол-во выпадающего сульфата кальция", "", "мг/л");
    // The status shows the range message from CalcCarbonati, drawn in the error font.
    AddStatus(kStatus).ErrorFont = true;
}

void TCarbonatiPage::ed_him6_dChange() {
    // Every input shares this handler, so any edit recomputes every result.
    CalcCarbonati();
}

void TCarbonatiPage::CalcCarbonati() {
    using namespace scaling;
    // Every entry is checked (and marked when it holds no number or one out of its range) before
    // anything is computed; the first out of its range is told.
    const std::initializer_list<std::string_view> inputs = {
        kWaterCut,        kWorkTemp,       kMeasureTemp,    kMeasuredPH,       kWorkPressure,
        kMeasurePressure, kIons[iCa].Conc, kIons[iMg].Conc, kIons[iHCO3].Conc, kIons[iCl].Conc,
        kIons[iSO4].Conc, kIons[iNa].Conc, kIons[iBa].Conc, kIons[iSr].Conc,   kDensity};
    // The status is set before the early return, so it reflects the current entries even when
    // nothing is computed.
    const bool numbers = CheckEdits(inputs);
    SetText(kStatus, RangeError(inputs));
    if (!numbers) return;
    // CalcSolHim reads only the fields filled below (W, tw, tm, pHm, Pw, Pm, C and Density); the
    // rest it computes itself.
    TSolHimStruct r;
    r.W = EditNumber(Text(kWaterCut));
    r.tw = EditNumber(Text(kWorkTemp));
    r.tm = EditNumber(Text(kMeasureTemp));
    r.pHm = EditNumber(Text(kMeasuredPH));
    r.Pw = EditNumber(Text(kWorkPressure));
    r.Pm = EditNumber(Text(kMeasurePressure));
    // kIons[i] lines up with the ion index i, so C[i] gets that ion's concentration.
    for (int i = 0; i < kSolHimIons; ++i) r.C[i] = EditNumber(Text(kIons[i].Conc));
    r.Density = EditNumber(Text(kDensity));
    // A fault (an overflow from absurd entries) ends here, before anything is written.
    CalcSolHim(r);

    // Each ion's molality goes to the result field beside its own concentration, by the same
    // index.
    for (int i = 0; i < kSolHimIons; ++i) SetText(kIons[i].Molality, FmtFixed4(r.m[i]));
    SetText(kIonicStrength, FmtFixed4(r.I));
    SetText(kPK1Work, FmtFixed4(r.pK1w));
    SetText(kPK1Measure, FmtFixed4(r.pK1m));
    SetText(kLgE10, FmtFixed4(r.LgE10));
    SetText(kLgE0, FmtFixed4(r.LgE0));
    SetText(kLgE1, FmtFixed4(r.LgE1));
    SetText(kLgE, FmtFixed4(r.LgE));
    SetText(kDeltaPH, FmtFixed4(r.DeltaPH));
    SetText(kA, FmtFixed4(r.A));
    SetText(kPH, FmtFixed4(r.PH));
    SetText(kK, FmtFixed4(r.K));
    SetText(kPCa, FmtFixed4(r.PCa));
    SetText(kPHCO3, FmtFixed4(r.PHCO3));
    SetText(kPHs, FmtFixed4(r.PHs));
    SetText(kStability, FmtFixed4(r.PS));
    SetText(kBarite, FmtFixed4(r.Barite));
    SetText(kCelestite, FmtFixed4(r.Celestite));
    SetText(kAnhydrite, FmtFixed4(r.Anhydrite));
    SetText(kBassanite, FmtFixed4(r.Bassanite));
    SetText(kGypsum, FmtFixed4(r.Gypsum));
    SetText(kMgSulfate, FmtFixed4(r.MgSulfate));
    // lg D is shown to two decimals; every other result is shown to four.
    SetText(kLgD, FmtFixed2(r.LgD));
    SetText(kSaturation, FmtFixed4(r.D));
    SetText(kCaSO4Amount, FmtFixed4(r.CaSO4));
    // All three calcium sulfate indices are written; the one of the working temperature is enabled.
    SetEnabled(kAnhydrite, AnhydriteRange(r.tw));
    // For example, tw = 120 enables only bassanite, since 80 ≤ 120 ≤ 120. tw = 120.5 enables only
    // anhydrite and tw = 79.9 only gypsum, because the three ranges never overlap.
    SetEnabled(kBassanite, BassaniteRange(r.tw));
    SetEnabled(kGypsum, GypsumRange(r.tw));
}

} // namespace zc
