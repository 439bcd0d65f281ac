/*
 * Shows the calculator page's view settings as check boxes filled from a TCalcViewSettings. After
 * the dialog closes, Settings hands the boxes' states back as a new TCalcViewSettings; nothing is
 * applied here.
 */
#include "calc/ZCalcOptionsForm.h"

#include "widgets/QtText.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace zc {

TZCalcOptionsForm::TZCalcOptionsForm(const TCalcViewSettings& settings, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ZCalcOptionsForm"));
    setWindowTitle(QRu("Настройки"));
    auto* layout = new QVBoxLayout(this);
    // Makes one named check box with its caption and starting state, and adds it under the
    // previous one, so the boxes appear in call order.
    auto box = [this, layout](const char* name, const char* caption, bool checked) {
        auto* b = new QCheckBox(QRu(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setChecked(checked);
        layout->addWidget(b);
        return b;
    };
    cbCalcAutoChange_ = box("cbCalc_AutoChange", "Автозамена разделителя в числах", settings.AutoChange);
    cbViewMainVars_ = box("cbViewMainVars", "Показать промежуточные переменные", settings.ShowIntermediate);
    cbViewGutter_ =
        box("cbViewGutter", "Показывать колонку с закладками и номерами строк", settings.ViewGutter);
    cbViewLineNumbers_ = box("cbViewLineNumbers", "Показывать номера строк", settings.ViewLineNumbers);
    // Indented under the gutter box it depends on.
    cbViewLineNumbers_->setContentsMargins(20, 0, 0, 0);
    cbHighlightCurrLine_ =
        box("cbHighlightCurrLine", "Подсвечивать текущую строку", settings.HighlightCurrLine);
    cbKeepDocument_ = box("cbKeepDocument", "Сохранять документ между запусками", settings.KeepDocument);
    // The line-number box is usable only while the gutter box is checked, both at start and
    // whenever that box is toggled.
    cbViewLineNumbers_->setEnabled(settings.ViewGutter);
    connect(cbViewGutter_, &QCheckBox::toggled, cbViewLineNumbers_, &QWidget::setEnabled);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = new QPushButton(QRu("Принять"), this);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QRu("Отмена"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Every box is read as it stands, disabled ones included: a line-number box left checked while the
// gutter is off is still returned as true.
TCalcViewSettings TZCalcOptionsForm::Settings() const {
    TCalcViewSettings s;
    s.AutoChange = cbCalcAutoChange_->isChecked();
    s.ShowIntermediate = cbViewMainVars_->isChecked();
    s.ViewGutter = cbViewGutter_->isChecked();
    s.ViewLineNumbers = cbViewLineNumbers_->isChecked();
    s.HighlightCurrLine = cbHighlightCurrLine_->isChecked();
    s.KeepDocument = cbKeepDocument_->isChecked();
    return s;
}

} // namespace zc
