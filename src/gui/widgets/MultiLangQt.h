#pragma once
// The form walk: with a text dictionary loaded, every designed text of a window (titles, captions,
// hints, list items, lines of text boxes, menu items) is replaced by its translation, once, before the
// window is first shown.
#include <QString>

class QObject;
class QWidget;

namespace zc {

class TmlDict;

// Translates one window and everything it owns; changes nothing without a text dictionary.
void TranslateForm(QWidget* form, const TmlDict& dict);
// A property the walk must leave alone for objects of that class (or derived from it).
void ExcludeProperty(const char* className, const char* propertyName);
// Translates every window once, right before it is first shown (installs an application-wide filter).
void InstallFormTranslation();

} // namespace zc
