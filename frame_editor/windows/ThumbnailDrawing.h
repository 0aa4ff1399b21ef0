#pragma once
// A frame's thumbnail: a 114 x 84 picture of the frame on a card of 90 x 60 pixels at (10, 10)
// over a fixed backdrop: the background (colour or picture, cut to the frame size), dotted
// outlines of the texts in their colours, and the hotspots' still pictures with grey outlines.
// It reads the frame's own text and appearance packs (never the merged ones).
#include <QImage>
#include <QString>

namespace frame_editor {

inline constexpr int ThumbnailWidth = 114;
inline constexpr int ThumbnailHeight = 84;

// The backdrop: a white card at (10, 10) to (99, 69) with a light grey cross, a faint edge above
// and left of it and a fading shadow right of and below it; 110 x 80 pixels.
const QImage& ThumbnailBackdrop();

// Draws the frame's thumbnail. Nothing here fails the drawing: a background that cannot be read
// leaves the empty card, a damaged pack stops its outlines where it is damaged.
QImage DrawFrameThumbnail(const QString& frame);

// The thumbnail file of a frame: ThumbnailsPath + frame + ".bmp".
QString ThumbnailPath(const QString& frame);

} // namespace frame_editor
