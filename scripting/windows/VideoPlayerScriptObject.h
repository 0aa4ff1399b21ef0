#pragma once
// "VideoPlayerObject": the game's one-time video player (player::MediaService::OneTimeVideoPlayer)
// as scripts see it. FileName is the file the player holds (also the game's own video while it
// plays); a name a script gives is found in the game's folder as the game's media files are
// (scripting/action/ActionScriptPaths.h), and one leading outside it leaves the player without a
// file. The media player members that the run-time player components have too (PlayCount,
// Volume, Rate, EnableContextMenu, AutoStart, ...: scripting/components/MediaPlayerMembers.h),
// Visible (its place over the scene), Play, Pause and Stop. Without a player the player's
// members raise 424 "Object required".
#include "vbscript/Object.h"

namespace player { class Game; }

namespace scripting {

vb::Object* VideoPlayerScriptObject(player::Game& game);

} // namespace scripting
