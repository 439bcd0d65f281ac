#include "calc/CalculatorPage.h"

#include "app/MultiLang.h"
#include "app/QtText.h"
#include "app/ZeltaDialogs.h"
#include "calc/CalcEditing.h"
#include "calc/CalcMemo.h"
#include "calc/CalcVarPanel.h"
#include "calc/SaveFuncForm.h"
#include "calc/SynCalcHighlighter.h"
#include "calc/ZCalcOptionsForm.h"
#include "calc/ZtFindDialog.h"
#include "chem/ZeltaChemicalPaint.h"
#include "common/Errors.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QEvent>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStyle>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zc {
namespace {

// The result field selects its whole text when it gets the focus, so the value can be copied.
class TSelectOnFocus : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn)
            if (auto* edit = qobject_cast<QLineEdit*>(watched))
                QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
        return false;
    }
};

QToolButton* ToolButton(QWidget* parent, const char* name, const char* hint, const QString& text,
                        const QIcon& icon = QIcon()) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(QRu(hint));
    if (icon.isNull())
        b->setText(text);
    else
        b->setIcon(icon);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumSize(26, 24);
    return b;
}

QString JoinLines(const std::vector<std::string>& lines) {
    QString text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) text += QLatin1Char('\n');
        text += Qs(lines[i]);
    }
    return text;
}

} // namespace

TCalculatorPage::TCalculatorPage(int mode, QWidget* parent) : QWidget(parent), mode_(mode) {
    page_.Lines = {std::string()};
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    splitter_ = new QSplitter(Qt::Vertical, this);
    splitter_->setChildrenCollapsible(false);
    outer->addWidget(splitter_);

    pnCalc_ = new QWidget(splitter_);
    pnCalc_->setObjectName(QStringLiteral("pnCalc"));
    pnCalc_->setMinimumHeight(176);
    BuildEditorPanel(pnCalc_);
    pnFuncVars_ = BuildFuncVarsPanel();
    splitter_->addWidget(pnCalc_);
    splitter_->addWidget(pnFuncVars_);
    splitter_->setStretchFactor(0, 3);
    splitter_->setStretchFactor(1, 2);

    highlighter_ = new TSynCalcHighlighter(page_.Syn, memo_->document());
    memo_->FindDialog()->OnFind = [this] { FindNext(); };
    memo_->DescriptionOf = [this](const std::string& word, std::string& description) {
        const TZtVarOtherInfo* other = page_.InputValues.FindOther(word);
        if (!other) return false;
        description = other->Description;
        return true;
    };
    connect(memo_->document(), &QTextDocument::contentsChange, this, &TCalculatorPage::OnContentsChange);

    AskOpenFile = [this](const QString& caption) {
        return QFileDialog::getOpenFileName(this, caption, QString(), QStringLiteral("*.zcf (*.zcf);;*.* (*)"));
    };
    AskSaveFile = [this](const QString& caption, bool formulaSet) {
        QFileDialog dialog(this, caption);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        if (formulaSet) {
            dialog.setNameFilters({QStringLiteral("*.zcf (*.zcf)"), QStringLiteral("*.* (*)")});
            dialog.setDefaultSuffix(QStringLiteral("zcf"));
        }
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().front()
                                                                                       : QString();
    };

    // The page starts decimal, in radians.
    rgCalcEdIzm_->button(page_.BaseIndex)->setChecked(true);
    rgCalcAngle_->button(page_.AngleIndex)->setChecked(true);
    RefreshFunctionList();
    ApplyViewSettings();
}

TCalculatorPage::~TCalculatorPage() {
    // The document goes before the highlighter's scanner does.
    disconnect(memo_->document(), nullptr, this, nullptr);
}

