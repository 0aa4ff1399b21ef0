#pragma once
// The script objects over the controls that scripts load on the game window ("CheckBoxObject" to
// "DriveBoxObject", over player/windows/ScriptControls.h): each array by index, Count, LBound,
// UBound and For Each; each element with the members of its kind (player/ScriptControlKinds.h),
// positions and sizes in twips, colours as stored colours (&HBBGGRR). A member the kind lacks
// raises 438; an element that was unloaded raises 424 "Object required".
//
// Picture boxes draw with PSet x, y [, colour], Line x1, y1, x2, y2 [, colour [, "B" | "BF"]],
// Circle x, y, radius [, colour [, start [, end [, aspect]]]], Print texts and PaintPicture
// picture, x1, y1 [, w1, h1, x2, y2, w2, h2, operation], all in the box's ScaleMode (twips unless
// set to pixels); TextWidth and TextHeight measure a text in the same scale, ScaleWidth and
// ScaleHeight the inside (read only); Image is what the box shows; AutoSize fits the box to its
// picture; Point(x, y) reads a colour back (-1 outside the box). The file, folder and drive lists keep to the
// game's folder and its disc folders: a Path elsewhere raises 76 "Path not found" and empties
// the list.
#include "player/ScriptControlKinds.h"
#include "vbscript/Object.h"

#include <optional>

namespace player { class Game; }

namespace scripting {

vb::Object* MakeScriptControlArray(player::Game& game, player::ScriptControlKind kind);

// Action.LoadControl (load true) and UnloadControl given a value: nothing when the value is no
// element of these arrays; else whether the element was loaded or unloaded.
std::optional<bool> LoadScriptControlElement(const vb::Value& element, bool load);

} // namespace scripting
