#pragma once
// The WMF and EMF fixtures of tests/fixtures/metafiles (written by Inkscape from scene.svg, see
// make-metafiles.sh): a 320 x 240 drawing, red on the left half, blue on the right, a green circle
// with a yellow outline in the middle, a white hill at the bottom left and a thick black line at
// the top right. Header-only: the including target defines VH_FIXTURES_DIR.
// Also the zigzag pictures: a 640 x 480 WMF or EMF whose polygons zigzag from the top of the
// picture to its bottom and back, so that every row is crossed by every edge; and the outlined
// pictures: a 640 x 480 WMF outlining one polygon with a wide pen, solid, dashed or dotted, whose
// corners lie far beyond the picture.
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QtEndian>

#include <algorithm>
#include <vector>

#include <cstdlib>

namespace metafile_fixtures {

inline QString Path(const QString& name)
{
    return QStringLiteral(VH_FIXTURES_DIR "/metafiles/") + name;
}

// Copies the fixture name to path.
inline bool CopyTo(const QString& name, const QString& path)
{
    QFile::remove(path);
    return QFile::copy(Path(name), path);
}

struct Probe {
    QPoint at; // in the drawing's pixels
    QColor colour;
    const char* what;
};

inline const Probe Probes[] = {
    {{40, 40}, QColor(0xc0, 0, 0), "the left half"},
    {{290, 120}, QColor(0, 0, 0xc0), "the right half"},
    {{160, 120}, QColor(0, 0xc0, 0), "the circle"},
    {{160, 70}, QColor(0xff, 0xff, 0), "the circle's outline"},
    {{80, 210}, QColor(Qt::white), "the hill"},
    {{205, 45}, QColor(Qt::black), "the thick line"},
};

// The probes that stay clear of the edges of shapes, for pictures drawn at a reduced size.
inline const Probe BroadProbes[] = {Probes[0], Probes[1], Probes[2]};

inline bool Near(const QColor& shown, const QColor& expected, int tolerance = 16)
{
    return std::abs(shown.red() - expected.red()) <= tolerance && std::abs(shown.green() - expected.green()) <= tolerance
        && std::abs(shown.blue() - expected.blue()) <= tolerance;
}

namespace zigzag {

inline void U32(QByteArray& bytes, quint32 value)
{
    char word[4];
    qToLittleEndian(value, word);
    bytes.append(word, 4);
}

inline void U16(QByteArray& bytes, quint16 value)
{
    char word[2];
    qToLittleEndian(value, word);
    bytes.append(word, 2);
}

// The point number i of a zigzag of count points over 640 x 480 pixels.
inline QPoint Point(qint64 i, qint64 count)
{
    return QPoint(int(i * 639 / std::max<qint64>(1, count - 1)), i % 2 ? 479 : 0);
}

} // namespace zigzag

enum class ZigzagShape { Polygon, Polyline, PolyPolygon };

// A 640 x 480 EMF of the given records, each a POLYGON16 (or POLYLINE16, or POLYPOLYGON16 of two
// polygons) of points zigzag points, in pixels (the EMF frame is 640 x 480 pixels at 96 dpi).
inline QByteArray ZigzagEmf(int records, qint64 points, ZigzagShape shape = ZigzagShape::Polygon)
{
    using namespace zigzag;
    QByteArray bytes;
    // The header: bounds, the frame in hundredths of a millimetre, the signature, the size and
    // record count (left at zero: the player reads to the end record), and a 96 dpi device.
    U32(bytes, 1), U32(bytes, 88);
    for (quint32 v : {0u, 0u, 639u, 479u, 0u, 0u, 16933u, 12700u})
        U32(bytes, v);
    for (quint32 v : {0x464D4520u, 0x10000u, 0u, 0u, 0u, 0u, 0u, 0u})
        U32(bytes, v);
    for (quint32 v : {1024u, 768u, 271u, 203u})
        U32(bytes, v);
    const quint32 type = shape == ZigzagShape::Polygon ? 86 : shape == ZigzagShape::Polyline ? 87 : 91;
    const bool poly = shape == ZigzagShape::PolyPolygon;
    for (int r = 0; r < records; ++r) {
        U32(bytes, type);
        U32(bytes, quint32((poly ? 40 : 28) + points * 4));
        for (quint32 v : {0u, 0u, 639u, 479u})
            U32(bytes, v);
        if (poly) {
            U32(bytes, 2), U32(bytes, quint32(points));
            U32(bytes, quint32(points / 2)), U32(bytes, quint32(points - points / 2));
        } else {
            U32(bytes, quint32(points));
        }
        for (qint64 i = 0; i < points; ++i) {
            const QPoint at = Point(i, points);
            U16(bytes, quint16(at.x())), U16(bytes, quint16(at.y()));
        }
    }
    U32(bytes, 14), U32(bytes, 20), U32(bytes, 0), U32(bytes, 16), U32(bytes, 20);
    return bytes;
}

// The placeable head of a WMF of 640 x 480 pixels (its box at 96 units an inch) and its header,
// which says the file makes that many objects; the records follow.
inline QByteArray PlaceableWmfStart(quint16 objects)
{
    using namespace zigzag;
    QByteArray bytes;
    U32(bytes, 0x9AC6CDD7);
    for (quint16 v : {0, 0, 0, 640, 480, 96})
        U16(bytes, v);
    U32(bytes, 0), U16(bytes, 0);
    for (quint16 v : {1, 9, 0x0300})
        U16(bytes, v);
    U32(bytes, 0), U16(bytes, objects), U32(bytes, 0), U16(bytes, 0);
    return bytes;
}

// A placeable WMF of 640 x 480 pixels (its box at 96 units an inch) of the given records, each a
// POLYGON (or POLYLINE, or POLYPOLYGON of two polygons) of points zigzag points (at most 32767).
inline QByteArray ZigzagWmf(int records, qint64 points, ZigzagShape shape = ZigzagShape::Polygon)
{
    using namespace zigzag;
    QByteArray bytes = PlaceableWmfStart(0);
    const bool poly = shape == ZigzagShape::PolyPolygon;
    for (int r = 0; r < records; ++r) {
        U32(bytes, quint32(3 + (poly ? 3 : 1) + 2 * points));
        U16(bytes, shape == ZigzagShape::Polygon ? 0x0324 : shape == ZigzagShape::Polyline ? 0x0325 : 0x0538);
        if (poly)
            U16(bytes, 2), U16(bytes, quint16(points / 2)), U16(bytes, quint16(points - points / 2));
        else
            U16(bytes, quint16(points));
        for (qint64 i = 0; i < points; ++i) {
            const QPoint at = Point(i, points);
            U16(bytes, quint16(at.x())), U16(bytes, quint16(at.y()));
        }
    }
    U32(bytes, 3), U16(bytes, 0);
    return bytes;
}

// The pen styles of a WMF pen.
enum class PenStyle : quint16 { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4, None = 5 };

// A placeable WMF of 640 x 480 pixels (its box at 96 units an inch) that outlines one polygon of the
// given points (at most 32767, in pixels) with a pen of the given style and width in pixels, round
// capped and joined, and fills it with nothing, or black when filled.
inline QByteArray OutlinedWmf(PenStyle style, quint16 width, const std::vector<QPoint>& points, bool filled = false)
{
    using namespace zigzag;
    QByteArray bytes = PlaceableWmfStart(2);
    // CREATEPENINDIRECT (black), CREATEBRUSHINDIRECT (hollow or black), both selected, then POLYGON.
    U32(bytes, 8), U16(bytes, 0x02FA), U16(bytes, quint16(style)), U16(bytes, width), U16(bytes, 0), U32(bytes, 0);
    U32(bytes, 7), U16(bytes, 0x02FC), U16(bytes, filled ? 0 : 1), U32(bytes, 0), U16(bytes, 0);
    U32(bytes, 4), U16(bytes, 0x012D), U16(bytes, 0);
    U32(bytes, 4), U16(bytes, 0x012D), U16(bytes, 1);
    U32(bytes, quint32(4 + 2 * points.size())), U16(bytes, 0x0324), U16(bytes, quint16(points.size()));
    for (const QPoint& at : points)
        U16(bytes, quint16(qint16(at.x()))), U16(bytes, quint16(qint16(at.y())));
    U32(bytes, 3), U16(bytes, 0);
    return bytes;
}

// count points zigzagging between the left and the right side of area, from its top to its bottom,
// then the middle of the picture: the polygon's last edges cross into the picture.
inline std::vector<QPoint> FarZigzag(int count, const QRect& area)
{
    std::vector<QPoint> points;
    for (int i = 0; i < count; ++i)
        points.emplace_back(i % 2 ? area.right() : area.left(), area.top() + int(qint64(i) * (area.height() - 1) / std::max(1, count - 1)));
    points.emplace_back(320, 240);
    return points;
}

// count points of a star whose edges cross the picture between corners reach pixels beyond its
// middle in each direction.
inline std::vector<QPoint> FarStar(int count, int reach)
{
    const QPoint corners[] = {{-reach, -reach}, {reach, reach}, {-reach, reach}, {reach, -reach}};
    std::vector<QPoint> points;
    for (int i = 0; i < count; ++i)
        points.push_back(QPoint(320, 240) + corners[i % 4] + QPoint(i % 7, i % 5));
    return points;
}

} // namespace metafile_fixtures