void TCalculatorPage::BuildEditorPanel(QWidget* pnCalc) {
    auto* layout = new QHBoxLayout(pnCalc);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    memo_ = new TciCalcMemo(pnCalc);
    layout->addWidget(memo_, 1);
    auto* column = new QVBoxLayout;
    column->setSpacing(1);
    QStyle* st = style();
    auto* save = ToolButton(pnCalc, "btnFuncSave", "Сохранить как функцию...", QStringLiteral("f(x)"));
    auto* split = ToolButton(pnCalc, "spbCalcSpliteLine", "Разбить строку на две", QStringLiteral("\\"));
    auto* autoSplit = ToolButton(pnCalc, "spbCalcAutoSpliteLine",
                                 "Автоматическое разбиение строки на части (по 55 символов)", QStringLiteral("\\\\"));
    auto* load = ToolButton(pnCalc, "sbLoadFormuls", "Загрузить...", {}, st->standardIcon(QStyle::SP_DialogOpenButton));
    auto* saveSet =
        ToolButton(pnCalc, "sbSaveFormuls", "Сохранить...", {}, st->standardIcon(QStyle::SP_DialogSaveButton));
    auto* find = ToolButton(pnCalc, "sbFind", "Найти... (Ctrl+F)", QRu("Н"),
                            st->standardIcon(QStyle::SP_FileDialogContentsView));
    auto* options = ToolButton(pnCalc, "sbOptions", "Настройки", QStringLiteral("..."),
                               st->standardIcon(QStyle::SP_FileDialogDetailedView));
    for (QToolButton* b : {save, split, autoSplit, load, saveSet, find, options}) column->addWidget(b);
    column->addStretch(1);
    layout->addLayout(column);
    connect(save, &QToolButton::clicked, this, &TCalculatorPage::SaveAsFunction);
    connect(split, &QToolButton::clicked, this, &TCalculatorPage::SplitLine);
    connect(autoSplit, &QToolButton::clicked, this, &TCalculatorPage::AutoSplitLine);
    connect(load, &QToolButton::clicked, this, &TCalculatorPage::LoadFormulaSet);
    connect(saveSet, &QToolButton::clicked, this, &TCalculatorPage::SaveFormulaSet);
    connect(find, &QToolButton::clicked, this, [this] { memo_->ShowFindDialog(); });
    connect(options, &QToolButton::clicked, this, &TCalculatorPage::ShowOptions);
}

