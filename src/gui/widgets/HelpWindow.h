#pragma once
// Help: HTML pages by context number, shown in one help window.
#include <QString>

class QWidget;

namespace zc {

// The help context of a widget, kept as its property "helpContext".
void SetHelpContext(QWidget* widget, int context);
// The context of the widget or of its nearest parent that has one; 0 when none has.
int HelpContextOf(const QWidget* widget);
// The folder of the help pages (beside the program, else the installed one).
QString HelpFolder();
// Opens the help window at the page of the context (the contents page when it has none of its own).
void ShowHelp(int context);
// The help of the focused control: nothing happens when no control up the chain has a context.
void ShowContextHelp(const QWidget* focused);

} // namespace zc
