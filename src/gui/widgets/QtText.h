#pragma once
// The one crossing between the core's code page 1251 text and Qt's Unicode strings.
#include "common/Text1251.h"

#include <QFile>
#include <QString>
#include <string>

namespace zc {

inline QString Qs(const std::string& cp1251) {
    return QString::fromStdString(Cp1251ToUtf8(cp1251));
}
inline std::string FromQs(const QString& text) {
    return Utf8To1251(text.toStdString());
}
// One code page 1251 byte per UTF-16 unit of `text` ("?" for what the code page lacks), so that byte
// offsets and the string's positions agree: for scanning an editor's line.
std::string FromQsChars(const QString& text);
// File paths cross as the system spells them (UTF-8 here), never through the code page.
inline std::string PathFromQs(const QString& path) {
    return QFile::encodeName(path).toStdString();
}
inline QString QsFromPath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}
// A UTF-8 source literal as a QString.
inline QString QRu(const char* utf8) {
    return QString::fromUtf8(utf8);
}

} // namespace zc