QWidget* TCalculatorPage::BuildFuncVarsPanel() {
    auto* panel = new QWidget(splitter_);
    panel->setObjectName(QStringLiteral("pnFuncVars"));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(3);

    // The result line: compact mode, undo, the result in its frame, the error button.
    auto* resultRow = new QHBoxLayout;
    btnCalcCompact_ = new QPushButton(TextByKey("dzcalc146").empty() ? QRu("Свернуть") : Qs(TextByKey("dzcalc146")),
                                      panel);
    btnCalcCompact_->setObjectName(QStringLiteral("btnCalcCompact"));
    btnCalcCompact_->setFlat(true);
    btnCalcCompact_->setStyleSheet(QStringLiteral("QPushButton { color: #0000ff; padding: 2px 6px; }"));
    btnCalcCompact_->setFocusPolicy(Qt::NoFocus);
    auto* undo = ToolButton(panel, "btnCalcLineUndo", "Откат", {}, style()->standardIcon(QStyle::SP_ArrowBack));
    auto* frame = new QFrame(panel);
    frame->setObjectName(QStringLiteral("shCalcResult"));
    frame->setFrameShape(QFrame::Box);
    frame->setLineWidth(1);
    auto* frameLayout = new QHBoxLayout(frame);
    frameLayout->setContentsMargins(1, 1, 1, 1);
    edCalcResult_ = new QLineEdit(frame);
    edCalcResult_->setObjectName(QStringLiteral("edCalcResult"));
    edCalcResult_->setReadOnly(true);
    edCalcResult_->setFrame(false);
    edCalcResult_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont resultFont(QStringLiteral("Liberation Mono"));
    resultFont.setPixelSize(15);
    edCalcResult_->setFont(resultFont);
    QPalette pal = edCalcResult_->palette();
    pal.setColor(QPalette::Base, QColor(221, 220, 255));
    edCalcResult_->setPalette(pal);
    edCalcResult_->installEventFilter(new TSelectOnFocus(edCalcResult_));
    frameLayout->addWidget(edCalcResult_);
    sbCalcFindError_ = ToolButton(panel, "sbCalcFindError", "Показать строку с ошибкой", QStringLiteral("!"),
                                  style()->standardIcon(QStyle::SP_MessageBoxWarning));
    sbCalcFindError_->setEnabled(false);
    resultRow->addWidget(btnCalcCompact_);
    resultRow->addWidget(undo);
    resultRow->addWidget(frame, 1);
    resultRow->addWidget(sbCalcFindError_);
    layout->addLayout(resultRow);
    connect(btnCalcCompact_, &QPushButton::clicked, this, &TCalculatorPage::ToggleCompact);
    connect(undo, &QToolButton::clicked, this, [this] { memo_->undo(); });
    connect(sbCalcFindError_, &QToolButton::clicked, this, &TCalculatorPage::GoToError);

    lowerPart_ = new QWidget(panel);
    auto* lower = new QVBoxLayout(lowerPart_);
    lower->setContentsMargins(0, 0, 0, 0);
    lower->setSpacing(3);
    layout->addWidget(lowerPart_, 1);
    // Takes the room of the lower part while it is hidden, so the result line stays at the top.
    layout->addStretch(0);

    edCalcErr_ = new QLabel(lowerPart_);
    edCalcErr_->setObjectName(QStringLiteral("edCalcErr"));
    QFont errFont(QStringLiteral("Liberation Sans"));
    errFont.setPixelSize(13);
    edCalcErr_->setFont(errFont);
    edCalcErr_->setAutoFillBackground(true);
    pal = edCalcErr_->palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 221));
    pal.setColor(QPalette::WindowText, Qt::red);
    edCalcErr_->setPalette(pal);
    edCalcErr_->setMinimumHeight(QFontMetrics(errFont).height() + 4);
    edCalcErr_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lower->addWidget(edCalcErr_);

    auto* columns = new QHBoxLayout;
    lower->addLayout(columns, 1);

    // Number base and angle unit.
    auto* groups = new QVBoxLayout;
    auto radioGroup = [this](const char* name, const char* caption, std::initializer_list<const char*> items,
                             QButtonGroup*& group) {
        auto* box = new QGroupBox(QRu(caption), lowerPart_);
        box->setObjectName(QString::fromLatin1(name));
        auto* v = new QVBoxLayout(box);
        v->setSpacing(0);
        group = new QButtonGroup(box);
        int id = 0;
        for (const char* item : items) {
            auto* r = new QRadioButton(QRu(item), box);
            group->addButton(r, id++);
            v->addWidget(r);
        }
        return box;
    };
    groups->addWidget(radioGroup("rgCalcEdIzm", "Единицы исчисления ",
                                 {"Двоичная", "Восьмиричная", "Десятичная", "Шестнадцатиричная"}, rgCalcEdIzm_));
    groups->addWidget(radioGroup("rgCalcAngle", "Единицы углов", {"Градусы", "Радианы", "Рады"}, rgCalcAngle_));
    groups->addStretch(1);
    columns->addLayout(groups);
    connect(rgCalcEdIzm_, &QButtonGroup::idClicked, this, [this](int) { BaseOrAngleChanged(); });
    connect(rgCalcAngle_, &QButtonGroup::idClicked, this, [this](int) { BaseOrAngleChanged(); });

    // The functions.
    auto* funcs = new QVBoxLayout;
    auto* funcLabel = new QLabel(QRu("Функции:"), lowerPart_);
    funcLabel->setObjectName(QStringLiteral("Label130"));
    lbFuncList_ = new QListWidget(lowerPart_);
    lbFuncList_->setObjectName(QStringLiteral("lbFuncList"));
    lbFuncList_->setMinimumWidth(120);
    funcLabel->setBuddy(lbFuncList_);
    auto* funcRow = new QHBoxLayout;
    funcRow->addWidget(lbFuncList_, 2);
    auto* info = new QWidget(lowerPart_);
    info->setObjectName(QStringLiteral("pnFuncInfo"));
    auto* infoLayout = new QVBoxLayout(info);
    infoLayout->setContentsMargins(0, 0, 0, 0);
    reFuncInfo_ = new QTextEdit(info);
    reFuncInfo_->setObjectName(QStringLiteral("reFuncInfo"));
    reFuncInfo_->setReadOnly(true);
    infoLayout->addWidget(reFuncInfo_, 1);
    auto* funcButtons = new QHBoxLayout;
    btnFuncInsert_ = new QPushButton(QRu("Перенести"), info);
    btnFuncInsert_->setObjectName(QStringLiteral("btnFuncInsert"));
    btnFuncEdit_ = new QPushButton(QRu("Редактировать"), info);
    btnFuncEdit_->setObjectName(QStringLiteral("btnFuncEdit"));
    btnFuncDelete_ = new QPushButton(QRu("Удалить"), info);
    btnFuncDelete_->setObjectName(QStringLiteral("btnFuncDelete"));
    for (QPushButton* b : {btnFuncInsert_, btnFuncEdit_, btnFuncDelete_}) funcButtons->addWidget(b);
    infoLayout->addLayout(funcButtons);
    funcRow->addWidget(info, 3);
    funcs->addWidget(funcLabel);
    funcs->addLayout(funcRow, 1);
    columns->addLayout(funcs, 5);
    connect(lbFuncList_, &QListWidget::currentRowChanged, this, [this](int) { ShowFunctionInfo(); });
    connect(lbFuncList_, &QListWidget::itemDoubleClicked, this, [this] { InsertCall(); });
    connect(btnFuncInsert_, &QPushButton::clicked, this, &TCalculatorPage::InsertCall);
    connect(btnFuncEdit_, &QPushButton::clicked, this, &TCalculatorPage::EditFunction);
    connect(btnFuncDelete_, &QPushButton::clicked, this, &TCalculatorPage::DeleteFunction);

    // The variables.
    auto* vars = new QVBoxLayout;
    varHeaders_ = new QWidget(lowerPart_);
    auto* headers = new QHBoxLayout(varHeaders_);
    headers->setContentsMargins(3, 0, 0, 0);
    auto header = [this](const char* name, const char* text) {
        auto* l = new QLabel(QRu(text), varHeaders_);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    headers->addWidget(header("lbVarList", "Переменные"));
    headers->addWidget(header("lbVarListValues", "Значения"), 1, Qt::AlignHCenter);
    headers->addWidget(header("lbVarListMeasure", "Ед. изм."));
    auto* exportVars = ToolButton(varHeaders_, "sbSaveVars", "Сохранить список переменных...", QStringLiteral("..."),
                                  style()->standardIcon(QStyle::SP_DialogSaveButton));
    exportVars->setMinimumSize(18, 18);
    exportVars->setIconSize(QSize(12, 12));
    headers->addWidget(exportVars);
    connect(exportVars, &QToolButton::clicked, this, &TCalculatorPage::ExportVariables);
    varPanel_ = new TCalcVarPanel(lowerPart_);
    varPanel_->Syn = &page_.Syn;
    varPanel_->setMinimumWidth(220);
    vars->addWidget(varHeaders_);
    vars->addWidget(varPanel_, 1);
    columns->addLayout(vars, 6);
    varHeaders_->hide();
    varPanel_->hide();

    mnuVarName_ = new QMenu(this);
    mnuVarName_->setObjectName(QStringLiteral("mnuVarName"));
    mnuVarName_->addAction(QRu("Описание..."), this, &TCalculatorPage::EditDescription);
    mnuVarName_->addSeparator();
    mnuVarName_->addAction(QRu("Копировать в буфер"), this, &TCalculatorPage::CopyVariableName);
    mnuVarName_->addAction(QRu("Открыть поиск..."), this, &TCalculatorPage::FindVariable);
    varPanel_->LabelMenu = mnuVarName_;
    varPanel_->OnLabelEntered = [this](const std::string& name) { currentVarName_ = name; };
    varPanel_->OnLabelClicked = [this](const std::string& caption) {
        const TSynMarkChange change = page_.MarkVariable(caption);
        if (change.Slot == 0) return;
        if (change.Replaced) {
            // Every label is recoloured; the panel keeps its place.
            ShowPass(page_.Last());
        } else {
            varPanel_->Show(page_.Rows());
        }
        highlighter_->rehighlight();
    };
    varPanel_->OnValueTyped = [this](const std::string& name, const std::string& text) {
        bool ok = true;
        Run([&] {
            TCalcPass pass;
            ok = page_.InputValueTyped(name, text, &pass);
            return pass;
        });
        return ok;
    };
    varPanel_->OnMeasureTyped = [this](const std::string& name, const std::string& text) {
        page_.MeasureTyped(name, text);
    };
    return panel;
}

