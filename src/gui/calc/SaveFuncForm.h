#pragma once
// "Сохранение функции": the document saved as a user function under a checked name, with its
// variables as parameters in the order the user arranges.
#include <QDialog>

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace zc {

class TCalcPage;

class TSaveFuncForm : public QDialog {
    Q_OBJECT
public:
    // `mode`: the program's mode (the place "общая функция" shows only in mode 0).
    TSaveFuncForm(TCalcPage& page, int mode, QWidget* parent = nullptr);

    QLineEdit* NameEdit() const { return edFuncName_; }
    QListWidget* Args() const { return lbArgs_; }
    QPlainTextEdit* Comment() const { return mmComment_; }
    QLineEdit* Preview() const { return edFuncInfo_; }
    QPushButton* UpButton() const { return btnArgUp_; }
    QPushButton* DownButton() const { return btnArgDown_; }
    // "Сохранить": checks the name, asks before replacing, saves; closes with OK on success.
    void SaveClicked();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void UpdatePreview();
    void UpdateArrows();
    void MoveArg(int delta);
    void Refuse(const std::string& message);

    TCalcPage& page_;
    int mode_;
    QLineEdit* edFuncName_;
    QListWidget* lbArgs_;
    QPushButton* btnArgUp_;
    QPushButton* btnArgDown_;
    QPlainTextEdit* mmComment_;
    QLineEdit* edFuncInfo_;
    QRadioButton* rbUser_;
    QRadioButton* rbCommon_;
};

} // namespace zc
