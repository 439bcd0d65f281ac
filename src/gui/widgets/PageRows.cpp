/*
 * Provides small factories for the widgets of a calculation page's rows and for the grid layout
 * that holds them. Each row has a caption, a symbol, a decimal edit and a unit, placed in the
 * columns kRowCaption to kRowUnit. Symbols and units are drawn by a plain, formula or unit label,
 * chosen by the form of their text. FinishPageView ends a page: it puts the panel in its scroll
 * view, binds it to the page model and installs Enter navigation on it.
 */
#include "widgets/PageRows.h"

#include "widgets/PageBinding.h"
#include "widgets/QtText.h"
#include "widgets/ZeltaChemicalEdits.h"
#include "widgets/ZeltaChemicalLabels.h"
#include "widgets/ZeltaChemicalNav.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>

namespace zc {

QFont SymbolFont(const QWidget* w) {
    QFont f = w->font();
    f.setFamily(QStringLiteral("Liberation Sans"));
    // Symbols are drawn a third larger: a 9-point font becomes 12-point, and a 12-pixel font
    // becomes 16 pixels. A font set in pixels reports a point size of -1, hence the second branch.
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * 4 / 3);
    else
        f.setPixelSize(f.pixelSize() * 4 / 3);
    return f;
}

QFont FixedPitchFont(const QWidget* w) {
    QFont f = w->font();
    f.setFamily(QStringLiteral("Liberation Mono"));
    // The monospace style hint lets Qt fall back to another fixed-pitch family if the named one is
    // not installed.
    f.setStyleHint(QFont::Monospace);
    return f;
}

QLabel* Caption(QWidget* parent, const QString& text) {
    auto* label = new QLabel(text, parent);
    // Plain text keeps a caption from ever being read as rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

TZeltaChemFLabel* FormulaLabel(QWidget* parent, const QString& caption, bool symbol) {
    auto* label = new TZeltaChemFLabel(parent);
    label->setFont(symbol ? SymbolFont(parent) : parent->font());
    label->SetQCaption(caption);
    // The label is fixed at its size hint, so the layout neither stretches nor squeezes the
    // formula.
    label->setFixedSize(label->minimumSizeHint());
    return label;
}

TZtUniLabel* UnitLabel(QWidget* parent, const QString& caption) {
    auto* label = new TZtUniLabel(parent);
    label->SetQCaption(caption);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return label;
}

QWidget* SymbolWidget(QWidget* parent, const std::string& symbol) {
    if (symbol.empty()) return nullptr;
    // A symbol ending in ':' is shown as plain text in the symbol font.
    if (symbol.back() == ':') {
        QLabel* plain = Caption(parent, Qs(symbol));
        plain->setFont(SymbolFont(parent));
        return plain;
    }
    if (symbol.find('#') != std::string::npos) {
        // Latin indexes ("V#dcorr#"), which the formula label would not lower.
        TZtUniLabel* marked = UnitLabel(parent, Qs(symbol));
        marked->setFont(SymbolFont(parent));
        return marked;
    }
    // All other symbols go to the formula label.
    return FormulaLabel(parent, Qs(symbol));
}

QWidget* UnitWidget(QWidget* parent, const std::string& unit) {
    if (unit.empty()) return nullptr;
    // A unit starting with a backslash and a zero goes to the formula label in the ordinary font;
    // any other unit goes to the unit label.
    if (unit.rfind("\\0", 0) == 0) return FormulaLabel(parent, Qs(unit), false);
    return UnitLabel(parent, Qs(unit));
}

TChDecEdit* DecEdit(QWidget* parent, const std::string& name) {
    auto* edit = new TChDecEdit(parent);
    edit->setObjectName(QString::fromStdString(name));
    // Room for a pressure with its four decimals or the longest viscosity text, at any font size.
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0.000000000")) + 16);
    return edit;
}

QFrame* Rule(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QLabel* StatusLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QToolButton* FileButton(QWidget* parent, const char* name, const QIcon& icon, const QString& tip) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(icon);
    button->setAutoRaise(true);
    button->setToolTip(tip);
    // Reached by Tab, but a mouse click does not give it focus.
    button->setFocusPolicy(Qt::TabFocus);
    FrameFocus(button);
    return button;
}

QGridLayout* PageGrid(QWidget* page) {
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(16, 12, 16, 12);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    return grid;
}

void AddRow(QGridLayout* grid, int row, QWidget* caption, QWidget* symbol, QWidget* edit, QWidget* unit) {
    if (caption) grid->addWidget(caption, row, kRowCaption, Qt::AlignVCenter | Qt::AlignLeft);
    if (symbol) grid->addWidget(symbol, row, kRowSymbol, Qt::AlignVCenter | Qt::AlignLeft);
    // The edit is required; a null caption, symbol or unit just leaves its cell empty.
    grid->addWidget(edit, row, kRowEdit);
    if (unit) grid->addWidget(unit, row, kRowUnit, Qt::AlignVCenter | Qt::AlignLeft);
}

TChDecEdit* AddComponentRow(QGridLayout* grid, int row, QWidget* parent, const TPageComponent& c) {
    TChDecEdit* edit = DecEdit(parent, c.Name);
    // An empty label gives no caption, and an empty symbol or unit gives no widget.
    AddRow(grid, row, c.Label.empty() ? nullptr : Caption(parent, Qs(c.Label)),
           SymbolWidget(parent, c.Symbol), edit, UnitWidget(parent, c.Unit));
    return edit;
}

QWidget* Scrolled(QWidget* content, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    return scroll;
}

void FinishPageView(QScrollArea* view, QWidget* panel, TPageModel& model) {
    view->setWidgetResizable(true);
    view->setFrameShape(QFrame::NoFrame);
    view->setWidget(panel);
    // The binding is created on the panel only after the panel is placed in the scroll view; Enter
    // navigation is then installed on the same panel.
    new TPageBinding(panel, model);
    TEnterNavigator::Install(panel);
}

} // namespace zc