// --- the document ---------------------------------------------------------------------------------

QString TCalculatorPage::Text() const {
    return memo_->toPlainText();
}

void TCalculatorPage::SetText(const QString& text) {
    QTextCursor c(memo_->document());
    c.select(QTextCursor::Document);
    c.insertText(text);
}

void TCalculatorPage::MirrorAll() {
    page_.Lines.clear();
    for (QTextBlock b = memo_->document()->begin(); b.isValid(); b = b.next())
        page_.Lines.push_back(FromQsChars(b.text()));
}

void TCalculatorPage::OnContentsChange(int position, int removed, int added) {
    Q_UNUSED(removed);
    if (writing_) return;
    QTextDocument* doc = memo_->document();
    const int newCount = doc->blockCount();
    const int oldCount = static_cast<int>(page_.Lines.size());
    QTextBlock firstBlock = doc->findBlock(position);
    if (!firstBlock.isValid()) firstBlock = doc->lastBlock();
    QTextBlock lastBlock = doc->findBlock(position + added);
    if (!lastBlock.isValid()) lastBlock = doc->lastBlock();
    int first = firstBlock.blockNumber();
    int last = lastBlock.blockNumber();
    const int oldSpan = last - first + 1 - (newCount - oldCount);
    if (oldSpan < 1 || first + oldSpan > oldCount) {
        MirrorAll();
        first = 0;
        last = newCount - 1;
    } else {
        std::vector<std::string> fresh;
        for (QTextBlock b = firstBlock; b.isValid(); b = b.next()) {
            fresh.push_back(FromQsChars(b.text()));
            if (b == lastBlock) break;
        }
        // Only formats changed (the highlighter at work): nothing to calculate.
        if (newCount == oldCount && std::equal(fresh.begin(), fresh.end(), page_.Lines.begin() + first)) return;
        page_.Lines.erase(page_.Lines.begin() + first, page_.Lines.begin() + first + oldSpan);
        page_.Lines.insert(page_.Lines.begin() + first, std::make_move_iterator(fresh.begin()),
                           std::make_move_iterator(fresh.end()));
    }
    Run([&] { return page_.EditorChanged(first, last); });
}

