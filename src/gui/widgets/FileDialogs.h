#pragma once
// The program's file dialogs: Qt's own dialog, in Russian throughout (the file types of its list
// included) and wide enough for its columns. Every page asks for file names through these.
#include <QString>
#include <QStringList>

class QWidget;

namespace zc {

// The file chosen to open; empty when cancelled. `filters` as Qt writes them ("*.zcf (*.zcf)");
// `folder`: where the dialog opens (empty: the last folder used).
QString AskOpenFileName(QWidget* parent, const QString& caption, const QStringList& filters,
                        const QString& folder = {});
// The file chosen to save into; `suffix` is added to a name typed without one; `selected` is offered
// first (the file the document came from). Empty when cancelled.
QString AskSaveFileName(QWidget* parent, const QString& caption, const QStringList& filters,
                        const QString& suffix = {}, const QString& selected = {});

} // namespace zc
