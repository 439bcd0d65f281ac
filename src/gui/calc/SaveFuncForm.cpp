/*
 * Builds the dialog that saves the calculator page's document as a function. It holds a name
 * field, the arguments in call order with up and down buttons, a place of saving, a comment and a
 * read-only header preview. The list starts in ArgumentOrder's order, and each reorder or name
 * edit rebuilds the preview from the name and the list as shown. On "Сохранить" the name is
 * checked and an existing function is refused or replaced after confirmation.
 * TCalcPage::SaveFunction then gets the name, the listed arguments in their order and the comment.
 */
#include "calc/SaveFuncForm.h"

#include "calc/CalcEditing.h"
#include "calc/CalcPage.h"
#include "common/MultiLang.h"
#include "common/Text1251.h"
#include "widgets/QtText.h"
#include "widgets/ZeltaDialogs.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace zc {

namespace {

// The document's variables in list order; for a function loaded into the editor to be changed, its
// parameters keep their order first, so that saving it again does not swap the arguments of the
// calls already written.
std::vector<std::string> ArgumentOrder(const TCalcPage& page) {
    std::vector<std::string> names = page.VariableNames();
    const TZtFuncInfo* edited =
        page.EditedName.empty() ? nullptr : page.Engine.Functions.Find(page.EditedName);
    if (!edited || edited->Kind == 0) return names;
    std::vector<std::string> ordered;
    // Each parameter of the edited function is looked up among the variables, and a parameter with
    // no variable of its name is skipped. For names {a, b, c} and parameters {c, a}, ordered
    // becomes {c, a} and names keeps {b}.
    for (const std::string& param : edited->Params)
        for (auto it = names.begin(); it != names.end(); ++it)
            if (SameText1251(*it, param)) {
                ordered.push_back(*it);
                // erase invalidates the iterator, so the loop must break right after it; removing
                // the match also keeps a repeated parameter name from taking the same variable
                // twice.
                names.erase(it);
                break;
            }
    // Variables that are not parameters follow in list order, so the example ends as {c, a, b}.
    ordered.insert(ordered.end(), names.begin(), names.end());
    return ordered;
}

} // namespace

