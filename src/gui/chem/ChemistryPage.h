#pragma once
// The page "Химия": the tab "Свойства вещества" with the molecular weight of a typed formula.
#include "chem/MolWeightPage.h"

#include <QWidget>
#include <memory>

namespace zc {

class TPageBinding;

class TChemistryPage : public QWidget {
    Q_OBJECT
public:
    explicit TChemistryPage(QWidget* parent = nullptr);
    ~TChemistryPage() override;

    TMolWeightPage& Model() { return model_; }
    // The page became the active page of the main window.
    void Activated();

private:
    TMolWeightPage model_;
    TPageBinding* binding_ = nullptr;
};

} // namespace zc