void TCalculatorPage::Run(const std::function<TCalcPass()>& step) {
    RunGuarded([&] { ShowPass(step()); });
}

void TCalculatorPage::WriteLines(const std::vector<int>& lines) {
    if (lines.empty()) return;
    QTextDocument* doc = memo_->document();
    writing_ = true;
    QTextCursor c(doc);
    // A result written behind the marker belongs to the keystroke that caused it: one undo step.
    c.joinPreviousEditBlock();
    for (const int i : lines) {
        const QTextBlock block = doc->findBlockByNumber(i);
        if (!block.isValid() || i >= static_cast<int>(page_.Lines.size())) continue;
        const QString old = block.text();
        const QString neu = Qs(page_.Lines[i]);
        if (old == neu) continue;
        // Only the part that differs is replaced, so the caret before it stays where it was.
        qsizetype head = 0;
        while (head < old.size() && head < neu.size() && old[head] == neu[head]) ++head;
        qsizetype tail = 0;
        while (tail < old.size() - head && tail < neu.size() - head &&
               old[old.size() - 1 - tail] == neu[neu.size() - 1 - tail])
            ++tail;
        c.setPosition(block.position() + static_cast<int>(head));
        c.setPosition(block.position() + static_cast<int>(old.size() - tail), QTextCursor::KeepAnchor);
        c.insertText(neu.mid(head, neu.size() - head - tail));
    }
    c.endEditBlock();
    writing_ = false;
}

void TCalculatorPage::ReplaceDocument() {
    writing_ = true;
    QTextCursor c(memo_->document());
    c.beginEditBlock();
    c.select(QTextCursor::Document);
    c.insertText(JoinLines(page_.Lines));
    c.endEditBlock();
    writing_ = false;
    QTextCursor start(memo_->document());
    memo_->setTextCursor(start);
}

void TCalculatorPage::ShowPass(const TCalcPass& pass) {
    if (!pass.Ran) return;
    WriteLines(pass.ChangedLines);
    const QString result = Qs(pass.ResultText);
    edCalcResult_->setText(result);
    edCalcResult_->setCursorPosition(0);
    edCalcResult_->setToolTip(result);
    edCalcErr_->setText(Qs(pass.ErrorText));
    sbCalcFindError_->setEnabled(!pass.ErrorText.empty());
    const bool panel = page_.PanelVisible();
    if (panel) {
        if (pass.RowsRebuilt)
            varPanel_->Show(page_.Rows());
        else
            varPanel_->UpdateValues(page_.Rows());
    }
    varHeaders_->setVisible(panel);
    varPanel_->setVisible(panel);
}

