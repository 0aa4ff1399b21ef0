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

// The sixteen basic colours of the colour and font dialogs' lists, by number 0 to 15 (bit 0 blue,
// bit 1 green, bit 2 red, bit 3 the bright half), as stored numbers; a number outside gives 0.
qint32 BasicColourNumber(int number);

} // namespace storage
