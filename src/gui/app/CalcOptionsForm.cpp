/*
 * Hot-key dialog: the stored virtual-key code and modifier bits are shown in a key-sequence field
 * through KeySequenceOf, and after the dialog closes the caller reads them back with Key, which
 * converts them through VirtualKeyOf.
 */
#include "app/CalcOptionsForm.h"

#include "app/GlobalHotKey.h"
#include "widgets/QtText.h"

#include <QKeySequenceEdit>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zc {

TCalcOptionsForm::TCalcOptionsForm(int vk, int shifts, bool available, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CalcOptionsForm"));
    setWindowTitle(QRu("Настройки"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QRu("Горячая клавиша для вызова из трея"), this));
    edit_ = new QKeySequenceEdit(KeySequenceOf(vk, shifts), this);
    edit_->setObjectName(QStringLiteral("edHotKey"));
    layout->addWidget(edit_);
    // The key field stays editable either way; only the note tells the user that the key will not
    // work globally.
    if (!available) {
        auto* note = new QLabel(QRu("Рабочий стол не поддерживает глобальные клавиши: клавиша сохранится, "
                                    "но вызывать окно придётся щелчком по значку в области уведомлений."),
                                this);
        note->setObjectName(QStringLiteral("lbNoGlobalKeys"));
        note->setWordWrap(true);
        layout->addWidget(note);
    }
    auto* close = new QPushButton(QRu("Закрыть"), this);
    close->setDefault(true);
    // The only button accepts, and the caller reads the field without looking at how the dialog
    // ended.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(close, 0, Qt::AlignRight);
    setMinimumWidth(320);
}

bool TCalcOptionsForm::Key(int& vk, int& shifts) const {
    return VirtualKeyOf(edit_->keySequence(), vk, shifts);
}

} // namespace zc
