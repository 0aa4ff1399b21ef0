#pragma once
// Colours as project files, scripts and settings store them: one number, red + 256 x green +
// 65536 x blue (&HBBGGRR). Only the low 24 bits count; anything above them, the high bit of a
// negative number included, is ignored.
#include <QColor>
#include <QtGlobal>

namespace storage {

QColor StoredColour(qint64 number);

// The stored number of a colour; its alpha is dropped.
qint32 StoredColourNumber(const QColor& colour);

} // namespace storage
