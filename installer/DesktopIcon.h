#pragma once
// The picture a desktop entry's "Icon=" names. Desktops show PNG, SVG and XPM icons, not the ".ico"
// files that games ship as their program icon: those are turned into a PNG when installed.
#include <QByteArray>
#include <QString>

namespace installer {

// True for a file a desktop shows as it is (by its name's ending).
bool IsDesktopIconFormat(const QString& fileName);

// The largest picture of the icon file as PNG bytes; empty when the file holds no picture that
// can be read.
QByteArray DesktopIconPng(const QString& iconFile);

} // namespace installer