void TCalculatorPage::BaseOrAngleChanged() {
    page_.BaseIndex = rgCalcEdIzm_->checkedId();
    page_.AngleIndex = rgCalcAngle_->checkedId();
    page_.Syn.NumberBase = static_cast<std::uint8_t>(page_.BaseIndex);
    highlighter_->rehighlight();
    Run([this] { return page_.Recompute(); });
}

// --- editing commands -----------------------------------------------------------------------------

void TCalculatorPage::SplitLine() {
    const QTextCursor caret = memo_->textCursor();
    const int y = caret.blockNumber();
    if (y >= static_cast<int>(page_.Lines.size())) return;
    std::vector<std::string> one{page_.Lines[y]};
    if (!SplitCalcLine(one, 0, caret.positionInBlock())) return;
    QTextCursor c = caret;
    c.clearSelection();
    c.insertText(QStringLiteral("\\\n"));
    memo_->setTextCursor(c);
    memo_->setFocus();
}

void TCalculatorPage::AutoSplitLine() {
    const QTextCursor caret = memo_->textCursor();
    const int y = caret.blockNumber();
    if (y >= static_cast<int>(page_.Lines.size())) return;
    const std::vector<std::string> pieces = zc::AutoSplitLine(page_.Lines[y]);
    if (pieces.empty()) return;
    QTextCursor c(caret.block());
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    c.insertText(JoinLines(pieces));
    memo_->setTextCursor(c);
    memo_->setFocus();
}

void TCalculatorPage::FindNext() {
    TZtFindDialog* dialog = memo_->FindDialog();
    QTextCursor caret = memo_->textCursor();
    if (caret.hasSelection()) {
        caret.setPosition(caret.selectionEnd());
        memo_->setTextCursor(caret);
    }
    const auto match = FindNextMatch(page_.Lines, caret.blockNumber(), caret.positionInBlock(),
                                     FromQsChars(dialog->SearchText()), dialog->WordsOnly(), dialog->MatchCase());
    dialog->NewSearch = false;
    if (!match) {
        ShowMessageBox(Ru("Ничего не найдено"));
        return;
    }
    const QTextBlock block = memo_->document()->findBlockByNumber(match->Line);
    QTextCursor found(block);
    found.setPosition(block.position() + match->Column);
    found.setPosition(block.position() + match->Column + match->Length, QTextCursor::KeepAnchor);
    memo_->setTextCursor(found);
    memo_->ensureCursorVisible();
}

void TCalculatorPage::GoToError() {
    const QTextBlock block = memo_->document()->findBlockByNumber(std::max(page_.ErrorLine - 1, 0));
    if (!block.isValid()) return;
    memo_->setTextCursor(QTextCursor(block));
    memo_->ensureCursorVisible();
    memo_->setFocus();
}

// --- functions ------------------------------------------------------------------------------------

void TCalculatorPage::LoadLibrary() {
    TZtLibraryLoad load;
    RunGuarded([&] { load = page_.LoadLibrary(); });
    RefreshFunctionList();
    highlighter_->rehighlight();
    if (load.Damaged()) ShowMessageBox(load.ReportText(page_.Library.Path()));
}

void TCalculatorPage::RefreshFunctionList() {
    const QString selected = lbFuncList_->currentItem() ? lbFuncList_->currentItem()->text() : QString();
    reFuncInfo_->clear();
    {
        const QSignalBlocker block(lbFuncList_);
        lbFuncList_->clear();
        for (int i = 0; i < page_.Engine.Functions.Count(); ++i)
            lbFuncList_->addItem(Qs(page_.Engine.Functions.Item(i).Name));
        if (!selected.isEmpty()) {
            const QList<QListWidgetItem*> found = lbFuncList_->findItems(selected, Qt::MatchExactly);
            if (!found.isEmpty()) lbFuncList_->setCurrentItem(found.front());
        }
    }
    ShowFunctionInfo();
}

