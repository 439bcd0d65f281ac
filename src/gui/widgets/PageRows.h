#pragma once
// The rows the calculation pages are laid out in: a caption, the formula symbol, the edit and the unit
// in the columns of a grid, the captions, symbols and units taken from the page model's declaration.
#include "app/PageModel.h"

#include <QString>

class QFont;
class QFrame;
class QGridLayout;
class QIcon;
class QLabel;
class QScrollArea;
class QToolButton;
class QWidget;

namespace zc {

class TChDecEdit;
class TZeltaChemFLabel;
class TZtUniLabel;

// Grid columns of a page: caption, formula symbol, edit, unit.
enum { kRowCaption, kRowSymbol, kRowEdit, kRowUnit };

// The symbols and units are drawn a little larger than the captions, as formulas are.
QFont SymbolFont(const QWidget* w);
// The program's fixed-pitch font ("Courier New" of the original pages) in the widget's size: installed
// with the program, so a page is laid out alike whatever the desktop's own monospace font is.
QFont FixedPitchFont(const QWidget* w);
QLabel* Caption(QWidget* parent, const QString& text);
// A symbol with lowered indexes ("tгр"), or a unit with a raised degree ("\0C") in the captions' size.
TZeltaChemFLabel* FormulaLabel(QWidget* parent, const QString& caption, bool symbol = true);
// A unit with raised powers in the markup of the unit labels ("кг/м#u3#").
TZtUniLabel* UnitLabel(QWidget* parent, const QString& caption);
// The symbol or unit widget for a declared text: "\0C" units are formula labels, other units unit
// labels; a symbol ending in ":" (which the formula label cannot draw) a plain label in the symbols' font,
// a symbol in the unit labels' markup ("V#dcorr#") a unit label in the symbols' font.
QWidget* SymbolWidget(QWidget* parent, const std::string& symbol);
QWidget* UnitWidget(QWidget* parent, const std::string& unit);
// A decimal edit named `name`, wide enough for a number with its decimals at any font size.
TChDecEdit* DecEdit(QWidget* parent, const std::string& name);
QFrame* Rule(QWidget* parent);
// A page's status or error line named `name`: plain text, wrapped, selectable for copying.
QLabel* StatusLabel(QWidget* parent, const char* name);
// A flat button with an icon and a tip (a file action's "load" or "save"), reached by Tab.
QToolButton* FileButton(QWidget* parent, const char* name, const QIcon& icon, const QString& tip);
QGridLayout* PageGrid(QWidget* page);
// One row: caption, symbol (or none), the edit, the unit (or none).
void AddRow(QGridLayout* grid, int row, QWidget* caption, QWidget* symbol, QWidget* edit, QWidget* unit);
// The row of a declared decimal edit: its caption, symbol and unit as the model declares them.
TChDecEdit* AddComponentRow(QGridLayout* grid, int row, QWidget* parent, const TPageComponent& c);
// The page's contents in a scroll area: at a large scale the page scrolls rather than clips.
QWidget* Scrolled(QWidget* content, QWidget* parent);
// A page view made whole: `panel`, with every widget of the model in it, becomes the view's scrolled
// widget, is bound to the model and moves on Enter to the next input.
void FinishPageView(QScrollArea* view, QWidget* panel, TPageModel& model);

} // namespace zc
