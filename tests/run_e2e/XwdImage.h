#pragma once
// Reads the window dumps that xwd writes (X Window Dump, version 7, ZPixmap) into a QImage.
#include <QByteArray>
#include <QImage>
#include <QString>

namespace run_e2e {

// The dump as an RGB32 image; a null image and a reason in error when the bytes are not a
// true-colour ZPixmap dump of 24 or 32 bits per pixel.
QImage ReadXwd(const QByteArray& bytes, QString* error = nullptr);

} // namespace run_e2e
