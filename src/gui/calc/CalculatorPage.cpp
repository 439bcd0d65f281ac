/*
 * Builds the calculator page: a vertical splitter with the formula editor and its tool column on
 * top, and below it the result line and a lower part with the number-base and angle radio groups,
 * the function list with its info and buttons, and the variable panel. The page's data and logic
 * live in page_; the widgets only forward to it. The editor's document reports changes to
 * OnContentsChange before the highlighter is attached, and the variable panel's callbacks send
 * typed values, units and mark clicks to page_. The constructor builds the panels, wires the
 * callbacks, then selects the radio buttons from page_, fills the function list, applies the view
 * settings and adds the shortcuts.
 */
#include "calc/CalculatorPage.h"

#include "calc/CalcEditing.h"
#include "calc/CalcMemo.h"
#include "calc/CalcVarPanel.h"
#include "calc/SaveFuncForm.h"
#include "calc/SynCalcHighlighter.h"
#include "calc/ZCalcOptionsForm.h"
#include "calc/ZtFindDialog.h"
#include "common/Errors.h"
#include "common/MultiLang.h"
#include "widgets/FileDialogs.h"
#include "widgets/PaintedIcons.h"
#include "widgets/QtText.h"
#include "widgets/ZeltaChemicalNav.h"
#include "widgets/ZeltaChemicalPaint.h"
#include "widgets/ZeltaDialogs.h"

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
#include <QShortcut>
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
    // The selection is deferred to the event loop so it runs after the edit has handled the focus
    // change and any click that caused it; the edit is the timer's context, so nothing runs if the
    // edit is gone. Returning false lets the edit still get the event.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn)
            if (auto* edit = qobject_cast<QLineEdit*>(watched))
                QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
        return false;
    }
};

// The icon wins when given; the text shows only for a button without an icon, as for the split
// buttons.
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
    // Reached by Tab; a click leaves the focus where the user types. A flat button shows no focus of
    // its own: it is framed while it has it.
    b->setFocusPolicy(Qt::TabFocus);
    FrameFocus(b);
    b->setMinimumSize(26, 24);
    return b;
}

} // namespace

