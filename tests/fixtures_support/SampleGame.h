#pragma once
// The sample game "The Varnholt Key": a small complete game in the project file formats, written
// through the storage writers. tools/make_sample_game writes it into samples/VarnholtKey; the
// tests write it again into a temporary folder and compare. The walkthrough that plays it is in
// SampleGameWalkthrough.h.
//
// Five frames (Courtyard, Hall, Library, Tower, Ending) with drawn backgrounds; rectangle and
// picture hotspots; text boxes; the item "Key" picked up in the courtyard and dropped on the
// library's chest (item-drop record "1_Key.drg"); the integer variables ChestOpen and LampLit,
// set by the drop and by a click and tested by hotspot visibility; the tower keeper's dialogue;
// a chime (Areas/Chime.wav); transitions on frame changes; a telescope whose script calls
// Action.GoToFrame; the title-screen scheme "Varnholt"; the game wording of the interface texts.
//
// Every file is the same in every run: the signature is made with a fixed link number and a fixed
// cipher seed, and the pictures are drawn without fonts.
#include <QString>
#include <QStringList>

namespace sample_game {

inline constexpr char SchemeName[] = "Varnholt";
// The link number in Config/More and the cipher seed of the signature.
inline constexpr int SignatureLink = 4711;
inline constexpr quint32 SignatureSeed = 1707;

// Writes the game into folder (made when missing; files of the same names are replaced). The
// project paths, the project settings and the current frame are restored afterwards. Throws
// platform::FileError when a file cannot be written or a writer reported a failure.
void WriteSampleGame(const QString& folder);

// The files that make up the game, relative to its folder with '/' separators, sorted.
QStringList SampleGameFiles(const QString& folder);

} // namespace sample_game
