#pragma once
// A small playable game for end-to-end tests: three frames of one colour each, one integer
// variable and one inventory item, written with the editor's writers.
//
//   Hall (red):    hotspot 1, the key, at (20, 20) 40 x 40: picked up, then hidden for good;
//                  hotspot 2, the door, at (200, 100) 60 x 80: a click says "Locked" in the message
//                  bar; the key dropped on it sets DoorOpen to 1, uses up the key and opens Cellar;
//                  hotspot 3, the stairs, at (100, 150) 40 x 40, shown only while DoorOpen is 1:
//                  opens Attic.
//   Cellar (green): hotspot 1 at (0, 0) 50 x 50 goes back to the frame before.
//   Attic (blue):  hotspot 1 at (0, 0) 320 x 200 sets DoorOpen back to 0 and opens Hall.
// The scene is 320 x 200 pixels; the inventory drops down from the top.
#include "ProjectFixture.h"

#include <QColor>
#include <QPoint>

namespace three_frame_game {

inline const QColor HallColour(255, 0, 0);
inline const QColor CellarColour(0, 255, 0);
inline const QColor AtticColour(0, 0, 255);

// Centres of the hotspots in the scene, in pixels.
inline constexpr QPoint KeySpot(40, 40);
inline constexpr QPoint DoorSpot(230, 140);
inline constexpr QPoint StairsSpot(120, 170);
inline constexpr QPoint BackSpot(25, 25);
inline constexpr QPoint AtticSpot(160, 100);

// Writes the settings, variables, frames, packs and the item (its icon an .ico file) into the
// project; the project's initial frame is Hall.
void Write(ProjectFixture& project);

} // namespace three_frame_game
