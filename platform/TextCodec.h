#pragma once
// Project files are Windows-1252 text with CR LF line ends; these convert at the file boundary.
#include <QByteArray>
#include <QString>

namespace platform {

// Every byte maps to one character and back, the five bytes that Windows-1252 leaves
// undefined included (they map to the C1 controls of the same value).
QString DecodeWindows1252(const QByteArray& bytes);

// Characters that Windows-1252 cannot hold become '?'.
QByteArray EncodeWindows1252(const QString& text);

// True when every character of the text has a byte in Windows-1252.
bool IsWindows1252(const QString& text);

} // namespace platform
