/*
 * Builds the molecular weight page and recomputes the weight on each edit. The formula edit's text
 * goes through MolWeight. On success the weight fills the read-only field; on failure that field
 * is emptied and the error label shows the message.
 */
#include "chem/MolWeightPage.h"

#include "chem/MolWeight.h"
#include "chem/ZeltaChemical.h"
#include "common/Numbers.h"
#include "common/Text1251.h"

namespace zc {

TMolWeightPage::TMolWeightPage() {
    TPageComponent& caption = Add(molweight::kFormulaCaption, TComponentKind::Label, TComponentRole::Other);
    caption.Text = Ru("Введите формулу :");

    TPageComponent& formula = Add(molweight::kFormula, TComponentKind::FormulaEdit, TComponentRole::Input);
    formula.Persistent = true;
    // Converts entered text into the internal formula form, using the character set from the
    // dictionary.
    formula.Rule = [](std::string_view text) {
        return ChemInternalForm(text, TChemCharSet::FromDictionary());
    };
    // Filters keystrokes, keeping only characters that the dictionary's character set accepts as
    // formula keys.
    formula.Typing = [](std::string_view text) {
        const TChemCharSet chars = TChemCharSet::FromDictionary();
        std::string kept;
        for (char c : text)
            if (chars.IsFormulaKey(static_cast<unsigned char>(c))) kept += c;
        return kept;
    };
    formula.OnChange = [this] { edEnterFChange(); };

    TPageComponent& resultCaption =
        Add(molweight::kWeightCaption, TComponentKind::Label, TComponentRole::Other);
    resultCaption.Text = Ru("Молекулярный вес:");

    TPageComponent& result = Add(molweight::kWeight, TComponentKind::DecimalEdit, TComponentRole::Result);
    result.ReadOnly = true;
    result.TabStop = false;

    // Cleared at start; red whenever it says something.
    TPageComponent& error = Add(molweight::kError, TComponentKind::Label, TComponentRole::Status);
    error.ErrorFont = true;
}

void TMolWeightPage::edEnterFChange() {
    std::string error;
    const double weight = MolWeight(Text(molweight::kFormula), error);
    SetText(molweight::kError, error);
    // Emptying the field on error keeps the partial sum that MolWeight returns from ever being
    // shown.
    SetText(molweight::kWeight, error.empty() ? FloatToStrGeneral(weight) : std::string());
}

void TMolWeightPage::PageActivated() {
    SetFocus(molweight::kFormula);
}

} // namespace zc
