/*
 * Declares the view settings the calculator page keeps and the dialog that edits them.
 */
#pragma once
// The calculator page's settings dialog "Настройки".
#include <QDialog>

class QCheckBox;

namespace zc {

// Every setting is on by default, and each field maps to one check box of the dialog.
struct TCalcViewSettings {
    bool AutoChange = true;
    bool ShowIntermediate = true;
    bool ViewGutter = true;
    bool ViewLineNumbers = true;
    bool HighlightCurrLine = true;
    bool KeepDocument = true;
};

class TZCalcOptionsForm : public QDialog {
    Q_OBJECT
public:
    TZCalcOptionsForm(const TCalcViewSettings& settings, QWidget* parent = nullptr);
    TCalcViewSettings Settings() const;

private:
    QCheckBox* cbCalcAutoChange_;
    QCheckBox* cbViewMainVars_;
    QCheckBox* cbViewGutter_;
    QCheckBox* cbViewLineNumbers_;
    QCheckBox* cbHighlightCurrLine_;
    QCheckBox* cbKeepDocument_;
};

} // namespace zc
