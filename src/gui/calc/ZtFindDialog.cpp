/*
 * Builds the find dialog and leaves the searching to its owner. "Найти далее" only calls OnFind,
 * and the owner reads the text and options through the getters, reports through SetStatus and
 * places the dialog with PlaceBeside. Showing the dialog or editing the text sets NewSearch for
 * the owner to read.
 */
#include "calc/ZtFindDialog.h"

#include "widgets/QtText.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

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
    // Disabled until there is text to search for.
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
    lbStatus_ = new QLabel(this);
    lbStatus_->setObjectName(QStringLiteral("lbStatus"));
    QPalette pal = lbStatus_->palette();
    pal.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
    lbStatus_->setPalette(pal);
    grid->addWidget(lbStatus_, 3, 0, 1, 3);
    // Any edit enables Find only for non-empty text, marks the next search as new and clears the
    // old status.
    connect(edSearchStr_, &QLineEdit::textChanged, this, [this](const QString& text) {
        btnFind_->setEnabled(!text.isEmpty());
        NewSearch = true;
        lbStatus_->clear();
    });
    connect(btnFind_, &QPushButton::clicked, this, [this] {
        // When OnFind is unset, the button does nothing.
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

void TZtFindDialog::SetStatus(const QString& text) {
    lbStatus_->setText(text);
}

QString TZtFindDialog::Status() const {
    return lbStatus_->text();
}

void TZtFindDialog::PlaceBeside(const QRect& line) {
    adjustSize();
    QScreen* screen = QGuiApplication::screenAt(line.center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    // Falls back to a 1024×768 area when no screen is known.
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // The frame's title bar and border: what the window system adds around the dialog.
    const int frameTop = frameGeometry().height() > height() ? frameGeometry().height() - height() : 30;
    const int gap = 12;
    const int h = height() + frameTop;
    int top = line.bottom() + gap;
    // In a 768-high area (bottom 767), take a line from 684 to 700 and h = 180. Below gives 712,
    // and 712 + 180 passes 767, so the dialog goes above at 684 − 12 − 180 = 492.
    if (top + h > area.bottom()) top = line.top() - gap - h;
    // The std::max keeps the upper bound from falling below the lower one when the dialog is
    // taller than the area, which pins it to the area's top.
    top = std::clamp(top, area.top(), std::max(area.top(), area.bottom() - h));
    // Starts 40 pixels right of the line's left edge and is kept inside the area horizontally.
    const int left = std::clamp(line.left() + 40, area.left(), std::max(area.left(), area.right() - width()));
    move(left, top);
}

// Every showing starts a new search, with the old text selected for typing over and no status.
void TZtFindDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    NewSearch = true;
    edSearchStr_->setFocus();
    edSearchStr_->selectAll();
    lbStatus_->clear();
}

} // namespace zc