void TCalculatorPage::ShowFunctionInfo() {
    reFuncInfo_->clear();
    QListWidgetItem* item = lbFuncList_->currentItem();
    const TZtFuncInfo* info = item ? page_.Engine.Functions.Find(FromQs(item->text())) : nullptr;
    btnFuncInsert_->setEnabled(info != nullptr);
    btnFuncEdit_->setEnabled(info && info->Kind != 0);
    btnFuncDelete_->setEnabled(info && info->Kind != 0);
    if (!info) return;
    QTextCursor c(reFuncInfo_->document());
    for (const TFuncInfoRun& run : FunctionInfoRuns(*info)) {
        if (run.LineBreak) c.insertBlock();
        QTextCharFormat f;
        f.setForeground(ColorFromBgr(run.Color));
        f.setFontWeight(run.Bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(run.Italic);
        c.insertText(Qs(run.Text), f);
    }
}

void TCalculatorPage::InsertCall() {
    QListWidgetItem* item = lbFuncList_->currentItem();
    const TZtFuncInfo* info = item ? page_.Engine.Functions.Find(FromQs(item->text())) : nullptr;
    if (!info) return;
    std::size_t caretOffset = 0;
    const QString call = Qs(FunctionCallText(*info, &caretOffset));
    QTextCursor c = memo_->textCursor();
    c.clearSelection();
    const int start = c.position();
    c.insertText(call);
    c.setPosition(start + static_cast<int>(caretOffset));
    memo_->setTextCursor(c);
    memo_->setFocus();
}

void TCalculatorPage::EditFunction() {
    QListWidgetItem* item = lbFuncList_->currentItem();
    if (!item || !page_.EditFunction(FromQs(item->text()))) return;
    ReplaceDocument();
    Run([this] { return page_.EditorChanged(); });
}

void TCalculatorPage::DeleteFunction() {
    QListWidgetItem* item = lbFuncList_->currentItem();
    if (!item) return;
    const std::string name = FromQs(item->text());
    const TZtFuncInfo* info = page_.Engine.Functions.Find(name);
    if (!info || info->Kind == 0) return;
    if (MessageDialog(TextByKey("dzcalc130"), TMsgDlgType::Confirmation, {TMsgDlgBtn::Yes, TMsgDlgBtn::No}) != mrYes)
        return;
    if (info->Kind == 2) {
        ShowMessageBox(TextByKey("dzcalc131"));
        return;
    }
    RunGuarded([&] { page_.DeleteFunction(name); });
    RefreshFunctionList();
    highlighter_->rehighlight();
    Run([this] { return page_.Recompute(); });
}

void TCalculatorPage::SaveAsFunction() {
    if (!page_.MultiCalc.ErrorText.empty()) {
        ShowMessageBox(TextByKey("dzcalc128"));
        return;
    }
    TSaveFuncForm dialog(page_, mode_, this);
    if (dialog.exec() != QDialog::Accepted) return;
    RefreshFunctionList();
    const QList<QListWidgetItem*> found = lbFuncList_->findItems(dialog.NameEdit()->text(), Qt::MatchFixedString);
    if (!found.isEmpty()) lbFuncList_->setCurrentItem(found.front());
    ShowFunctionInfo();
    highlighter_->rehighlight();
    Run([this] { return page_.Recompute(); });
}

// --- formula sets ---------------------------------------------------------------------------------

void TCalculatorPage::SaveFormulaSet() {
    const QString path = AskSaveFile(QRu("Сохранить..."), true);
    if (path.isEmpty()) return;
    RunGuarded([&] { page_.SaveFormulaSet(FromQs(path)); });
}

void TCalculatorPage::LoadFormulaSet() {
    const QString path = AskOpenFile(QRu("Загрузить..."));
    if (path.isEmpty()) return;
    TCalcPass pass;
    std::string error;
    RunGuarded([&] { error = page_.LoadFormulaSet(FromQs(path), &pass); });
    if (!error.empty()) {
        ShowMessageBox(error);
        return;
    }
    ReplaceDocument();
    ShowPass(pass);
}

void TCalculatorPage::ExportVariables() {
    const QString path = AskSaveFile(QRu("Сохранить список переменных"), false);
    if (path.isEmpty()) return;
    RunGuarded([&] { page_.ExportVariables(FromQs(path)); });
}

// --- the variable label menu ----------------------------------------------------------------------

void TCalculatorPage::EditDescription() {
    if (currentVarName_.empty()) return;
    bool ok = false;
    const QString text = QInputDialog::getText(this, QRu("Описание переменной"), QRu("Описание"), QLineEdit::Normal,
                                               Qs(page_.Description(currentVarName_)), &ok);
    if (!ok) return;
    page_.SetDescription(currentVarName_, FromQs(text));
    varPanel_->Show(page_.Rows());
}

void TCalculatorPage::CopyVariableName() {
    if (QClipboard* clipboard = QApplication::clipboard()) clipboard->setText(Qs(currentVarName_));
}

void TCalculatorPage::FindVariable() {
    QTextCursor c = memo_->textCursor();
    c.clearSelection();
    memo_->setTextCursor(c);
    memo_->FindDialog()->SetSearchText(Qs(currentVarName_));
    memo_->ShowFindDialog();
}

// --- settings -------------------------------------------------------------------------------------

void TCalculatorPage::ApplyViewSettings() {
    memo_->SetGutterVisible(page_.ViewGutter);
    memo_->SetLineNumbersVisible(page_.ViewLineNumbers);
    memo_->SetHighlightCurrentLine(page_.HighlightCurrLine);
}

void TCalculatorPage::ShowOptions() {
    TCalcViewSettings s;
    s.AutoChange = page_.AutoChange;
    s.ShowIntermediate = page_.ShowIntermediate;
    s.ViewGutter = memo_->GutterVisible();
    s.ViewLineNumbers = memo_->LineNumbersVisible();
    s.HighlightCurrLine = memo_->HighlightCurrentLine();
    TZCalcOptionsForm dialog(s, this);
    if (dialog.exec() != QDialog::Accepted) return;
    s = dialog.Settings();
    page_.AutoChange = s.AutoChange;
    page_.ShowIntermediate = s.ShowIntermediate;
    page_.ViewGutter = s.ViewGutter;
    page_.ViewLineNumbers = s.ViewLineNumbers;
    page_.HighlightCurrLine = s.HighlightCurrLine;
    ApplyViewSettings();
}

void TCalculatorPage::ApplyOptions(const TZeltaCalcOptions& options) {
    page_.ApplyOptions(options);
    ApplyViewSettings();
}

void TCalculatorPage::SaveOptions(TZeltaCalcOptions& options) {
    page_.SaveOptions(options);
}

// --- compact mode ---------------------------------------------------------------------------------

int TCalculatorPage::CollapsedHeight() const {
    const QWidget* w = window();
    // Down to the result line, with the page's bottom margin and the window's frame below it.
    const int resultBottom = edCalcResult_->mapTo(w, QPoint(0, edCalcResult_->height())).y();
    return resultBottom + 12;
}

void TCalculatorPage::ToggleCompact() {
    if (page_.Compact)
        Expand();
    else
        Collapse();
}

void TCalculatorPage::Collapse() {
    QWidget* w = window();
    // Geometry as it stands now: a page just shown again may not have been laid out yet.
    if (w->layout()) w->layout()->activate();
    if (!page_.Compact || collapsedEditorHeight_ <= 0) collapsedEditorHeight_ = pnCalc_->height();
    if (!page_.Compact) {
        page_.UnCompH = w->height();
        page_.UnCompW = w->width();
        savedMinimumHeight_ = w->minimumHeight();
    } else if (savedMinimumHeight_ == 0) {
        savedMinimumHeight_ = w->minimumHeight();
    }
    page_.Compact = true;
    btnCalcCompact_->setText(Qs(TextByKey("dzcalc147")));
    lowerPart_->hide();
    // The editor keeps the height it had when the page was collapsed.
    splitter_->setSizes({collapsedEditorHeight_, std::max(splitter_->height() - collapsedEditorHeight_, 1)});
    if (w->layout()) w->layout()->activate();
    const int height = CollapsedHeight();
    w->setMinimumHeight(height);
    w->resize(w->width(), height);
    splitter_->setSizes({collapsedEditorHeight_, std::max(splitter_->height() - collapsedEditorHeight_, 1)});
    memo_->setFocus();
}

void TCalculatorPage::Expand() {
    QWidget* w = window();
    page_.Compact = false;
    btnCalcCompact_->setText(Qs(TextByKey("dzcalc146")));
    lowerPart_->show();
    w->setMinimumHeight(savedMinimumHeight_ > 0 ? savedMinimumHeight_ : 0);
    w->resize(w->width(), std::max(page_.UnCompH, w->minimumHeight()));
}

void TCalculatorPage::PageLeft() {
    if (!page_.Compact) return;
    QWidget* w = window();
    w->setMinimumHeight(savedMinimumHeight_ > 0 ? savedMinimumHeight_ : 0);
    w->resize(page_.UnCompW > 0 ? page_.UnCompW : w->width(), std::max(page_.UnCompH, w->minimumHeight()));
}

void TCalculatorPage::PageEntered() {
    memo_->setFocus();
    if (page_.Compact) Collapse();
}

} // namespace zc
