#pragma once
// An icon file whose directory entries all point at one PNG image of 256x256 pixels whose pixel
// rows inflate to far more than the picture needs: a compressed stream of zeros, made by repeating
// one flushed block of a mebibyte of zeros (about a kilobyte) rather than by deflating gigabytes.
#include <QByteArray>

namespace fixtures {

// The PNG: its rows' stream inflates to `inflatedMebibytes` MiB of zeros, in IDAT chunks of 64 KiB
// at most, as encoders write them.
QByteArray PngInflatingTo(int inflatedMebibytes);

// An icon of `entries` directory entries, each pointing at the one PNG above.
QByteArray IconOfOnePngInflatingTo(int entries, int inflatedMebibytes);

} // namespace fixtures
