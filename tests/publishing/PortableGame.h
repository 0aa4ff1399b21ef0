#pragma once
// The small game that the handheld package tests compile, written with the editor's writers:
//
//   Files:  Areas/door.jpg (00005), Frames/hall.jpg (00006), Icons/hand.cur with its twin
//           Icons/hand.png (00007): 3 pictures, so the start page is 00008.a.
//   Variables: Key and Lamp (integer), Mood (variant).
//   Hall   (00009.a, hall.jpg, the initial frame):
//          hotspot 1, transparent, at (10, 20) 100 x 50, pointer hand.cur: sets Key to 1 and goes to Vault;
//          hotspot 2, door.jpg, at (150, 20) 64 x 64, pointer "Default": the message
//                     Don't go <b>now</b>;
//          hotspot 3, door.jpg restarting its animation, at (300, 120) 64 x 64, pointer hand.cur,
//                     shown only while Key is 1: inverts Lamp.
//   Vault  (00010.a, colour 255, red), a 1 s timer to Hall:
//          hotspot 1, transparent, at (200, 100) 80 x 80, pointer hand.cur: sets Key to 1 and goes to Hall.
// The title "Quest", target platform 1 (PSP), 480 x 272 pixels.
#include "FrameFixtures.h"
#include "ProjectFixture.h"

#include <QColor>
#include <QPoint>

namespace portable_game {

inline const QColor HallColour(40, 60, 200);
inline const QColor DoorColour(30, 200, 60);
inline const QColor VaultColour(255, 0, 0);
inline const QColor HandColour(250, 220, 20);
inline constexpr QPoint HallLink(60, 45);
inline constexpr QPoint MessageSpot(182, 52);
inline constexpr QPoint VaultLink(240, 140);

QList<FixtureHotspot> HallHotspots();
QList<FixtureHotspot> VaultHotspots();
storage::FrameSettings VaultSettings(const QString& timerSeconds);

// Writes settings, variables, pictures, frames and packs; leaves the project paths set to it.
void Write(ProjectFixture& project);

} // namespace portable_game