TCalculatorPage::TCalculatorPage(int mode, QWidget* parent) : QWidget(parent), mode_(mode) {
    // The page starts as a document of one empty line.
    page_.Lines = {std::string()};
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    splitter_ = new QSplitter(Qt::Vertical, this);
    // Neither part can be dragged shut; the editor part also keeps at least 176 pixels.
    splitter_->setChildrenCollapsible(false);
    outer->addWidget(splitter_);

    pnCalc_ = new QWidget(splitter_);
    pnCalc_->setObjectName(QStringLiteral("pnCalc"));
    pnCalc_->setMinimumHeight(176);
    BuildEditorPanel(pnCalc_);
    pnFuncVars_ = BuildFuncVarsPanel();
    splitter_->addWidget(pnCalc_);
    splitter_->addWidget(pnFuncVars_);
    // Extra height is shared 3 to 2 between the editor part and the lower panel.
    splitter_->setStretchFactor(0, 3);
    splitter_->setStretchFactor(1, 2);

    // The page hears of a change before the highlighter does; the lines it rewrites in answer are
    // recoloured where they are written.
    connect(memo_->document(), &QTextDocument::contentsChange, this, &TCalculatorPage::OnContentsChange);
    // The highlighter reads the same page_.Syn that the variable panel uses for its mark colours,
    // so both show the same marks.
    highlighter_ = new TSynCalcHighlighter(page_.Syn, memo_->document());
    connect(memo_, &QPlainTextEdit::cursorPositionChanged, this, &TCalculatorPage::StateChanged);
    memo_->FindDialog()->OnFind = [this] { FindNext(); };
    // The editor's hint comes from the other information of the input values; a word without an
    // entry returns false and shows no hint.
    memo_->DescriptionOf = [this](const std::string& word, std::string& description) {
        const TZtVarOtherInfo* other = page_.InputValues.FindOther(word);
        if (!other) return false;
        description = other->Description;
        return true;
    };

    AskOpenFile = [this](const QString& caption) {
        return AskOpenFileName(this, caption, {QStringLiteral("*.zcf (*.zcf)"), QStringLiteral("*.* (*)")});
    };
    // Saving a formula set offers the .zcf filter, adds that suffix by default and starts at the
    // current file name; any other save offers all files only.
    AskSaveFile = [this](const QString& caption, bool formulaSet) {
        if (!formulaSet) return AskSaveFileName(this, caption, {QStringLiteral("*.* (*)")});
        return AskSaveFileName(this, caption, {QStringLiteral("*.zcf (*.zcf)"), QStringLiteral("*.* (*)")},
                               QStringLiteral("zcf"), QsFromPath(page_.FileName));
    };

    // The page starts decimal, in radians.
    rgCalcEdIzm_->button(page_.BaseIndex)->setChecked(true);
    rgCalcAngle_->button(page_.AngleIndex)->setChecked(true);
    RefreshFunctionList();
    ApplyViewSettings();
    AddShortcuts();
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
    // Tab leaves the editor for the page's other controls (blanks are what a formula is spaced with).
    memo_->setTabChangesFocus(true);
    layout->addWidget(memo_, 1);
    auto* column = new QVBoxLayout;
    column->setSpacing(1);
    auto* save =
        ToolButton(pnCalc, "btnFuncSave", "Сохранить как функцию... (Ctrl+Shift+S)", QStringLiteral("f(x)"));
    auto* split = ToolButton(pnCalc, "spbCalcSpliteLine", "Разбить строку на две", QStringLiteral("\\"));
    auto* autoSplit =
        ToolButton(pnCalc, "spbCalcAutoSpliteLine",
                   "Автоматическое разбиение строки на части (по 55 символов)", QStringLiteral("\\\\"));
    auto* load = ToolButton(pnCalc, "sbLoadFormuls", "Загрузить... (Ctrl+O)", {}, PaintedIcon(PaintFolder));
    auto* saveSet = ToolButton(pnCalc, "sbSaveFormuls", "Сохранить...", {}, PaintedIcon(PaintDisk));
    auto* find = ToolButton(pnCalc, "sbFind", "Найти... (Ctrl+F)", QRu("Н"), PaintedIcon(PaintFindPage));
    auto* options =
        ToolButton(pnCalc, "sbOptions", "Настройки", QStringLiteral("..."), PaintedIcon(PaintListPage));
    // The buttons stand top to bottom in this order, with the stretch under them.
    for (QToolButton* b : {save, split, autoSplit, load, saveSet, find, options}) column->addWidget(b);
    column->addStretch(1);
    layout->addLayout(column);
    connect(save, &QToolButton::clicked, this, &TCalculatorPage::SaveAsFunction);
    connect(split, &QToolButton::clicked, this, &TCalculatorPage::SplitLine);
    connect(autoSplit, &QToolButton::clicked, this, &TCalculatorPage::AutoSplitLine);
    connect(load, &QToolButton::clicked, this, &TCalculatorPage::LoadFormulaSet);
    // The formula sets used last, on the button's menu.
    recentMenu_ = new QMenu(load);
    recentMenu_->setObjectName(QStringLiteral("mnuRecentFormuls"));
    connect(recentMenu_, &QMenu::aboutToShow, this, &TCalculatorPage::FillRecentMenu);
    load->setMenu(recentMenu_);
    // The button's main part opens the load dialog and its arrow opens the menu; the menu is
    // rebuilt by FillRecentMenu each time it is about to show.
    load->setPopupMode(QToolButton::MenuButtonPopup);
    connect(saveSet, &QToolButton::clicked, this, &TCalculatorPage::SaveFormulaSet);
    connect(find, &QToolButton::clicked, this, [this] { memo_->ShowFindDialog(); });
    connect(options, &QToolButton::clicked, this, &TCalculatorPage::ShowOptions);
}

void TCalculatorPage::AddShortcuts() {
    // The page's keys work wherever the focus is on the page.
    auto key = [this](QKeySequence sequence, auto action) {
        auto* shortcut = new QShortcut(sequence, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, action);
    };
    key(QKeySequence(Qt::CTRL | Qt::Key_O), &TCalculatorPage::LoadFormulaSet);
    key(QKeySequence(Qt::CTRL | Qt::Key_S), &TCalculatorPage::SaveFormulaSetAgain);
    key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), &TCalculatorPage::SaveAsFunction);
    key(QKeySequence(Qt::CTRL | Qt::Key_M), &TCalculatorPage::ToggleCompact);
}

