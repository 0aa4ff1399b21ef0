/*
 * Formats positions and sizes as the texts the author reads. The functions share ReadoutPixels for
 * converting twips, so the caption and the tooltips round alike; they keep no state.
 */
#include "frame_editor/EditorReadouts.h"

#include "storage/ScreenUnits.h"

#include <algorithm>
#include <cmath>

namespace frame_editor {

int ReadoutPixels(double twips)
{
    // NaN and infinity become 0, and the clamp keeps huge values within int, where the conversion
    // would otherwise be undefined. Floor matters for negatives: half a pixel left of the origin
    // reads -1, not 0.
    if (!std::isfinite(twips))
        return 0;
    return int(std::clamp(std::floor(twips / storage::TwipsPerPixel), -1e9, 1e9));
}

int ReadoutInnerSize(double twips)
{
    return std::max(0, ReadoutPixels(twips) - 4);
}

QString CoordinatesCaption(double x, double y, const QString& frame)
{
    // The frame name is filled in last, so a "%1" inside it is not taken for a placeholder.
    return QStringLiteral("X=%1 Y=%2    Editing \"%3\"").arg(ReadoutPixels(x)).arg(ReadoutPixels(y)).arg(frame);
}

QString HotspotToolTip(int number, int mediaLink, double left, double top, double width, double height)
{
    const QString head = QStringLiteral(" Hotspot #%1  Pos:(%2,%3)  ")
                             .arg(number)
                             .arg(ReadoutPixels(left) + 2)
                             .arg(ReadoutPixels(top) + 2);
    // A GIF's text leaves out the size; plain hotspots and looping videos show it.
    if (mediaLink != 0 && mediaLink != -1)
        return head + QStringLiteral("ANIMATED GIF  (left-click for options) ");
    const QString size = QStringLiteral("Size:(%1x%2)  ").arg(ReadoutPixels(width) - 4).arg(ReadoutPixels(height) - 4);
    return head + size + (mediaLink == -1 ? QStringLiteral("LOOPING VIDEO ") : QStringLiteral("Right-click for options "));
}

QString TextToolTip(int index, double left, double top, const QString& fontName, double fontSize)
{
    return QStringLiteral(" TextBox #%1  Pos:(%2,%3)  Font: %4  Size: %5 ")
        .arg(index)
        .arg(ReadoutPixels(left))
        .arg(ReadoutPixels(top))
        .arg(fontName, QString::number(fontSize, 'g', 7));
}

} // namespace frame_editor