TSaveFuncForm::TSaveFuncForm(TCalcPage& page, int mode, QWidget* parent)
    : QDialog(parent), page_(page), mode_(mode) {
    setObjectName(QStringLiteral("SaveFuncForm"));
    setWindowTitle(QRu("Сохранение функции"));
    // Column 0 holds the name in rows 0–1 and the arguments in rows 2–3. The place box spans those
    // four rows in column 1. The comment, the preview and the buttons span both columns in rows 4
    // to 7.
    auto* grid = new QGridLayout(this);

    auto* nameLabel = new QLabel(QRu("Имя функции:"), this);
    edFuncName_ = new QLineEdit(Qs(page.EditedName), this);
    edFuncName_->setObjectName(QStringLiteral("edFuncName"));
    nameLabel->setBuddy(edFuncName_);
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(edFuncName_, 1, 0);

    auto* argsLabel = new QLabel(QRu("Аргументы"), this);
    lbArgs_ = new QListWidget(this);
    lbArgs_->setObjectName(QStringLiteral("lbArgs"));
    for (const std::string& name : ArgumentOrder(page)) lbArgs_->addItem(Qs(name));
    argsLabel->setBuddy(lbArgs_);
    btnArgUp_ = new QPushButton(style()->standardIcon(QStyle::SP_ArrowUp), QString(), this);
    btnArgUp_->setObjectName(QStringLiteral("btnArgUp"));
    btnArgUp_->setToolTip(QRu("Переместить вверх"));
    btnArgDown_ = new QPushButton(style()->standardIcon(QStyle::SP_ArrowDown), QString(), this);
    btnArgDown_->setObjectName(QStringLiteral("btnArgDown"));
    btnArgDown_->setToolTip(QRu("Переместить вниз"));
    auto* arrows = new QVBoxLayout;
    arrows->addWidget(btnArgUp_);
    arrows->addWidget(btnArgDown_);
    arrows->addStretch(1);
    auto* args = new QHBoxLayout;
    args->addWidget(lbArgs_, 1);
    args->addLayout(arrows);
    grid->addWidget(argsLabel, 2, 0);
    grid->addLayout(args, 3, 0);

    auto* place = new QGroupBox(QRu("Место сохранения"), this);
    auto* placeLayout = new QVBoxLayout(place);
    rbUser_ = new QRadioButton(QRu("пользовательская функция"), place);
    rbUser_->setChecked(true);
    rbCommon_ = new QRadioButton(QRu("общая функция"), place);
    // Common functions live in a host program's base; none is ever connected here.
    rbCommon_->setVisible(mode == 0);
    // Disabled in every mode, so the user place checked above is the only one that can be chosen.
    rbCommon_->setEnabled(false);
    placeLayout->addWidget(rbUser_);
    placeLayout->addWidget(rbCommon_);
    placeLayout->addStretch(1);
    grid->addWidget(place, 0, 1, 4, 1);

    auto* commentLabel = new QLabel(QRu("Комментарий:"), this);
    mmComment_ = new QPlainTextEdit(this);
    mmComment_->setObjectName(QStringLiteral("mmComment"));
    mmComment_->setTabChangesFocus(true);
    // Four text lines plus 12 pixels: with a line spacing of 16 the box is 76 pixels high.
    mmComment_->setFixedHeight(mmComment_->fontMetrics().lineSpacing() * 4 + 12);
    commentLabel->setBuddy(mmComment_);
    grid->addWidget(commentLabel, 4, 0, 1, 2);
    grid->addWidget(mmComment_, 5, 0, 1, 2);

    edFuncInfo_ = new QLineEdit(this);
    edFuncInfo_->setObjectName(QStringLiteral("edFuncInfo"));
    edFuncInfo_->setReadOnly(true);
    edFuncInfo_->setFocusPolicy(Qt::NoFocus);
    QFont mono(QStringLiteral("Liberation Mono"));
    mono.setPointSize(10);
    mono.setBold(true);
    edFuncInfo_->setFont(mono);
    edFuncInfo_->setStyleSheet(
        QStringLiteral("QLineEdit { color: #008000; background: rgb(221, 220, 255); }"));
    grid->addWidget(edFuncInfo_, 6, 0, 1, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* save = new QPushButton(QRu("Сохранить"), this);
    save->setObjectName(QStringLiteral("btnSave"));
    save->setDefault(true);
    save->setAutoDefault(true);
    auto* cancel = new QPushButton(QRu("Отмена"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 7, 0, 1, 2);

    // Only name edits update the preview by signal; a reorder updates it in MoveArg.
    connect(edFuncName_, &QLineEdit::textChanged, this, &TSaveFuncForm::UpdatePreview);
    connect(lbArgs_, &QListWidget::currentRowChanged, this, &TSaveFuncForm::UpdateArrows);
    connect(btnArgUp_, &QPushButton::clicked, this, [this] { MoveArg(-1); });
    connect(btnArgDown_, &QPushButton::clicked, this, [this] { MoveArg(1); });
    connect(save, &QPushButton::clicked, this, &TSaveFuncForm::SaveClicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(460, 380);
}

// Runs on each showing. If a user function has the name in the field, its description fills the
// comment; otherwise the comment is left as it is. The arrows and the preview are then brought in
// line with the list.
void TSaveFuncForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (const TZtFuncInfo* f = page_.Engine.Functions.FindUser(FromQs(edFuncName_->text())))
        mmComment_->setPlainText(Qs(f->Description));
    UpdateArrows();
    UpdatePreview();
    edFuncName_->setFocus();
}

void TSaveFuncForm::UpdatePreview() {
    std::vector<std::string> params;
    for (int i = 0; i < lbArgs_->count(); ++i) params.push_back(FromQs(lbArgs_->item(i)->text()));
    edFuncInfo_->setText(QLatin1Char(' ') + Qs(FunctionHeader(FromQs(edFuncName_->text()), params)));
}

void TSaveFuncForm::UpdateArrows() {
    const int row = lbArgs_->currentRow();
    // Both arrows need at least two arguments and a selected row. With three items, row 0 enables
    // only Down, row 2 only Up and row 1 both; with one item or no selection (row −1), both are
    // off.
    const bool usable = lbArgs_->count() >= 2 && row >= 0;
    btnArgUp_->setEnabled(usable && row > 0);
    btnArgDown_->setEnabled(usable && row < lbArgs_->count() - 1);
}

void TSaveFuncForm::MoveArg(int delta) {
    const int row = lbArgs_->currentRow();
    const int to = row + delta;
    // Moves past either end do nothing: Up on row 0 gives to = −1, and Down on the last row gives
    // to = count.
    if (row < 0 || to < 0 || to >= lbArgs_->count()) return;
    // The same item is taken out and put back at its new row; row 1 with delta −1 lands at row 0
    // and stays selected.
    QListWidgetItem* item = lbArgs_->takeItem(row);
    lbArgs_->insertItem(to, item);
    lbArgs_->setCurrentRow(to);
    UpdateArrows();
    UpdatePreview();
}

void TSaveFuncForm::Refuse(const std::string& message) {
    ShowMessageBox(message);
    edFuncName_->setFocus();
}

void TSaveFuncForm::SaveClicked() {
    const std::string name = FromQs(edFuncName_->text());
    // A non-empty message from CheckFunctionName is the reason the name is rejected; the dialog
    // stays open with focus on the name.
    if (std::string problem = CheckFunctionName(name); !problem.empty()) return Refuse(problem);
    const TZtFuncInfo* existing = page_.Engine.Functions.Find(name);
    // A function of kind 0 under this name is never replaced.
    if (existing && existing->Kind == 0) return Refuse(TextByKey("dzcalc160"));
    // Any other existing function is overwritten only on Yes; No leaves the dialog open.
    if (existing) {
        if (MessageDialog(TextByKey("dzcalc161"), TMsgDlgType::Confirmation,
                          {TMsgDlgBtn::Yes, TMsgDlgBtn::No}) != mrYes)
            return;
    } else if (mode_ == 0) {
        // A new function in mode 0 needs an identifier from the host's base.
        return Refuse(TextByKey("dzcalc162"));
    }
    // The arguments in the order shown become the saved parameter order.
    std::vector<std::string> params;
    for (int i = 0; i < lbArgs_->count(); ++i) params.push_back(FromQs(lbArgs_->item(i)->text()));
    // A library that cannot be written is reported; the dialog stays open to try again.
    bool saved = false;
    RunGuarded([&] {
        page_.SaveFunction(name, params, FromQs(mmComment_->toPlainText()));
        // Set only after SaveFunction returns, so a save that does not complete leaves the flag
        // false and skips accept.
        saved = true;
    });
    if (saved) accept();
}

} // namespace zc
