#pragma once
// The pictures and the sound of the sample game, drawn and computed here so that the game needs
// no outside files. Everything is a pure function of its arguments (no fonts, no clock), so the
// same program writes the same bytes every time.
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

namespace sample_game {

// Frame backgrounds, 640 x 480. Each has a flat area around its probe pixel in its own colour.
QImage CourtyardPicture();
QImage HallPicture();
QImage LibraryPicture();
QImage TowerPicture();
QImage EndingPicture();

// Hotspot pictures.
QImage KeyPicture();          // 48 x 28, the key lying on the courtyard's flagstones
QImage LampPicture(bool lit); // 48 x 64
QImage ChestPicture(bool open); // 120 x 80
QImage TelescopePicture();    // 64 x 96

// The key's inventory icon, 32 x 32 with transparency.
QImage KeyIcon();

// Title-screen scheme pictures: the three 250 x 30 buttons and the 32 x 32 background tile.
QImage SchemeButtonPicture(const QString& caption);
QImage SchemeBackgroundTile();

// A short chime: 8-bit mono PCM at 11025 Hz, about 400 ms, as a complete WAV file.
QByteArray ChimeWave();

} // namespace sample_game
