#pragma once
// The texts in which the frame editor tells the author where things are: the pointer readout on
// the toolbar strip, the sizes and places of the coordinates window, and the tooltips of hotspots
// and texts. Positions and sizes come in twips of the frame picture and are shown in whole
// pixels, rounded down. A hotspot's stored rectangle is its outer one; the author sees the inner
// one, 2 pixels in from every side.
#include <QString>

namespace frame_editor {

// Whole pixels for twips, rounded down.
int ReadoutPixels(double twips);
// A hotspot's inner size in pixels: the outer size less 4 pixels, never below 0.
int ReadoutInnerSize(double twips);

// "X=<x> Y=<y>    Editing "<frame>"".
QString CoordinatesCaption(double x, double y, const QString& frame);

// mediaLink: 0 plain, -1 looping video, anything else an animated GIF.
QString HotspotToolTip(int number, int mediaLink, double left, double top, double width, double height);

// " TextBox #<i>  Pos:(<x>,<y>)  Font: <name>  Size: <size> ".
QString TextToolTip(int index, double left, double top, const QString& fontName, double fontSize);

} // namespace frame_editor