QWidget* TCalculatorPage::BuildFuncVarsPanel() {
    auto* panel = new QWidget(splitter_);
    panel->setObjectName(QStringLiteral("pnFuncVars"));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(3);

    // The result line: compact mode, undo, the result in its frame, the error button.
    auto* resultRow = new QHBoxLayout;
    // The caption comes from the language text for the key, with a built-in caption when that text
    // is empty.
    btnCalcCompact_ =
        new QPushButton(TextByKey("dzcalc146").empty() ? QRu("Свернуть") : Qs(TextByKey("dzcalc146")), panel);
    btnCalcCompact_->setObjectName(QStringLiteral("btnCalcCompact"));
    btnCalcCompact_->setFlat(true);
    // A flat button draws no focus of its own, so the style sheet frames it while it has the
    // focus; the blue text makes it look like a link.
    btnCalcCompact_->setStyleSheet(
        QStringLiteral("QPushButton { color: #0000ff; padding: 2px 6px; }"
                       "QPushButton:focus { border: 1px solid palette(highlight); }"));
    btnCalcCompact_->setFocusPolicy(Qt::TabFocus);
    btnCalcCompact_->setToolTip(QRu("Ctrl+M"));
    auto* undo = ToolButton(panel, "btnCalcLineUndo", "Откат", {}, PaintedIcon(PaintBackArrow));
    auto* frame = new QFrame(panel);
    frame->setObjectName(QStringLiteral("shCalcResult"));
    frame->setFrameShape(QFrame::Box);
    frame->setLineWidth(1);
    auto* frameLayout = new QHBoxLayout(frame);
    frameLayout->setContentsMargins(1, 1, 1, 1);
    edCalcResult_ = new QLineEdit(frame);
    edCalcResult_->setObjectName(QStringLiteral("edCalcResult"));
    // The result can be selected and copied but not edited; it is right-aligned in a monospaced
    // font.
    edCalcResult_->setReadOnly(true);
    edCalcResult_->setFrame(false);
    edCalcResult_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont resultFont(QStringLiteral("Liberation Mono"));
    resultFont.setPixelSize(15);
    edCalcResult_->setFont(resultFont);
    QPalette pal = edCalcResult_->palette();
    pal.setColor(QPalette::Base, QColor(221, 220, 255));
    edCalcResult_->setPalette(pal);
    // The filter is a child of the edit, so it is deleted with it.
    edCalcResult_->installEventFilter(new TSelectOnFocus(edCalcResult_));
    frameLayout->addWidget(edCalcResult_);
    sbCalcFindError_ = ToolButton(panel, "sbCalcFindError", "Показать строку с ошибкой", QStringLiteral("!"),
                                  PaintedIcon(PaintWarning));
    // The error button starts disabled.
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
    // One text line plus 4 pixels, so the error line keeps its height while empty.
    edCalcErr_->setMinimumHeight(QFontMetrics(errFont).height() + 4);
    edCalcErr_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lower->addWidget(edCalcErr_);

    auto* columns = new QHBoxLayout;
    lower->addLayout(columns, 1);

    // Number base and angle unit.
    auto* groups = new QVBoxLayout;
    // Buttons get ids 0, 1, 2… in the order of `items`, and the group is written to the member
    // passed by reference. For the base group that gives binary 0, octal 1, decimal 2, hexadecimal
    // 3; for the angles the third item has id 2.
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
                                 {"Двоичная", "Восьмиричная", "Десятичная", "Шестнадцатиричная"},
                                 rgCalcEdIzm_));
    groups->addWidget(
        radioGroup("rgCalcAngle", "Единицы углов", {"Градусы", "Радианы", "Рады"}, rgCalcAngle_));
    groups->addStretch(1);
    columns->addLayout(groups);
    // idClicked fires only when the user picks a button, not on setChecked.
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
    // Extra width is shared 5 to 6 between the functions and the variables.
    columns->addLayout(funcs, 5);
    connect(lbFuncList_, &QListWidget::currentRowChanged, this, [this](int) { ShowFunctionInfo(); });
    // A double-click on a function inserts its call, as the insert button does.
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
    auto* exportVars = ToolButton(varHeaders_, "sbSaveVars", "Сохранить список переменных...",
                                  QStringLiteral("..."), PaintedIcon(PaintDisk));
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
    // The variable headers and panel start hidden.
    varHeaders_->hide();
    varPanel_->hide();

    // The menu works on currentVarName_, which the panel sets through OnLabelEntered before the
    // menu pops up.
    mnuVarName_ = new QMenu(this);
    mnuVarName_->setObjectName(QStringLiteral("mnuVarName"));
    mnuVarName_->addAction(QRu("Описание..."), this, &TCalculatorPage::EditDescription);
    mnuVarName_->addSeparator();
    mnuVarName_->addAction(QRu("Копировать в буфер"), this, &TCalculatorPage::CopyVariableName);
    mnuVarName_->addAction(QRu("Открыть поиск..."), this, &TCalculatorPage::FindVariable);
    varPanel_->LabelMenu = mnuVarName_;
    varPanel_->OnLabelEntered = [this](const std::string& name) { currentVarName_ = name; };
    // Slot 0 means nothing was marked and nothing is redrawn. When a mark replaced another, the
    // whole last pass is shown again; otherwise the rows are refilled. Either way the editor is
    // rehighlighted so its colours match the labels.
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
        // The lambda sets `ok` as it builds the pass; if Run does not call it, `ok` stays true and
        // the edit is not marked as bad.
        Run([&] {
            TCalcPass pass;
            ok = page_.InputValueTyped(name, text, &pass);
            return pass;
        });
        return ok;
    };
    // The unit is stored in page_ without a recalculation, and StateChanged is emitted.
    varPanel_->OnMeasureTyped = [this](const std::string& name, const std::string& text) {
        page_.MeasureTyped(name, text);
        emit StateChanged();
    };
    return panel;
}

} // namespace zc
