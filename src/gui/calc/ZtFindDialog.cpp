#include "calc/ZtFindDialog.h"

#include "app/QtText.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zc {

TZtFindDialog::TZtFindDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ZtFindDialog"));
    setWindowTitle(QRu("Найти"));
    auto* grid = new QGridLayout(this);
    auto* what = new QLabel(QRu("Что:"), this);
    edSearchStr_ = new QLineEdit(this);
    edSearchStr_->setObjectName(QStringLiteral("edSearchStr"));
    edSearchStr_->setMinimumWidth(220);
    what->setBuddy(edSearchStr_);
    cbWordsOnly_ = new QCheckBox(QRu("Только слово целиком"), this);
    cbWordsOnly_->setObjectName(QStringLiteral("cbWordsOnly"));
    cbReg_ = new QCheckBox(QRu("С учетом регистра"), this);
    cbReg_->setObjectName(QStringLiteral("cbReg"));
    btnFind_ = new QPushButton(QRu("Найти далее"), this);
    btnFind_->setObjectName(QStringLiteral("btnFind"));
    btnFind_->setDefault(true);
    btnFind_->setEnabled(false);
    auto* cancel = new QPushButton(QRu("Отмена"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    grid->addWidget(what, 0, 0);
    grid->addWidget(edSearchStr_, 0, 1);
    grid->addWidget(cbWordsOnly_, 1, 1);
    grid->addWidget(cbReg_, 2, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btnFind_);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    grid->addLayout(buttons, 0, 2, 3, 1);
    connect(edSearchStr_, &QLineEdit::textChanged, this, [this](const QString& text) {
        btnFind_->setEnabled(!text.isEmpty());
        NewSearch = true;
    });
    connect(btnFind_, &QPushButton::clicked, this, [this] {
        if (OnFind) OnFind();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString TZtFindDialog::SearchText() const {
    return edSearchStr_->text();
}
void TZtFindDialog::SetSearchText(const QString& text) {
    edSearchStr_->setText(text);
}
bool TZtFindDialog::WordsOnly() const {
    return cbWordsOnly_->isChecked();
}
bool TZtFindDialog::MatchCase() const {
    return cbReg_->isChecked();
}

void TZtFindDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    NewSearch = true;
    edSearchStr_->setFocus();
    edSearchStr_->selectAll();
}

} // namespace zc
