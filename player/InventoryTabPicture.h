#pragma once
// The inventory tab's built-in picture: the handle at the scene's top-left corner that brings the
// drop-down inventory down when the pointer rests on it. It is drawn to stand out on any scene: a
// dark tab with a light rim and a light arrow pointing down, outlined in black, so that a black
// scene shows its rim and arrow and a white or bright one its dark body and outline.
#include <QImage>

namespace player {

inline constexpr int InventoryTabWidth = 32;
inline constexpr int InventoryTabHeight = 16;

QImage BuiltInInventoryTabPicture();

} // namespace player
