#pragma once
// The small game that the export tests publish, written with the editor's writers:
//
//   Files:  Areas/door.jpg (64 x 64, green), Frames/hall.jpg (320 x 240, blue).
//   Variables: Key and Lamp (integer), Mood (variant).
//   Attic  (colour 8421504, grey): no hotspots, a 2.5 s timer to Hall.
//   Hall   (hall.jpg, the initial frame):
//          hotspot 1, transparent, at (10, 20) 100 x 50: sets Key to 1 and goes to Vault;
//          hotspot 2, door.jpg, at (150, 20) 64 x 64: the message "Le café\r\n<b>est</b> froid";
//          hotspot 3, door.jpg, at (150, 120) 64 x 64, shown only while Key is 1: inverts Lamp.
//   Vault  (colour 255, red): no hotspots, a 0.1 s timer back to Hall.
// The scene is 320 x 240 pixels; the title "Web Game".
#include "FrameFixtures.h"
#include "ProjectFixture.h"

#include <QColor>
#include <QPoint>

namespace web_game {

inline const QColor HallColour(40, 60, 200);
inline const QColor DoorColour(30, 200, 60);
inline const QColor VaultColour(255, 0, 0);
inline constexpr QPoint HallSpot(60, 45);
inline constexpr QPoint MessageSpot(182, 52);
inline constexpr QPoint LampSpot(182, 152);

// A picture of one colour in the format given ("JPG", "BMP").
QByteArray Picture(const QColor& colour, int width, int height, const char* format);

// The Hall hotspots as written, for tests that change one of them.
QList<FixtureHotspot> HallHotspots();

// Writes settings, variables, pictures, frames and packs; leaves the project paths set to it.
void Write(ProjectFixture& project);

} // namespace web_game

// Readable texts in test failures.
#include <ostream>
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& texts, std::ostream* out)
{
    *out << '{';
    for (const QString& text : texts)
        *out << " \"" << text.toStdString() << '"';
    *out << " }";
}
QT_END_NAMESPACE
