/*
 * Draws a WMF or EMF metafile into a transparent QImage. DrawMetafile picks the format; EmfPlayer
 * or WmfPlayer then checks the header, makes the picture and turns one record after another into
 * calls on a shared Player. Player keeps the drawing state, maps shapes to picture pixels and
 * paints them, after counting their cost against an allowance for drawing and another for edge
 * steps. Record fields are read through Bytes, whose bounds checks, like the other checks here,
 * end in Fail. Its exception passes up through the players and becomes the caller's reason in
 * DrawMetafile, so a damaged file gives no half-drawn picture.
 */
#include "storage/Metafile.h"

#include "storage/StoredColour.h"

#include <QBuffer>
#include <QFont>
#include <QImageReader>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QStringDecoder>
#include <QTransform>

#include <uemf_safe.h>
#include <uwmf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <unordered_map>
#include <vector>

namespace storage {

namespace {

// What one picture may ask for. A record count, a picture size and an amount of drawing (pixels
// covered, counted over every shape) that no real picture comes near, so that a hostile file
// fails in well under a second.
constexpr int MaxRecords = 2'000'000;
// Both limits hold together: 8192 x 2048 pixels are exactly MaxPixels and pass, 8192 x 2049 do
// not. Player::Text also takes MaxSide as the largest font size in pixels that it draws.
constexpr int MaxSide = 8192;
constexpr qint64 MaxPixels = qint64(4096) * 4096;
// The allowance of a picture is its pixels times DrawingPerPixel plus DrawingAllowance. A picture
// of 100 x 100 gets 640,000 + 16,777,216 units, so a small picture with many records is not
// refused for its size.
constexpr qint64 DrawingPerPixel = 64;
constexpr qint64 DrawingAllowance = qint64(16) << 20;
// The rasteriser's steps over the edges of the shapes that one picture may fill and outline (see
// MeasureEdges), whatever its size: under a second's work even for the slowest shapes there are,
// edges crossing the whole picture side by side.
constexpr qint64 EdgeStepAllowance = qint64(1) << 27;
// Saves beyond this depth are ignored and do not make the file damaged.
constexpr int MaxSavedStates = 1024;
// The highest EMF object handle that EmfPlayer::Store keeps; objects with a higher one are
// dropped.
constexpr int MaxHandle = 65535;
// For bitmaps inside records. They may be longer on a side than the picture itself, since they can
// be scaled down when drawn, but they may hold no more than 16,777,216 pixels.
constexpr int MaxBitmapSide = 16384;
constexpr qint64 MaxBitmapPixels = qint64(16) << 20;
// More points than this make the record damaged, whereas a text longer than MaxTextLength is only
// cut.
constexpr qint64 MaxPoints = qint64(1) << 20; // in one record
constexpr qint64 MaxTextLength = 8192;        // characters drawn from one record
// The rows of one band of Qt's anti-aliasing rasteriser, which reads a shape's outline once for
// each band of the picture it covers.
constexpr double BandRows = 20;
// Shapes reaching further than this from the picture are left out: the rasteriser's fixed-point
// numbers do not hold them.
constexpr double FarAway = double(1 << 22);

// Thrown by Fail alone and caught in DrawMetafile, so it never leaves this file. The text follows
// "the metafile is damaged: " and is therefore worded as the rest of a sentence.
struct Damaged {
    QString why;
};

// Being noreturn, it can stand where a value would otherwise have to be returned. The stack
// unwinds through Player's destructor, which still reports the work done so far.
[[noreturn]] void Fail(const QString& why)
{
    throw Damaged{why};
}

// Bytes read little-endian through a bounds check: reading past the end is a damaged record.
class Bytes {
public:
    // Only a view: nothing is copied, so the QByteArray given to DrawMetafile has to outlive the
    // player and each view that sub makes from it.
    Bytes(const char* data, qsizetype size)
        : data_(data)
        , size_(size)
    {
    }
    qsizetype size() const { return size_; }
    const char* data() const { return data_; }
    // The last test subtracts instead of adding offset and count, so large numbers from the file
    // can't overflow the sum. Offsets read as quint32 widen to qint64 without turning negative.
    bool has(qint64 offset, qint64 count) const
    {
        return offset >= 0 && count >= 0 && offset <= size_ && count <= size_ - offset;
    }
    void need(qint64 offset, qint64 count) const
    {
        if (!has(offset, count))
            Fail(QStringLiteral("a record is shorter than its contents"));
    }
    quint8 u8(qint64 offset) const
    {
        need(offset, 1);
        return quint8(data_[offset]);
    }
    // The bytes are put together one by one, so neither the alignment of the record nor the byte
    // order of the machine matters.
    quint16 u16(qint64 offset) const
    {
        need(offset, 2);
        return quint16(quint8(data_[offset]) | (quint8(data_[offset + 1]) << 8));
    }
    qint16 i16(qint64 offset) const { return qint16(u16(offset)); }
    quint32 u32(qint64 offset) const
    {
        need(offset, 4);
        quint32 value = 0;
        for (int i = 3; i >= 0; --i)
            value = (value << 8) | quint8(data_[offset + i]);
        return value;
    }
    qint32 i32(qint64 offset) const { return qint32(u32(offset)); }
    // The four bytes are taken over as the bits of a float. The result may be infinite or not a
    // number, so a caller has to test it, as XForm and the angle arc do.
    float f32(qint64 offset) const
    {
        const quint32 bits = u32(offset);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // Offsets in the new view start at 0 and its end is the end of the part. A record cut out this
    // way can't be read into the record after it.
    Bytes sub(qint64 offset, qint64 count) const
    {
        need(offset, count);
        return Bytes(data_ + offset, qsizetype(count));
    }

private:
    const char* data_;
    qsizetype size_;
};

QColor ColourRef(quint32 value)
{
    return StoredColour(value);
}

// A device-independent bitmap (its header, colour table and pixels) as a picture; a null picture
// for a bitmap that is too large, inconsistent or of a kind not drawn.
QImage DibImage(Bytes info, Bytes bits, const std::function<void(qint64)>& charge)
{
    if (!info.has(0, 12))
        return QImage();
    // The first field is the size of the header and tells its kind: 12 bytes is the old form, with
    // 16-bit sides and colour entries of 3 bytes; 40 bytes or more has 32-bit sides and entries of
    // 4 bytes.
    const quint32 headerSize = info.u32(0);
    qint64 width = 0;
    qint64 height = 0;
    int bitCount = 0;
    quint32 compression = 0;
    quint32 coloursUsed = 0;
    int entrySize = 4;
    if (headerSize == 12) {
        width = info.u16(4);
        height = info.i16(6);
        bitCount = info.u16(10);
        entrySize = 3;
    } else if (headerSize >= 40 && info.has(0, headerSize)) {
        width = info.i32(4);
        height = info.i32(8);
        bitCount = info.u16(14);
        compression = info.u32(16);
        coloursUsed = info.u32(32);
    } else {
        return QImage();
    }
    // A negative height means that the rows are stored from the top down, so only its magnitude
    // counts here. The 64-bit type keeps the negation of the lowest 32-bit value in range.
    const qint64 rows = height < 0 ? -height : height;
    if (width <= 0 || rows <= 0 || width > MaxBitmapSide || rows > MaxBitmapSide || width * rows > MaxBitmapPixels)
        return QImage();
    if (compression == 4 || compression == 5) { // a JPEG or PNG file inside, of no more pixels
        // The bytes are wrapped, not copied; that holds because the buffer and the reader end with
        // this branch, while the record is still there.
        QByteArray inside = QByteArray::fromRawData(bits.data(), bits.size());
        QBuffer buffer(&inside);
        QImageReader reader(&buffer, compression == 4 ? "JPG" : "PNG");
        // The size comes from the embedded file, not from the bitmap header, because the two need
        // not agree and the embedded one decides how much is decoded. It is checked and charged
        // before read() does the decoding.
        const QSize size = reader.size();
        if (!size.isValid() || size.width() > MaxBitmapSide || size.height() > MaxBitmapSide
            || qint64(size.width()) * size.height() > MaxBitmapPixels)
            return QImage();
        charge(qint64(size.width()) * size.height());
        return reader.read();
    }
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        return QImage();
    qint64 tableSize = 0;
    // A count of 0, or one not below the full number, means a full table. At 8 bits, 16 used
    // colours of 4 bytes give 64 bytes and a count of 0 gives 1024. Above 8 bits no table is
    // counted.
    if (bitCount <= 8)
        tableSize = qint64(coloursUsed && coloursUsed < (1u << bitCount) ? coloursUsed : (1u << bitCount)) * entrySize;
    // With this compression a 40-byte header is followed by three colour masks of 4 bytes each;
    // larger headers hold the masks themselves.
    if (compression == 3 && headerSize == 40)
        tableSize += 12;
    // Rows of an uncompressed bitmap are padded to 4 bytes: 10 pixels of 24 bits are 240 bits,
    // (240 + 31) / 32 = 8 words, so 32 bytes a row. A bitmap with fewer bytes than its rows need
    // gives a null picture.
    if (compression == 0 && ((width * bitCount + 31) / 32) * 4 * rows > bits.size())
        return QImage();
    // Charged before the copy and the decoding below, so a record asking for too much ends the
    // drawing before that work is done.
    charge(width * rows);
    // As a BMP file: its 14-byte file header, then the header and the colour table as given.
    const qint64 infoSize = std::min<qint64>(info.size(), headerSize + tableSize);
    QByteArray file;
    file.reserve(qsizetype(14 + infoSize + bits.size()));
    // The pixel offset tells the decoder where the rows begin. A 40-byte header with a table of
    // two 4-byte colours makes infoSize 48 and the offset 14 + 48 = 62.
    const quint32 fileSize = quint32(14 + infoSize + bits.size());
    const quint32 offset = quint32(14 + infoSize);
    file.append("BM", 2);
    // Written byte by byte, lowest first, as the BMP format wants. The 0 in the middle fills the
    // reserved field between the file size and the pixel offset.
    for (quint32 value : {fileSize, 0u, offset})
        for (int i = 0; i < 4; ++i)
            file.append(char((value >> (8 * i)) & 0xFF));
    file.append(info.data(), qsizetype(infoSize));
    file.append(bits.data(), bits.size());
    // A bitmap that Qt's decoder refuses comes back as a null picture, which callers treat like a
    // missing bitmap.
    return QImage::fromData(file, "BMP");
}

// Measured in logical units; Player::Text turns it into a QFont when text is drawn, so a change of
// the transform after the font was selected still counts. A positive height is that of the whole
// line cell, a negative one that of the characters, and 0 is taken as 12. A weight of 0 is taken
// as 400.
struct FontSpec {
    double height = 0;
    double escapement = 0; // tenths of a degree
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QString face;
};

// One entry of a player's object table. Only the member that kind names has a meaning. Other
// stands for objects that take up a handle but are not drawn with; selecting one changes nothing.
struct GdiObject {
    enum Kind { Other, Pen, Brush, Font } kind = Other;
    QPen pen;
    QBrush brush;
    FontSpec font;
};

// Everything that a save record keeps and a restore record brings back. It is copied whole, so a
// new field is saved and restored without further code. The open path is not part of it and
// survives a restore. The position is in logical units and the clip in picture pixels.
struct DcState {
    QPen pen{QColor(Qt::black), 0};
    QBrush brush{QColor(Qt::white)};
    FontSpec font;
    QColor textColour{Qt::black};
    QColor backColour{Qt::white};
    bool opaqueBack = true;
    Qt::FillRule fillRule = Qt::OddEvenFill;
    quint32 textAlign = 0;
    bool clockwise = false;
    QPointF position;
    int mapMode = 1;
    QPointF windowOrigin{0, 0}, windowExtent{1, 1}, viewportOrigin{0, 0}, viewportExtent{1, 1};
    QTransform world;
    bool clipped = false;
    QRegion clip; // in picture pixels
};

// The style packs several choices: the line kind in the lowest 4 bits, the cap in 0x0F00, the join
// in 0xF000, and 0x10000 for a pen whose width is geometric. When a brush is given, it colours the
// line instead of the plain colour.
QPen PenFromStyle(quint32 style, double width, const QColor& colour, const QBrush* brush = nullptr)
{
    const quint32 kind = style & 0x0F;
    if (kind == 5) // PS_NULL
        return QPen(Qt::NoPen);
    // The width comes from the file or from a calculation, so a value that is no number becomes 0
    // and a huge one is held at FarAway.
    width = std::isfinite(width) ? std::clamp(width, 0.0, FarAway) : 0.0;
    QPen pen(brush ? *brush : QBrush(colour), width);
    // Without the geometric bit a width of 1 or less makes a cosmetic pen, which PixelPen keeps at
    // one pixel whatever the scale. A width of 5 is not cosmetic and grows and shrinks with the
    // drawing.
    if (width <= 0 || !(style & 0x10000))
        pen.setCosmetic(width <= 1);
    // Kinds above 5 are not in the table and are drawn as solid lines; kind 5 has already
    // returned.
    static const Qt::PenStyle dashes[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine};
    pen.setStyle(kind < 5 ? dashes[kind] : Qt::SolidLine);
    switch (style & 0x0F00) {
    case 0x100: pen.setCapStyle(Qt::SquareCap); break;
    case 0x200: pen.setCapStyle(Qt::FlatCap); break;
    default: pen.setCapStyle(Qt::RoundCap); break;
    }
    switch (style & 0xF000) {
    case 0x1000: pen.setJoinStyle(Qt::BevelJoin); break;
    case 0x2000: pen.setJoinStyle(Qt::MiterJoin); break;
    default: pen.setJoinStyle(Qt::RoundJoin); break;
    }
    return pen;
}

// Style 0 is a plain colour and 2 a hatch; any other style gives no brush. Brushes made from a
// bitmap do not come through here, as their records build a QBrush from the picture.
QBrush BrushFromStyle(quint32 style, const QColor& colour, quint32 hatch)
{
    switch (style) {
    case 0: return QBrush(colour);
    case 2: {
        static const Qt::BrushStyle hatches[] = {Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern,
                                                 Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        // A hatch number past the end of the table falls back to the solid colour.
        return QBrush(colour, hatch < 6 ? hatches[hatch] : Qt::SolidPattern);
    }
    case 1:
    default: return QBrush(Qt::NoBrush);
    }
}

// The part of a polygon inside a rectangle, one edge of the rectangle after the other. The
// parts outside become stretches along the edges, so every point inside keeps its winding.
QPolygonF ClipToRect(const QPolygonF& polygon, const QRectF& rect)
{
    // The Sutherland-Hodgman method: the output of one side is the input of the next, so a polygon
    // wholly outside one side becomes empty and ends the loop early.
    QPolygonF out = polygon;
    for (int edge = 0; edge < 4 && !out.isEmpty(); ++edge) {
        const QPolygonF in = out;
        out.clear();
        auto inside = [&](const QPointF& p) {
            switch (edge) {
            case 0: return p.x() >= rect.left();
            case 1: return p.x() <= rect.right();
            case 2: return p.y() >= rect.top();
            default: return p.y() <= rect.bottom();
            }
        };
        // Called only when one end is inside and the other is not, so the two differ in the tested
        // coordinate and the division has no zero divisor. For a left side at 0, the edge from
        // (-10, 0) to (10, 20) crosses at y = 0 + 10 / 20 * 20 = 10.
        auto crossing = [&](const QPointF& a, const QPointF& b) {
            if (edge < 2) {
                const double x = edge == 0 ? rect.left() : rect.right();
                return QPointF(x, a.y() + (x - a.x()) / (b.x() - a.x()) * (b.y() - a.y()));
            }
            const double y = edge == 2 ? rect.top() : rect.bottom();
            return QPointF(a.x() + (y - a.y()) / (b.y() - a.y()) * (b.x() - a.x()), y);
        };
        // Starting with the last point makes the closing edge, from the last point back to the
        // first, the first one handled.
        QPointF previous = in.last();
        for (const QPointF& point : in) {
            if (inside(point)) {
                if (!inside(previous))
                    out << crossing(previous, point);
                out << point;
            } else if (inside(previous)) {
                out << crossing(previous, point);
            }
            previous = point;
        }
    }
    return out;
}

// The rasteriser's steps for filling a shape, in picture pixels (outline only a stroke), by the
// way Qt's anti-aliasing rasteriser works: it walks each edge row by row and cell by cell, once
// more for each band of rows that a crowded shape is split into, and keeps the cells of each row in
// a sorted list, so that a row crossed by many edges costs about the square of their number, up to
// the picture's width. A shape of a hundred edges crossing the whole picture side by side costs far
// more than a thousand small ones. An edge that reaches into the picture's rows is walked over its
// whole length in every band it crosses, however far beyond the picture it runs: only the edges
// wholly above or below the picture are passed over. Curves count by their control points, which
// enclose them.
struct EdgeSteps {
    double fill = 0;    // the steps of filling the shape
    double sorting = 0; // of them, the steps of keeping each row's cells in order
    double bands = 0;   // the bands of rows the rasteriser reads the shape in
    double cells = 0;   // the cells the edges pass over: an outline of one pixel's width steps through them
};

// Only an estimate; nothing is drawn. closeFigures is false for lines that must not gain a closing
// edge, such as the separate stretches of a dashed outline, each of which is a figure of its own.
EdgeSteps MeasureEdges(const QPainterPath& shape, const QSize& picture, bool closeFigures = true)
{
    const double width = picture.width(), height = picture.height();
    const QRectF bounds = shape.boundingRect();
    // Only rows of the picture are counted. A shape wholly above or below it still gets one row
    // through the max below, so the array is never empty and the division by rows holds.
    const int top = int(std::clamp(std::floor(bounds.top()), 0.0, height));
    const int bottom = int(std::clamp(std::ceil(bounds.bottom()), 0.0, height));
    const int rows = std::max(1, bottom - top);
    // Cells a row holds, as differences from the row above: each edge adds its cells to its rows.
    std::vector<double> cellsOfRows(size_t(rows) + 1, 0.0);
    double walked = 0, walkedAcross = 0;
    EdgeSteps steps;
    auto edge = [&](const QPointF& a, const QPointF& b) {
        // Two measures are taken of an edge: dx and dy are cut to the picture and count the cells
        // that can hold something, while length further down uses the uncut ends, because the walk
        // outside costs time too.
        const double dx = std::abs(std::clamp(b.x(), 0.0, width) - std::clamp(a.x(), 0.0, width));
        const double y0 = std::clamp(std::min(a.y(), b.y()), 0.0, height);
        const double y1 = std::clamp(std::max(a.y(), b.y()), 0.0, height);
        const double dy = y1 - y0;
        steps.cells += dx + dy;
        // The cells above are added before this test, so an edge over or under the picture still
        // adds its width to steps.cells, though nothing to the walk.
        if (std::max(a.y(), b.y()) < 0 || std::min(a.y(), b.y()) > height)
            return;
        // Every row and every cell from one end to the other, outside the picture too: a row
        // costs a few steps, a cell passed along a row a fraction of one.
        const double length = 3 * std::abs(b.y() - a.y()) + std::abs(b.x() - a.x()) / 4;
        // An edge from (0, 0) to (40, 100) counts 3 * 100 + 40 / 4 = 310 steps. walkedAcross
        // weighs this by the rows crossed, so that the bands an edge passes through can be
        // multiplied in at the end.
        walked += length;
        walkedAcross += length * dy;
        const int first = std::clamp(int(std::floor(y0)) - top, 0, rows - 1);
        const int last = std::clamp(int(std::ceil(y1)) - top, first + 1, rows);
        // The edge's share is added at its first row and taken off after its last, so an edge
        // costs two writes however tall it is. An upright edge over rows 2 to 4 has dy 3 and
        // perRow 3 / 3 + 1 = 2: +2 at 2 and -2 at 5. As last can equal rows, the array has one
        // entry more than there are rows.
        const double perRow = (dx + dy) / (last - first) + 1;
        cellsOfRows[size_t(first)] += perRow;
        cellsOfRows[size_t(last)] -= perRow;
    };
    QPointF start, previous;
    for (int i = 0; i < shape.elementCount(); ++i) {
        const QPainterPath::Element element = shape.elementAt(i);
        const QPointF point(element.x, element.y);
        // A move starts a new figure, so the edge that closes the one before has to be counted
        // first, while start still holds its first point.
        if (element.isMoveTo()) {
            if (i > 0 && closeFigures)
                edge(previous, start); // a fill closes every figure
            start = point;
        } else {
            edge(previous, point);
        }
        previous = point;
    }
    // The last figure has no move after it, so its closing edge is counted here.
    if (shape.elementCount() > 0 && closeFigures)
        edge(previous, start);
    double inRow = 0, distinct = 0, sorting = 0;
    for (int row = 0; row < rows; ++row) {
        // The running sum turns the differences back into the cells of this row. What a row keeps
        // is limited to one entry for each pixel across, so the cost of sorting grows with the
        // square of the crossings only until the row is full.
        inRow += cellsOfRows[size_t(row)];
        const double kept = std::min(std::max(inRow, 0.0), width + 1);
        distinct += kept;
        sorting += std::max(inRow, 0.0) * kept;
    }
    // Bands of rows: at most about 20 rows each (BandRows), fewer where their cells do not fit the
    // rasteriser's memory of about 340 cells, one row at the least. Each band reads the whole
    // outline again, if only to pass over what lies outside it.
    const double bands = std::clamp(distinct / 340, rows / BandRows, double(rows));
    steps.sorting = sorting;
    steps.bands = bands;
    // The parts in turn: one walk over the edges, that walk again for the bands they cross, the
    // sorting, and reading each element of the outline once for every band.
    steps.fill = walked + walkedAcross * bands / rows + sorting + shape.elementCount() * bands;
    return steps;
}

// The part of the line from a to b inside rect, in a and b; false when none of it is.
bool ClipLine(QPointF& a, QPointF& b, const QRectF& rect)
{
    // The Liang-Barsky method: points of the line are a + d * t with t from 0 to 1, and each side
    // of the rectangle narrows that range. From (-10, 5) to (30, 5) in a rectangle 20 wide and 10
    // high at the origin, the left side gives t0 = 0.25 and the right side t1 = 0.75, leaving (0,
    // 5) to (20, 5).
    const QPointF d = b - a;
    const double along[] = {-d.x(), d.x(), -d.y(), d.y()};
    const double room[] = {a.x() - rect.left(), rect.right() - a.x(), a.y() - rect.top(), rect.bottom() - a.y()};
    double t0 = 0, t1 = 1;
    for (int i = 0; i < 4; ++i) {
        // The line runs along this side, so it is either outside for its whole length or not
        // limited by this side at all. The test also keeps the division below from a zero divisor.
        if (along[i] == 0) {
            if (room[i] < 0)
                return false;
            continue;
        }
        const double t = room[i] / along[i];
        if (along[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    // Both new ends are computed from the old a, so it is kept before a is overwritten.
    const QPointF from = a;
    a = from + d * t0;
    b = from + d * t1;
    return true;
}

// What Qt's dasher makes of an outline drawn with a wide dashed pen. It walks each line dash by
// dash, whether the line comes near the picture or not, except a line of more than 10000 repeats
// of the pattern, which it draws whole instead, however far it runs. Of a dashed line it hands
// the stroker the dashes within a margin of the picture (the pen's width, or its miter limit, times
// its longest dash: a wide pen's margin reaches thousands of pixels beyond the picture); each dash
// becomes an outline of its own, with its caps, that is stroked and mapped, read again in every
// band of rows the rasteriser splits the picture into, and walked through the bands it crosses.
struct DashedOutline {
    QPainterPath whole;  // the lines drawn whole, as a solid pen draws them
    QPainterPath dashed; // the parts of lines that dashes are handed on from, each a figure
    double steps = 0;    // the dasher's walk and each dash's own work, as the rasteriser's steps
    double pieces = 0;   // the pieces of the dashes' outlines, which every band reads
};

// Steps (as the rasteriser's) for one dash of the pattern walked; for a dash handed on, out of the
// picture's rows and in them, where the rasteriser fills it; and the pieces of a dash's outline. A
// round cap is a curve, cut into many small lines.
constexpr double DashWalkSteps = 10;
constexpr double RoundDashSteps[] = {700, 1750};
constexpr double SquareDashSteps[] = {60, 120};
constexpr double RoundDashPieces = 24;
constexpr double SquareDashPieces = 6;

// Estimates the dasher's work without running it. The shape and the pen's width are in picture
// pixels. A curve is measured along its control points, as in MeasureEdges.
DashedOutline MeasureDashes(const QPainterPath& shape, const QPen& pen, const QSize& picture)
{
    DashedOutline outline;
    const double width = pen.widthF();
    const QList<qreal> pattern = pen.dashPattern();
    // Dashes and gaps come in pairs, so an odd number of entries is rounded down for the counting:
    // 5 entries count as 4. No more than 32 entries are looked at.
    const int used = int(std::min<qsizetype>(pattern.size(), 32));
    const int entries = used & ~1;
    double period = 0, longest = 0, dashLength = 0;
    // Pattern entries are multiples of the pen's width; those with an even index are dashes and
    // the others gaps. The pattern 4, 2 with a width of 3 gives a period of 18 and a dash of 12,
    // and with a miter limit of 2 a margin of 3 * 12 = 36 pixels.
    for (int i = 0; i < used; ++i) {
        const double length = std::max(pattern[i], 0.0) * width;
        period += length;
        longest = std::max(longest, length);
        if (i % 2 == 0 && i < entries)
            dashLength += length;
    }
    // With no complete pair, or a pattern of no length, there is nothing to divide by, and the
    // outline returned is empty.
    if (entries == 0 || !(period > 0))
        return outline;
    // From here on this is the average length of a dash, not the sum.
    dashLength /= entries / 2;
    const double margin = std::max(width, pen.miterLimit()) * longest;
    const QRectF near = QRectF(QPointF(0, 0), QSizeF(picture)).adjusted(-margin, -margin, margin, margin);
    // A dash in the picture's rows is walked through every band it crosses, around its caps too.
    const double top = -width, bottom = picture.height() + width;
    const double walkInRows = (2 * dashLength + 4 * width) * (1 + std::min(width, double(picture.height())) / BandRows);
    const bool round = pen.capStyle() == Qt::RoundCap;
    const double* dashSteps = round ? RoundDashSteps : SquareDashSteps;
    const double dashPieces = round ? RoundDashPieces : SquareDashPieces;
    QPointF last;
    bool open = false;
    auto line = [&](QPointF a, QPointF b) {
        const double repeats = QLineF(a, b).length() / period;
        if (!std::isfinite(repeats))
            return;
        // Such a line is measured like a solid one. It is joined to the line before when it goes
        // on from the same point, so that the whole outline has no needless moves.
        if (repeats > 10000) {
            if (!open || a != last)
                outline.whole.moveTo(a);
            outline.whole.lineTo(b);
            last = b, open = true;
            return;
        }
        // Counted before the line is clipped, since the walk goes over the whole line. A line of
        // 180 pixels with a period of 18 and two entries costs (10 + 1) * 2 * 10 = 220 steps.
        outline.steps += (repeats + 1) * entries * DashWalkSteps;
        if (!ClipLine(a, b, near))
            return;
        outline.dashed.moveTo(a);
        outline.dashed.lineTo(b);
        open = false;
        // The ends have been clipped by now, so this is the number of dashes near the picture,
        // with one more for a dash begun but not finished.
        const double dashes = QLineF(a, b).length() / period * (entries / 2) + 1;
        double inRows = 0;
        // The share of the line that lies in the picture's rows, from 0 to 1. A level line has no
        // height to divide by, so it counts as wholly in or wholly out.
        const double y0 = std::min(a.y(), b.y()), y1 = std::max(a.y(), b.y());
        if (y1 > y0)
            inRows = std::max(0.0, std::min(y1, bottom) - std::max(y0, top)) / (y1 - y0);
        else
            inRows = y0 >= top && y0 <= bottom ? 1 : 0;
        // A dash out of the rows costs dashSteps[0]; one in them costs dashSteps[1] and the walk
        // through its bands. The share inRows blends the two.
        outline.steps += dashes * (dashSteps[0] + inRows * (dashSteps[1] - dashSteps[0] + walkInRows));
        outline.pieces += dashes * dashPieces;
    };
    QPointF previous;
    for (int i = 0; i < shape.elementCount(); ++i) {
        const QPainterPath::Element element = shape.elementAt(i);
        const QPointF point(element.x, element.y);
        if (!element.isMoveTo())
            line(previous, point);
        else
            open = false;
        previous = point;
    }
    return outline;
}

// The state and drawing shared by both formats. Shapes are mapped to picture pixels and drawn
// there, so that every shape is measured against the drawing allowance before it is drawn.
class Player {
public:
    Player(QImage& picture, QPainter& painter, MetafileWork* report)
        : picture_(picture)
        , painter_(painter)
        , allowance_(qint64(picture.width()) * picture.height() * DrawingPerPixel + DrawingAllowance)
        , report_(report)
    {
    }
    // Not copied, because it holds references to the picture and the painter, and because a copy's
    // destructor would write the report a second time.
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;
    // The work done is reported however the drawing ends, a damaged picture among the ways.
    ~Player()
    {
        if (report_)
            *report_ = Work();
    }

    // The players set most fields directly. The clip is the exception: a change of dc.clip or
    // dc.clipped reaches the painter only through ApplyClip.
    DcState dc;
    // Stays the identity for a WMF, whose window and viewport already lead to picture pixels.
    // EmfPlayer sets it once, before the first record is played.
    QTransform base; // device units to picture pixels
    bool wmf = false;

    // The step from logical units to device units, worked out anew from dc at each call, so a
    // record that changes the window or the map mode takes effect with the next shape.
    QTransform Page() const
    {
        double sx = 1, sy = 1;
        const double pixelsPerMm = deviceUnitsPerMm_;
        // A WMF is always taken as mode 8, whatever its records ask. Modes 2 to 6 have units of a
        // fixed length and a y axis that points up, hence the negative sy. At 4 device units per
        // millimetre, mode 2 gives sx = 0.4 and sy = -0.4.
        switch (wmf ? 8 : dc.mapMode) {
        case 2: sx = 0.1 * pixelsPerMm, sy = -sx; break;
        case 3: sx = 0.01 * pixelsPerMm, sy = -sx; break;
        case 4: sx = 0.254 * pixelsPerMm, sy = -sx; break;
        case 5: sx = 0.0254 * pixelsPerMm, sy = -sx; break;
        case 6: sx = 25.4 / 1440 * pixelsPerMm, sy = -sx; break;
        case 7:
        case 8:
            // An extent of 0 can't be divided by and leaves the scale at 1. Mode 7 keeps the
            // proportions by taking the smaller scale for both axes with their own signs: 0.5 and
            // -2 become 0.5 and -0.5.
            if (dc.windowExtent.x() != 0 && dc.windowExtent.y() != 0) {
                sx = dc.viewportExtent.x() / dc.windowExtent.x();
                sy = dc.viewportExtent.y() / dc.windowExtent.y();
                if (dc.mapMode == 7 && !wmf) {
                    const double s = std::min(std::abs(sx), std::abs(sy));
                    sx = std::copysign(s, sx);
                    sy = std::copysign(s, sy);
                }
            }
            break;
        default: break;
        }
        // Qt applies the left factor first: the window origin is taken off, the rest is scaled and
        // the viewport origin added. With window origin 10, scale 0.5 and viewport origin 5, x =
        // 30 becomes 20 * 0.5 + 5 = 15.
        return QTransform::fromTranslate(-dc.windowOrigin.x(), -dc.windowOrigin.y()) * QTransform::fromScale(sx, sy)
             * QTransform::fromTranslate(dc.viewportOrigin.x(), dc.viewportOrigin.y());
    }
    // A point goes through the world transform, then the page, then base. The order matters, as
    // these do not commute.
    QTransform Full() const { return dc.world * Page() * base; }
    void SetDeviceUnitsPerMm(double units) { deviceUnitsPerMm_ = units; }

    // The picture-pixel length of one logical unit (for pen widths and font heights).
    double Scale() const
    {
        // The root of the area scale, so a transform that stretches the axes differently gives a
        // value between them: 2 across and 8 down give 4.
        const QTransform t = Full();
        return std::sqrt(std::abs(t.determinant()));
    }

    // Counts drawing against the allowance; false when the bounds are no place to draw.
    bool Charge(const QRectF& bounds, qint64 elements)
    {
        // Numbers that are not finite or lie beyond FarAway are refused without a charge; the
        // caller then skips the shape and the file goes on. Only a spent allowance ends the
        // drawing.
        if (!std::isfinite(bounds.left()) || !std::isfinite(bounds.top()) || !std::isfinite(bounds.right())
            || !std::isfinite(bounds.bottom()) || std::abs(bounds.left()) > FarAway || std::abs(bounds.right()) > FarAway
            || std::abs(bounds.top()) > FarAway || std::abs(bounds.bottom()) > FarAway)
            return false;
        // Only the part over the picture is paid for by area. A shape of 5 elements covering 100 x
        // 50 pixels costs 4 * 5 + 1 + 5000 = 5021 units when nothing is clipped.
        const QRectF on = bounds.intersected(QRectF(picture_.rect()));
        // A point costs a few pixels' work; drawing through a clipping region each of its rectangles.
        used_ += 4 * elements + 1 + (on.isEmpty() ? 0 : qint64(on.width() * on.height()))
               + (dc.clipped ? dc.clip.rectCount() : 0);
        if (used_ > allowance_)
            Fail(QStringLiteral("it asks for more drawing than a picture may take"));
        // Bounds without width or height count as empty in QRectF, yet a level or upright line has
        // just such bounds. They are let through, or these lines would vanish.
        return !on.isEmpty() || bounds.width() == 0 || bounds.height() == 0;
    }
    // Counts the rasteriser's steps over a shape's edges (see MeasureEdges) against their own
    // allowance, before the shape is drawn: a fill, an outline of the pen's width in pixels, or both.
    void ChargeEdges(const QPainterPath& shape, bool fill, const QPen* outline)
    {
        // Has to come before the painter call it pays for. The shape must already be in picture
        // pixels, and so must the pen, which is why callers pass the result of PixelPen.
        const EdgeSteps steps = MeasureEdges(shape, picture_.size());
        double used = fill ? steps.fill : 0;
        if (outline) {
            // A line of a pixel's width is stepped along, blending each pixel (a step costs as much
            // as sixteen of a fill); a wider one is filled as a shape with two edges for each edge
            // of the line.
            const bool thin = outline->isCosmetic() || outline->widthF() <= 1;
            if (thin) {
                used += 16 * steps.cells;
            } else if (outline->style() == Qt::SolidLine) {
                // An outline in another style than solid goes to the branch below, where its
                // dashes are measured as well.
                used += 4 * steps.fill + steps.cells * outline->widthF();
            } else {
                // The dasher's work and the dashes', the lines drawn whole as a solid pen's, and
                // where the dashes lie: their rows as crowded as a solid line's and their pixels
                // at most as many.
                const DashedOutline dashed = MeasureDashes(shape, *outline, picture_.size());
                const EdgeSteps whole = MeasureEdges(dashed.whole, picture_.size());
                const EdgeSteps parts = MeasureEdges(dashed.dashed, picture_.size(), false);
                used += dashed.steps + dashed.pieces * std::max(whole.bands, parts.bands) + 4 * (whole.fill + parts.sorting)
                      + (whole.cells + parts.cells) * outline->widthF();
            }
        }
        // The sum may be far larger than a qint64 holds, so it is cut to twice the allowance
        // before the conversion. That is still enough to fail the test below.
        edgeSteps_ += qint64(std::min(used, double(EdgeStepAllowance) * 2));
        if (edgeSteps_ > EdgeStepAllowance)
            Fail(QStringLiteral("it asks for more drawing than a picture may take"));
    }
    // A snapshot of the counters. The destructor writes it to the caller's report, so the numbers
    // are there after a failure too.
    MetafileWork Work() const
    {
        MetafileWork work;
        work.drawing = used_;
        work.drawingAllowed = allowance_;
        work.edgeSteps = edgeSteps_;
        work.edgeStepsAllowed = EdgeStepAllowance;
        work.shapesDrawn = shapesDrawn_;
        return work;
    }
    void ChargeRecord() { ChargeWork(1); }
    // Work of another kind, in pixels: bitmaps decoded, clipping regions combined.
    void ChargeWork(qint64 units)
    {
        used_ += units;
        if (used_ > allowance_)
            Fail(QStringLiteral("it asks for more drawing than a picture may take"));
    }

    // Shapes reach the painter already mapped, so the painter can't scale the pen; it is done
    // here. A width of 3 becomes 6 at a scale of 2, and 1 instead of 0.3 at a scale of 0.1, so a
    // thin line does not fade away. Cosmetic pens are one pixel at any scale.
    QPen PixelPen() const
    {
        QPen pen = dc.pen;
        if (!pen.isCosmetic()) {
            const double width = pen.widthF() * Scale();
            pen.setWidthF(std::isfinite(width) ? std::clamp(width, 1.0, FarAway) : FarAway);
        }
        else
            pen.setWidthF(1.0);
        return pen;
    }

    // A shape in logical units: added to the open path, or filled and outlined.
    void Shape(const QPainterPath& logical, bool fill, bool outline)
    {
        // Inside an open path the shape is mapped now and kept in pixels, so later changes of the
        // transform don't move it. fill and outline are passed over then; the record that draws
        // the path decides them.
        QPainterPath shape = Full().map(logical);
        if (inPath_) {
            path_.addPath(shape);
            return;
        }
        DrawPixels(shape, fill, outline);
    }

    // Takes a shape in picture pixels and paints it with the brush, pen and fill rule of this
    // moment. The painter must have no transform of its own here, which Text and Blit see to by
    // restoring it.
    void DrawPixels(QPainterPath shape, bool fill, bool outline)
    {
        shape.setFillRule(dc.fillRule);
        const QPen pen = PixelPen();
        const bool drawsOutline = outline && pen.style() != Qt::NoPen;
        const bool drawsFill = fill && dc.brush.style() != Qt::NoBrush;
        if (!drawsOutline && !drawsFill)
            return;
        // The outline reaches beyond the shape's bounds, so they are widened by the pen's width
        // before the area is charged.
        const double margin = drawsOutline ? pen.widthF() : 0;
        if (!Charge(shape.boundingRect().adjusted(-margin, -margin, margin, margin), shape.elementCount()))
            return;
        ChargeEdges(shape, drawsFill, drawsOutline ? &pen : nullptr);
        if (drawsFill) {
            // A hatch covers only its lines. In opaque mode the gaps show the background colour,
            // so that goes underneath first.
            if (dc.opaqueBack && dc.brush.style() >= Qt::HorPattern && dc.brush.style() <= Qt::DiagCrossPattern)
                painter_.fillPath(shape, dc.backColour);
            painter_.fillPath(shape, dc.brush);
        }
        // After the fill, so that the inner half of the line is not painted over.
        if (drawsOutline)
            painter_.strokePath(shape, pen);
        ++shapesDrawn_;
    }

    void MoveTo(const QPointF& point)
    {
        dc.position = point;
        if (inPath_)
            path_.moveTo(Full().map(point));
    }
    // Outside a path each line is drawn at once and on its own, so successive lines do not share a
    // join. The position moves on in either case, and the next line starts there.
    void LineTo(const QPointF& point)
    {
        if (inPath_) {
            StartFigure();
            path_.lineTo(Full().map(point));
        } else {
            QPainterPath line(dc.position);
            line.lineTo(point);
            DrawPixels(Full().map(line), false, true);
        }
        dc.position = point;
    }
    void BezierTo(const QPointF& c1, const QPointF& c2, const QPointF& end)
    {
        if (inPath_) {
            StartFigure();
            const QTransform t = Full();
            path_.cubicTo(t.map(c1), t.map(c2), t.map(end));
        } else {
            QPainterPath curve(dc.position);
            curve.cubicTo(c1, c2, end);
            DrawPixels(Full().map(curve), false, true);
        }
        dc.position = end;
    }

    // closing is 0 for an open arc, 1 for a chord and 2 for a pie. The start and end points need
    // not lie on the ellipse, only the directions to them count. Player only adds to path here;
    // drawing it is left to the caller.
    void ArcPath(QPainterPath& path, const QRectF& box, const QPointF& start, const QPointF& end, int closing) const
    {
        const QPointF centre = box.center();
        const double rx = box.width() / 2, ry = box.height() / 2;
        // A box without width or height would make the angles below divide by 0, so the path is
        // left as it was.
        if (rx == 0 || ry == 0)
            return;
        // Offsets are divided by the radii to undo the ellipse's stretching, and y is negated
        // because Qt counts angles counterclockwise while y grows downwards. In a box of 100 x 100
        // at the origin, (100, 50) gives 0 degrees and (50, 0) gives 90.
        auto angle = [&](const QPointF& p) {
            return std::atan2(-(p.y() - centre.y()) / ry, (p.x() - centre.x()) / rx) * 180 / M_PI;
        };
        const double a0 = angle(start);
        double sweep = angle(end) - a0;
        // The sweep is brought to the sign of the drawing direction. From 0 to 90 degrees it is 90
        // counterclockwise and 90 - 360 = -270 clockwise. Equal start and end directions give a
        // full turn, not an empty arc.
        if (dc.clockwise) {
            if (sweep >= 0)
                sweep -= 360;
        } else if (sweep <= 0) {
            sweep += 360;
        }
        // A pie starts at the centre, and arcTo then adds the line out to the arc. A path that
        // already has a point keeps it, so the arc is joined to that point by a line; only an
        // empty path moves straight to the arc's start.
        if (closing == 2)
            path.moveTo(centre);
        else if (path.elementCount() == 0)
            path.arcMoveTo(box, a0);
        path.arcTo(box, a0, sweep);
        if (closing)
            path.closeSubpath();
    }

    // A path left over from before is dropped. From now until EndPath or AbortPath shapes are
    // collected instead of painted.
    void BeginPath()
    {
        inPath_ = true;
        path_ = QPainterPath();
    }
    // The path is kept: DrawPath and ClipPath work on a finished one and do nothing while it is
    // still open.
    void EndPath() { inPath_ = false; }
    void AbortPath()
    {
        inPath_ = false;
        path_ = QPainterPath();
    }
    void CloseFigure()
    {
        if (inPath_)
            path_.closeSubpath();
    }
    // Uses the path up, so a second draw record in a row finds it empty. The points were mapped
    // when they were added and go straight to DrawPixels.
    void DrawPath(bool fill, bool outline)
    {
        if (inPath_)
            return;
        DrawPixels(path_, fill, outline);
        path_ = QPainterPath();
    }

    // Clipping, in picture pixels. mode: 1 and, 2 or, 3 xor, 4 diff, 5 copy.
    void Clip(const QRegion& region, int mode)
    {
        // Without a clip the whole picture counts as the current region, so that taking a part
        // away from "no clip" leaves the rest of the picture.
        const QRegion whole(picture_.rect());
        const QRegion current = dc.clipped ? dc.clip : whole;
        switch (mode) {
        case 1: dc.clip = current.intersected(region); break;
        case 2: dc.clip = current.united(region); break;
        case 3: dc.clip = current.xored(region); break;
        case 4: dc.clip = current.subtracted(region); break;
        default: dc.clip = region; break;
        }
        // Work with a region grows with its rectangles, so those of both inputs and of the result
        // are counted.
        ChargeWork(current.rectCount() + region.rectCount() + dc.clip.rectCount());
        dc.clipped = true;
        ApplyClip();
    }
    void ClipPath(int mode)
    {
        if (inPath_)
            return;
        const QRectF bounds = path_.boundingRect();
        QRegion region;
        // When Charge refuses the bounds the region stays empty but is still combined. With mode 1
        // this clips everything away, as suits a path that lies outside the picture.
        if (Charge(bounds, path_.elementCount())) {
            ChargeEdges(path_, true, nullptr); // a region is made from the path's rows as a fill is
            // Cut to the picture first: Qt's region of a polygon reaching far beyond it keeps
            // memory, and only the part over the picture clips anything.
            const QPolygon polygon =
                ClipToRect(path_.toFillPolygon(), QRectF(picture_.rect()).adjusted(-2, -2, 2, 2)).toPolygon();
            if (polygon.size() > 2)
                region = QRegion(polygon, dc.fillRule);
        }
        Clip(region, mode);
        path_ = QPainterPath();
    }
    void NoClip()
    {
        dc.clipped = false;
        ApplyClip();
    }
    // Brings the painter in line with dc and has to follow each change of the clip there, a
    // restored state included.
    void ApplyClip()
    {
        if (dc.clipped)
            painter_.setClipRegion(dc.clip);
        else
            painter_.setClipping(false);
    }
    void ClipRect(const QRectF& logical, bool exclude)
    {
        // Only the part over the picture counts, so that the numbers stay in range.
        const QRectF on = Full().mapRect(logical).intersected(QRectF(picture_.rect().adjusted(-2, -2, 2, 2)));
        ChargeRecord();
        // An empty rectangle is passed on as an empty region: intersecting with it hides all later
        // drawing, and excluding it changes nothing.
        Clip(on.isEmpty() ? QRegion() : QRegion(on.toAlignedRect()), exclude ? 4 : 1);
    }

    void Save()
    {
        if (int(saved_.size()) < MaxSavedStates)
            saved_.push_back(dc);
    }
    void Restore(int relative)
    {
        // A negative number counts back from the last saved state; a positive one names a state.
        qsizetype index = relative < 0 ? qsizetype(saved_.size()) + relative : relative - 1;
        // With three saved states, -1 gives index 2, the latest, and 1 gives index 0, the first. 0
        // gives -1 and is ignored, like any number that names no saved state.
        if (index < 0 || index >= qsizetype(saved_.size()))
            return;
        // The state restored and those saved after it are dropped, so they can't be restored
        // again. The painter knows nothing of the assignment, hence ApplyClip at the end.
        dc = saved_[size_t(index)];
        saved_.resize(size_t(index));
        ChargeWork(dc.clipped ? dc.clip.rectCount() : 0);
        ApplyClip();
    }

    void Text(const QPointF& logical, const QString& text, const std::vector<double>& advances, bool opaqueBox,
              const QRectF& box)
    {
        const QTransform full = Full();
        // The box is filled even when the text is empty, since such a record can serve to paint a
        // plain rectangle.
        if (opaqueBox && !box.isNull()) {
            QPainterPath area;
            area.addRect(box.normalized());
            const QPainterPath mapped = full.map(area);
            if (Charge(mapped.boundingRect(), 4))
                painter_.fillPath(mapped, dc.backColour);
        }
        if (text.isEmpty())
            return;
        // Bit 1 of the alignment means that text starts at the current position and the record's
        // own point is ignored. The position is then moved on at the end of this method.
        const QPointF at = full.map(dc.textAlign & 1 ? dc.position : logical);
        // Mapping a line of the font's height, and one of length 1 along the text, gives their
        // lengths in pixels. This keeps the size right under any scaling or turning by the
        // transform.
        const QLineF up = full.map(QLineF(QPointF(0, 0), QPointF(0, std::abs(dc.font.height ? dc.font.height : 12))));
        const QLineF along = full.map(QLineF(QPointF(0, 0), QPointF(1, 0)));
        double pixels = up.length();
        // Text below half a pixel or above MaxSide pixels is left out; the record is not an error.
        if (!std::isfinite(pixels) || pixels < 0.5 || pixels > MaxSide)
            return;
        QFont font;
        if (!dc.font.face.isEmpty())
            font.setFamily(dc.font.face);
        font.setPixelSize(std::max(1, int(std::lround(pixels))));
        // A positive height includes the room above and below the characters, so the font is
        // measured once and made smaller. If 20 pixels are asked for and a font of size 20 has
        // lines of 25, the size becomes 20 * 20 / 25 = 16.
        if (dc.font.height > 0) { // the cell height: the character height is smaller
            const double cell = QFontMetricsF(font).height();
            if (cell > 0)
                font.setPixelSize(std::max(1, int(std::lround(pixels * pixels / cell))));
        }
        font.setWeight(QFont::Weight(std::clamp(dc.font.weight ? dc.font.weight : 400, 100, 900)));
        font.setItalic(dc.font.italic);
        font.setUnderline(dc.font.underline);
        font.setStrikeOut(dc.font.strikeOut);
        const QFontMetricsF metrics(font);
        std::vector<double> offsets;
        double width = 0;
        // With advances from the file each character gets its own offset, scaled to pixels. A
        // character without one adds nothing, so the next is drawn at the same place.
        if (!advances.empty()) {
            for (qsizetype i = 0; i < text.size(); ++i) {
                offsets.push_back(width);
                width += i < qsizetype(advances.size()) ? advances[size_t(i)] * along.length() : 0;
            }
        } else {
            width = metrics.horizontalAdvance(text);
        }
        if (!std::isfinite(width) || width > FarAway)
            return;
        double x = 0, y = 0;
        // Centred is tested first because its value 6 contains the bit 2 that alone means
        // right-aligned. The offsets are relative to the reference point, before the turning.
        if ((dc.textAlign & 6) == 6)
            x = -width / 2;
        else if (dc.textAlign & 2)
            x = -width;
        // Here, too, the wider value comes first: 24 puts the baseline on the point and 8 alone
        // the bottom of the text. Otherwise the point is the top, and the baseline lies one ascent
        // below it.
        if ((dc.textAlign & 24) == 24)
            y = 0;
        else if (dc.textAlign & 8)
            y = -metrics.descent();
        else
            y = metrics.ascent();
        // The file counts tenths of a degree counterclockwise and Qt turns clockwise for positive
        // angles, so 900 becomes -90.
        const double turn = -dc.font.escapement / 10.0;
        QTransform place = QTransform().translate(at.x(), at.y()).rotate(turn);
        const QRectF extent = place.mapRect(QRectF(x, y - metrics.ascent(), width, metrics.height()));
        if (!Charge(extent, 64 * text.size())) // a glyph costs more than a point
            return;
        // The only place besides Blit where the painter gets a transform. Without the restore
        // later shapes, already in pixels, would be mapped a second time.
        painter_.save();
        painter_.setTransform(place);
        painter_.setFont(font);
        // In opaque mode the background goes behind the text's own extent, unless the record
        // brought a box, which has been painted above.
        if (dc.opaqueBack && !opaqueBox)
            painter_.fillRect(QRectF(x, y - metrics.ascent(), width, metrics.height()), dc.backColour);
        painter_.setPen(dc.textColour);
        if (offsets.empty()) {
            painter_.drawText(QPointF(x, y), text);
        } else {
            for (qsizetype i = 0; i < text.size(); ++i)
                painter_.drawText(QPointF(x + offsets[size_t(i)], y), QString(text[i]));
        }
        painter_.restore();
        // The end of the baseline, in pixels, is taken back to logical units, in which the
        // position is kept, so that the next text can go on from there.
        if (dc.textAlign & 1)
            dc.position = full.inverted().map(place.map(QPointF(x + width, y)));
    }

    // A bitmap (or, without one, the brush or a plain colour by the raster operation) into a
    // logical rectangle.
    void Blit(const QRectF& target, const QImage& image, const QRectF& source, quint32 rop)
    {
        QPainterPath area;
        area.addRect(target);
        const QPainterPath mapped = Full().map(area);
        if (!Charge(mapped.boundingRect(), 4))
            return;
        // Without a picture the operation decides: two codes paint plain black or white and two
        // the current brush. For other codes nothing is drawn, as they would need the missing
        // picture.
        if (image.isNull()) {
            switch (rop) {
            case 0x00000042: painter_.fillPath(mapped, Qt::black); break;
            case 0x00FF0062: painter_.fillPath(mapped, Qt::white); break;
            case 0x00F00021:
            case 0x005A0049:
                if (dc.brush.style() != Qt::NoBrush)
                    painter_.fillPath(mapped, dc.brush);
                break;
            default: break;
            }
            return;
        }
        painter_.save();
        painter_.setTransform(Full());
        // The painter maps the target itself here, so a target or transform with a negative scale
        // mirrors the picture. An empty source stands for the whole picture.
        painter_.drawImage(target, image, source.isEmpty() ? QRectF(image.rect()) : source);
        painter_.restore();
    }

    void Pixel(const QPointF& logical, const QColor& colour)
    {
        // The point is mapped but the dot is not scaled: it fills exactly one pixel of the
        // picture, found by rounding down.
        const QPointF at = Full().map(logical);
        if (Charge(QRectF(at, QSizeF(1, 1)), 1))
            painter_.fillRect(QRectF(std::floor(at.x()), std::floor(at.y()), 1, 1), colour);
    }

    // The object's values are copied into dc, so a file may delete or replace the object
    // afterwards and go on drawing with it.
    void Select(const GdiObject& object)
    {
        switch (object.kind) {
        case GdiObject::Pen: dc.pen = object.pen; break;
        case GdiObject::Brush: dc.brush = object.brush; break;
        case GdiObject::Font: dc.font = object.font; break;
        default: break;
        }
    }

private:
    // A path that begins with a line or curve starts at the current position. Without this
    // QPainterPath would start it at (0, 0).
    void StartFigure()
    {
        if (path_.elementCount() == 0)
            path_.moveTo(Full().map(dc.position));
    }

    QImage& picture_;
    QPainter& painter_;
    qint64 allowance_;
    qint64 used_ = 0;
    qint64 edgeSteps_ = 0;
    qint64 shapesDrawn_ = 0;
    MetafileWork* report_;
    // Used only by the map modes with units of a fixed length. The default is 96 to the inch;
    // EmfPlayer replaces it with the value from the file's header.
    double deviceUnitsPerMm_ = 96 / 25.4;
    bool inPath_ = false;
    // In picture pixels, unlike dc.position. It is empty again once it has been drawn, used for
    // clipping or aborted.
    QPainterPath path_;
    std::vector<DcState> saved_;
};

// The sides are tested before they are multiplied, so the product is only formed from numbers up
// to MaxSide and can't overflow, however large the sizes from the file are.
void CheckSize(qint64 width, qint64 height)
{
    if (width <= 0 || height <= 0)
        Fail(QStringLiteral("its picture has no size"));
    if (width > MaxSide || height > MaxSide || width * height > MaxPixels)
        Fail(QStringLiteral("its picture is too large (%1 x %2 pixels)").arg(width).arg(height));
}

QImage NewPicture(qint64 width, qint64 height)
{
    CheckSize(width, height);
    // Zeroed memory is transparent already, and the system hands out its pages only where the
    // drawing reaches: a large picture that draws little costs little.
    void* pixels = std::calloc(size_t(height), size_t(width) * 4);
    if (!pixels)
        Fail(QStringLiteral("there is not enough memory for its picture"));
    // The image takes over the memory and frees it through the function given here when its last
    // copy goes. If Qt makes no image, that function has nothing to belong to, and the memory is
    // freed by hand below.
    QImage picture(static_cast<uchar*>(pixels), int(width), int(height), qsizetype(width) * 4,
                   QImage::Format_ARGB32_Premultiplied, [](void* memory) { std::free(memory); }, pixels);
    if (picture.isNull()) {
        std::free(pixels);
        Fail(QStringLiteral("there is not enough memory for its picture"));
    }
    return picture;
}

void PreparePainter(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
}

QString RecordText(const char* format, qint64 number, qint64 offset)
{
    // The library's names start with "U_", which is of no use to the reader: U_EMR_LINETO is shown
    // as EMR_LINETO.
    QString name = QString::fromLatin1(format);
    if (name.startsWith(QLatin1String("U_")))
        name.remove(0, 2);
    return QStringLiteral("the %1 record (number %2, at byte %3) is damaged")
        .arg(name)
        .arg(number)
        .arg(offset);
}

// ---- EMF ----------------------------------------------------------------------------------

std::vector<QPointF> Points(const Bytes& record, qint64 offset, qint64 count, bool small)
{
    // Points are pairs of 16-bit or 32-bit numbers. The count is checked against the record before
    // memory is reserved, so a false count can't ask for more than the file's own size justifies.
    const qint64 size = small ? 4 : 8;
    if (count < 0 || !record.has(offset, count * size))
        Fail(QStringLiteral("a record is shorter than its points"));
    if (count > MaxPoints)
        Fail(QStringLiteral("a shape has more than %1 points").arg(MaxPoints));
    std::vector<QPointF> points;
    points.reserve(size_t(count));
    for (qint64 i = 0; i < count; ++i) {
        const qint64 at = offset + i * size;
        points.emplace_back(small ? record.i16(at) : record.i32(at), small ? record.i16(at + 2) : record.i32(at + 4));
    }
    return points;
}

// Not normalised: a box stored right to left keeps a negative width. Callers that need proper
// sides call normalized() themselves.
QRectF RectL(const Bytes& record, qint64 offset)
{
    const double left = record.i32(offset), top = record.i32(offset + 4);
    const double right = record.i32(offset + 8), bottom = record.i32(offset + 12);
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

QTransform XForm(const Bytes& record, qint64 offset)
{
    // Six floats: the four factors, then the two shifts, in the order that QTransform takes them.
    // One value that is not finite or is beyond a billion spoils all later positions, so the file
    // is refused.
    double m[6];
    for (int i = 0; i < 6; ++i) {
        m[i] = record.f32(offset + 4 * i);
        if (!std::isfinite(m[i]) || std::abs(m[i]) > 1e9)
            Fail(QStringLiteral("a world transform is not a number"));
    }
    return QTransform(m[0], m[1], m[2], m[3], m[4], m[5]);
}

QString Utf16(const Bytes& record, qint64 offset, qint64 count)
{
    // count is in characters and offset in bytes, so twice the count must fit.
    if (count < 0 || !record.has(offset, count * 2))
        Fail(QStringLiteral("a text is longer than its record"));
    QString text(qsizetype(count), Qt::Uninitialized);
    for (qint64 i = 0; i < count; ++i)
        text[qsizetype(i)] = QChar(record.u16(offset + 2 * i));
    return text;
}

QString Ansi(const Bytes& record, qint64 offset, qint64 count)
{
    if (count < 0 || !record.has(offset, count))
        Fail(QStringLiteral("a text is longer than its record"));
    // Some byte values have no character in this code page. When the decoder reports one, the
    // whole text is read as Latin-1 instead, which has a character for each byte.
    QStringDecoder decode("windows-1252");
    QString text = decode(QByteArrayView(record.data() + offset, qsizetype(count)));
    if (decode.hasError())
        text = QString::fromLatin1(record.data() + offset, qsizetype(count));
    return text;
}

QString FaceName(const QString& raw)
{
    // The name sits in a field of fixed length; what follows its end mark is left over and may be
    // anything.
    const qsizetype end = raw.indexOf(QChar(0));
    return end < 0 ? raw : raw.left(end);
}

// The built-in objects that a file can select without creating them. An index not listed gives
// kind Other, which Select ignores. Pens have width 0 and are therefore always one pixel wide.
GdiObject StockObject(quint32 index)
{
    GdiObject object;
    switch (index) {
    case 0: object.kind = GdiObject::Brush, object.brush = QBrush(Qt::white); break;
    case 1: object.kind = GdiObject::Brush, object.brush = QBrush(QColor(192, 192, 192)); break;
    case 2: object.kind = GdiObject::Brush, object.brush = QBrush(QColor(128, 128, 128)); break;
    case 3: object.kind = GdiObject::Brush, object.brush = QBrush(QColor(64, 64, 64)); break;
    case 4: object.kind = GdiObject::Brush, object.brush = QBrush(Qt::black); break;
    case 5: object.kind = GdiObject::Brush, object.brush = QBrush(Qt::NoBrush); break;
    case 6: object.kind = GdiObject::Pen, object.pen = QPen(QColor(Qt::white), 0); break;
    case 7: object.kind = GdiObject::Pen, object.pen = QPen(QColor(Qt::black), 0); break;
    case 8: object.kind = GdiObject::Pen, object.pen = QPen(Qt::NoPen); break;
    // The built-in fonts are not told apart: each is a default FontSpec, so text is drawn in Qt's
    // default family at a height of 12 units.
    case 10: case 11: case 12: case 13: case 14: case 16: case 17:
        object.kind = GdiObject::Font;
        break;
    default: break;
    }
    return object;
}

// The records the player draws with or keeps in its state; the rest are passed over unread.
bool Played(quint32 type)
{
    // Has to match the cases of EmfPlayer::Record: a type missing here never reaches its case.
    // Records not listed are also spared the library's check, so an odd record of a kind that
    // isn't drawn does not spoil the file.
    static const quint32 played[] = {
        U_EMR_POLYBEZIER, U_EMR_POLYGON, U_EMR_POLYLINE, U_EMR_POLYBEZIERTO, U_EMR_POLYLINETO, U_EMR_POLYPOLYLINE,
        U_EMR_POLYPOLYGON, U_EMR_SETWINDOWEXTEX, U_EMR_SETWINDOWORGEX, U_EMR_SETVIEWPORTEXTEX,
        U_EMR_SETVIEWPORTORGEX, U_EMR_SETPIXELV, U_EMR_SETMAPMODE, U_EMR_SETBKMODE, U_EMR_SETPOLYFILLMODE,
        U_EMR_SETTEXTALIGN, U_EMR_SETTEXTCOLOR, U_EMR_SETBKCOLOR, U_EMR_MOVETOEX, U_EMR_EXCLUDECLIPRECT,
        U_EMR_INTERSECTCLIPRECT, U_EMR_SCALEVIEWPORTEXTEX, U_EMR_SCALEWINDOWEXTEX, U_EMR_SAVEDC, U_EMR_RESTOREDC,
        U_EMR_SETWORLDTRANSFORM, U_EMR_MODIFYWORLDTRANSFORM, U_EMR_SELECTOBJECT, U_EMR_CREATEPEN,
        U_EMR_CREATEBRUSHINDIRECT, U_EMR_DELETEOBJECT, U_EMR_ANGLEARC, U_EMR_ELLIPSE, U_EMR_RECTANGLE,
        U_EMR_ROUNDRECT, U_EMR_ARC, U_EMR_CHORD, U_EMR_PIE, U_EMR_CREATEPALETTE, U_EMR_LINETO, U_EMR_ARCTO,
        U_EMR_SETARCDIRECTION, U_EMR_BEGINPATH, U_EMR_ENDPATH, U_EMR_CLOSEFIGURE, U_EMR_FILLPATH,
        U_EMR_STROKEANDFILLPATH, U_EMR_STROKEPATH, U_EMR_SELECTCLIPPATH, U_EMR_ABORTPATH, U_EMR_EXTSELECTCLIPRGN,
        U_EMR_BITBLT, U_EMR_STRETCHBLT, U_EMR_SETDIBITSTODEVICE, U_EMR_STRETCHDIBITS, U_EMR_EXTCREATEFONTINDIRECTW,
        U_EMR_EXTTEXTOUTA, U_EMR_EXTTEXTOUTW, U_EMR_POLYBEZIER16, U_EMR_POLYGON16, U_EMR_POLYLINE16,
        U_EMR_POLYBEZIERTO16, U_EMR_POLYLINETO16, U_EMR_POLYPOLYLINE16, U_EMR_POLYPOLYGON16, U_EMR_CREATEMONOBRUSH,
        U_EMR_CREATEDIBPATTERNBRUSHPT, U_EMR_EXTCREATEPEN, U_EMR_CREATECOLORSPACE, U_EMR_CREATECOLORSPACEW};
    return std::find(std::begin(played), std::end(played), type) != std::end(played);
}

// Plays an EMF, a list of records that each begin with their type and their size in bytes. Objects
// are kept under the handle that the file gives in the creating record, unlike in a WMF.
class EmfPlayer {
public:
    EmfPlayer(const QByteArray& bytes, MetafileWork* work)
        : file_(bytes.constData(), bytes.size())
        , work_(work)
    {
    }

    QImage Play()
    {
        // The smallest header is 88 bytes, and the fields read below lie within it. The signature
        // at byte 40 is needed as well, since the type number alone is too common to tell the
        // format.
        if (!file_.has(0, 88) || file_.u32(0) != U_EMR_HEADER || file_.u32(40) != 0x464D4520)
            Fail(QStringLiteral("it is no EMF metafile"));
        const quint32 headerSize = file_.u32(4);
        if (headerSize < 88 || headerSize % 4 || !file_.has(0, headerSize))
            Fail(QStringLiteral("its header is damaged"));
        if (!U_emf_record_safe(file_.data()))
            Fail(QStringLiteral("its header is damaged"));
        // The frame is the picture's extent in hundredths of a millimetre. The sizes after it
        // describe the device the file was made for, in pixels and in millimetres.
        const QRectF frame = RectL(file_, 24);
        const double deviceWidth = file_.i32(72), deviceHeight = file_.i32(76);
        const double mmWidth = file_.i32(80), mmHeight = file_.i32(84);
        if (deviceWidth <= 0 || deviceHeight <= 0 || mmWidth <= 0 || mmHeight <= 0 || frame.width() <= 0
            || frame.height() <= 0)
            Fail(QStringLiteral("its header gives no size"));
        // 2540 hundredths of a millimetre are an inch, drawn at 96 pixels, so a frame 5080 wide
        // gives 192 pixels.
        QImage picture = NewPicture(std::llround(frame.width() * 96 / 2540), std::llround(frame.height() * 96 / 2540));
        QPainter painter(&picture);
        PreparePainter(painter);
        Player player(picture, painter, work_);
        // Device units to hundredths of a millimetre, then the frame to the picture.
        player.SetDeviceUnitsPerMm(deviceWidth / mmWidth);
        player.base = QTransform::fromScale(mmWidth * 100 / deviceWidth, mmHeight * 100 / deviceHeight)
                    * QTransform::fromTranslate(-frame.left(), -frame.top())
                    * QTransform::fromScale(picture.width() / frame.width(), picture.height() / frame.height());
        qint64 offset = 0;
        // The header counts as record 1 and is walked over like the others, which brings offset to
        // the first real record. It is charged but not played.
        for (qint64 number = 1;; ++number) {
            if (number > MaxRecords)
                Fail(QStringLiteral("it has more than %1 records").arg(MaxRecords));
            if (!file_.has(offset, 8))
                Fail(QStringLiteral("it ends before its last record (cut short at byte %1)").arg(offset));
            const quint32 type = file_.u32(offset);
            const quint32 size = file_.u32(offset + 4);
            // A size of at least 8 makes each round move forward, so a record claiming no size
            // can't hold the loop in place. The sum of offset and size is not formed before has
            // has agreed.
            if (size < 8 || size % 4 || !file_.has(offset, size))
                Fail(QStringLiteral("the record number %1 at byte %2 claims %3 bytes that the file does not hold")
                         .arg(number)
                         .arg(offset)
                         .arg(size));
            // The only regular way out of the loop; a file that stops without this record is
            // reported as cut short.
            if (type == U_EMR_EOF)
                break;
            // The library checks the inner layout of the record by its type. Record still reads
            // through Bytes, so its own checks apply on top.
            if (number > 1 && Played(type) && !U_emf_record_safe(file_.data() + offset))
                Fail(RecordText(U_emr_names(type), number, offset));
            player.ChargeRecord();
            if (number > 1 && Played(type))
                Record(player, type, file_.sub(offset, size));
            offset += size;
        }
        // The painter has to let go of the picture before it is handed back.
        painter.end();
        return picture;
    }

private:
    GdiObject* Object(quint32 index)
    {
        const auto found = objects_.find(index);
        return found == objects_.end() ? nullptr : &found->second;
    }
    void Store(quint32 index, const GdiObject& object)
    {
        // Handle 0 stands for the metafile itself and is not given to objects. A handle already in
        // use gets the new object.
        if (index > 0 && index <= quint32(MaxHandle))
            objects_[index] = object;
    }

    QImage Bitmap(Player& p, const Bytes& r, qint64 infoAt, qint64 bitsAt)
    {
        // infoAt and bitsAt are the places of two pairs of offset and size; the offsets count from
        // the start of the record. A record may well have no bitmap, so a size of 0 or a part
        // outside the record gives a null picture and not an error.
        const quint32 infoOffset = r.u32(infoAt), infoSize = r.u32(infoAt + 4);
        const quint32 bitsOffset = r.u32(bitsAt), bitsSize = r.u32(bitsAt + 4);
        if (infoSize == 0 || !r.has(infoOffset, infoSize) || !r.has(bitsOffset, bitsSize))
            return QImage();
        return DibImage(r.sub(infoOffset, infoSize), r.sub(bitsOffset, bitsSize),
                        [&p](qint64 pixels) { p.ChargeWork(pixels); });
    }

    // A closed line is also filled; an open one is only outlined.
    void Polyline(Player& p, const std::vector<QPointF>& points, bool closed)
    {
        if (points.empty())
            return;
        QPainterPath path(points[0]);
        for (size_t i = 1; i < points.size(); ++i)
            path.lineTo(points[i]);
        if (closed)
            path.closeSubpath();
        p.Shape(path, closed, true);
    }

    void PolyPoly(Player& p, const Bytes& r, bool small, bool closed)
    {
        // The layout is the number of polygons, the number of all points, one count for each
        // polygon, then the points without a gap. With two polygons the counts fill bytes 32 to 39
        // and the points start at 40.
        const quint32 polygons = r.u32(24);
        const quint32 total = r.u32(28);
        if (!r.has(32, qint64(polygons) * 4))
            Fail(QStringLiteral("a record is shorter than its polygons"));
        const std::vector<QPointF> points = Points(r, 32 + qint64(polygons) * 4, total, small);
        QPainterPath path;
        qint64 at = 0;
        for (quint32 i = 0; i < polygons; ++i) {
            const qint64 count = r.u32(32 + qint64(i) * 4);
            // Tested against the points not yet used, so the counts can't add up to more than were
            // read. Points left over at the end are ignored.
            if (count > qint64(points.size()) - at)
                Fail(QStringLiteral("a polygon has more points than its record"));
            for (qint64 k = 0; k < count; ++k)
                k == 0 ? path.moveTo(points[size_t(at)]) : path.lineTo(points[size_t(at + k)]);
            if (closed && count > 0)
                path.closeSubpath();
            at += count;
        }
        // All figures go into one shape, so the fill rule works across them and an inner polygon
        // can be a hole in an outer one.
        p.Shape(path, closed, true);
    }

    void Text(Player& p, const Bytes& r, bool wide)
    {
        const QPointF at(r.i32(36), r.i32(40));
        // Cut before the text is read, so only the part that is drawn has to fit in the record.
        const quint32 count = quint32(std::min<qint64>(r.u32(44), MaxTextLength));
        const quint32 stringAt = r.u32(48);
        const quint32 options = r.u32(52);
        const QRectF box = RectL(r, 56);
        const quint32 advancesAt = r.u32(72);
        const QString text = count == 0 ? QString() : wide ? Utf16(r, stringAt, count) : Ansi(r, stringAt, count);
        std::vector<double> advances;
        // The advances are optional: if they are absent or don't fit, the font's own widths are
        // used. Bit 2 of the options asks for the box to be filled.
        if (advancesAt && count && r.has(advancesAt, qint64(count) * 4)) {
            for (quint32 i = 0; i < count; ++i)
                advances.push_back(r.i32(advancesAt + qint64(i) * 4));
        }
        p.Text(at, text, advances, options & 2, box);
    }

    // Carries out one record. Bytes 0 to 7 are the type and the size, so the contents start at 8.
    // The records with point lists have a bounding box there, which is not used, hence the count
    // at 24 and the points at 28.
    void Record(Player& p, quint32 type, const Bytes& r)
    {
        DcState& dc = p.dc;
        switch (type) {
        case U_EMR_POLYBEZIER:
        case U_EMR_POLYBEZIER16: {
            const auto points = Points(r, 28, r.u32(24), type == U_EMR_POLYBEZIER16);
            if (points.empty())
                break;
            QPainterPath path(points[0]);
            // One starting point, then three points for each curve. Points that don't make up a
            // full three are ignored: 8 points give two curves and one left over.
            for (size_t i = 1; i + 2 < points.size(); i += 3)
                path.cubicTo(points[i], points[i + 1], points[i + 2]);
            p.Shape(path, false, true);
            break;
        }
        case U_EMR_POLYGON:
        case U_EMR_POLYGON16:
            Polyline(p, Points(r, 28, r.u32(24), type == U_EMR_POLYGON16), true);
            break;
        case U_EMR_POLYLINE:
        case U_EMR_POLYLINE16:
            Polyline(p, Points(r, 28, r.u32(24), type == U_EMR_POLYLINE16), false);
            break;
        case U_EMR_POLYBEZIERTO:
        case U_EMR_POLYBEZIERTO16: {
            const auto points = Points(r, 28, r.u32(24), type == U_EMR_POLYBEZIERTO16);
            // No starting point here: the first curve begins at the current position, which
            // BezierTo moves on after each curve.
            for (size_t i = 0; i + 2 < points.size(); i += 3)
                p.BezierTo(points[i], points[i + 1], points[i + 2]);
            break;
        }
        case U_EMR_POLYLINETO:
        case U_EMR_POLYLINETO16:
            for (const QPointF& point : Points(r, 28, r.u32(24), type == U_EMR_POLYLINETO16))
                p.LineTo(point);
            break;
        case U_EMR_POLYPOLYLINE: PolyPoly(p, r, false, false); break;
        case U_EMR_POLYPOLYLINE16: PolyPoly(p, r, true, false); break;
        case U_EMR_POLYPOLYGON: PolyPoly(p, r, false, true); break;
        case U_EMR_POLYPOLYGON16: PolyPoly(p, r, true, true); break;
        case U_EMR_SETWINDOWEXTEX: dc.windowExtent = QPointF(r.i32(8), r.i32(12)); break;
        case U_EMR_SETWINDOWORGEX: dc.windowOrigin = QPointF(r.i32(8), r.i32(12)); break;
        case U_EMR_SETVIEWPORTEXTEX: dc.viewportExtent = QPointF(r.i32(8), r.i32(12)); break;
        case U_EMR_SETVIEWPORTORGEX: dc.viewportOrigin = QPointF(r.i32(8), r.i32(12)); break;
        // The extent is multiplied by a fraction for each axis. A zero denominator leaves it as it
        // was.
        case U_EMR_SCALEWINDOWEXTEX:
        case U_EMR_SCALEVIEWPORTEXTEX: {
            const double xNum = r.i32(8), xDenom = r.i32(12), yNum = r.i32(16), yDenom = r.i32(20);
            if (xDenom == 0 || yDenom == 0)
                break;
            QPointF& extent = type == U_EMR_SCALEWINDOWEXTEX ? dc.windowExtent : dc.viewportExtent;
            extent = QPointF(extent.x() * xNum / xDenom, extent.y() * yNum / yDenom);
            break;
        }
        case U_EMR_SETPIXELV: p.Pixel(QPointF(r.i32(8), r.i32(12)), ColourRef(r.u32(16))); break;
        case U_EMR_SETMAPMODE: dc.mapMode = int(r.u32(8)); break;
        case U_EMR_SETBKMODE: dc.opaqueBack = r.u32(8) == 2; break;
        case U_EMR_SETPOLYFILLMODE: dc.fillRule = r.u32(8) == 2 ? Qt::WindingFill : Qt::OddEvenFill; break;
        case U_EMR_SETTEXTALIGN: dc.textAlign = r.u32(8); break;
        case U_EMR_SETTEXTCOLOR: dc.textColour = ColourRef(r.u32(8)); break;
        case U_EMR_SETBKCOLOR: dc.backColour = ColourRef(r.u32(8)); break;
        case U_EMR_SETARCDIRECTION: dc.clockwise = r.u32(8) == 2; break;
        case U_EMR_MOVETOEX: p.MoveTo(QPointF(r.i32(8), r.i32(12))); break;
        case U_EMR_LINETO: p.LineTo(QPointF(r.i32(8), r.i32(12))); break;
        case U_EMR_EXCLUDECLIPRECT: p.ClipRect(RectL(r, 8), true); break;
        case U_EMR_INTERSECTCLIPRECT: p.ClipRect(RectL(r, 8), false); break;
        case U_EMR_SAVEDC: p.Save(); break;
        case U_EMR_RESTOREDC: p.Restore(r.i32(8)); break;
        case U_EMR_SETWORLDTRANSFORM: dc.world = XForm(r, 8); break;
        // The order of the product decides what comes first: mode 2 applies the new transform
        // before the old one, mode 3 after it. Mode 1 goes back to the identity and ignores the
        // values read.
        case U_EMR_MODIFYWORLDTRANSFORM: {
            const QTransform t = XForm(r, 8);
            switch (r.u32(32)) {
            case 1: dc.world = QTransform(); break;
            case 2: dc.world = t * dc.world; break;
            case 3: dc.world = dc.world * t; break;
            case 4: dc.world = t; break;
            default: break;
            }
            break;
        }
        case U_EMR_SELECTOBJECT: {
            const quint32 index = r.u32(8);
            // The highest bit marks a built-in object and the rest is its number. A handle that
            // holds nothing leaves the current selection in place.
            if (index & 0x80000000u)
                p.Select(StockObject(index & 0x7FFFFFFFu));
            else if (const GdiObject* object = Object(index))
                p.Select(*object);
            break;
        }
        case U_EMR_DELETEOBJECT: objects_.erase(r.u32(8)); break;
        case U_EMR_CREATEPEN: {
            GdiObject pen;
            pen.kind = GdiObject::Pen;
            pen.pen = PenFromStyle(r.u32(12), r.i32(16), ColourRef(r.u32(24)));
            Store(r.u32(8), pen);
            break;
        }
        // The pen takes its colour or hatch from a brush. Brush style 1 means no brush, so the pen
        // becomes one of kind 5, which draws nothing; the solid brush made for it is then not
        // used.
        case U_EMR_EXTCREATEPEN: {
            GdiObject pen;
            pen.kind = GdiObject::Pen;
            const quint32 brushStyle = r.u32(36);
            const QBrush brush = BrushFromStyle(brushStyle == 1 ? 0 : brushStyle, ColourRef(r.u32(40)), r.u32(44));
            pen.pen = PenFromStyle(brushStyle == 1 ? 5 : r.u32(28), r.u32(32), ColourRef(r.u32(40)), &brush);
            Store(r.u32(8), pen);
            break;
        }
        case U_EMR_CREATEBRUSHINDIRECT: {
            GdiObject brush;
            brush.kind = GdiObject::Brush;
            brush.brush = BrushFromStyle(r.u32(12), ColourRef(r.u32(16)), r.u32(20));
            Store(r.u32(8), brush);
            break;
        }
        case U_EMR_CREATEDIBPATTERNBRUSHPT:
        case U_EMR_CREATEMONOBRUSH: {
            GdiObject brush;
            brush.kind = GdiObject::Brush;
            const QImage pattern = Bitmap(p, r, 16, 24);
            // A pattern that can't be read becomes plain grey, so that the shape is still seen.
            brush.brush = pattern.isNull() ? QBrush(Qt::gray) : QBrush(pattern);
            Store(r.u32(8), brush);
            break;
        }
        case U_EMR_EXTCREATEFONTINDIRECTW: {
            GdiObject font;
            font.kind = GdiObject::Font;
            // The unused fields between these, such as the average width at 16, are skipped. The
            // name is a field of 32 characters from byte 40.
            font.font.height = r.i32(12);
            font.font.escapement = r.i32(20);
            font.font.weight = r.i32(28);
            font.font.italic = r.u8(32);
            font.font.underline = r.u8(33);
            font.font.strikeOut = r.u8(34);
            font.font.face = FaceName(Utf16(r, 40, 32));
            Store(r.u32(8), font);
            break;
        }
        // These are not drawn with, but the handle is still filled, so a later selection finds
        // this entry and not an older object under the same number.
        case U_EMR_CREATEPALETTE:
        case U_EMR_CREATECOLORSPACE:
        case U_EMR_CREATECOLORSPACEW: Store(r.u32(8), GdiObject()); break;
        case U_EMR_ELLIPSE: {
            QPainterPath path;
            path.addEllipse(RectL(r, 8));
            p.Shape(path, true, true);
            break;
        }
        case U_EMR_RECTANGLE: {
            QPainterPath path;
            path.addRect(RectL(r, 8));
            p.Shape(path, true, true);
            break;
        }
        case U_EMR_ROUNDRECT: {
            QPainterPath path;
            // The record gives the full width and height of the corner ellipse, and Qt wants
            // radii: 20 becomes 10.
            path.addRoundedRect(RectL(r, 8), r.i32(24) / 2.0, r.i32(28) / 2.0);
            p.Shape(path, true, true);
            break;
        }
        case U_EMR_ARC:
        case U_EMR_CHORD:
        case U_EMR_PIE:
        case U_EMR_ARCTO: {
            QPainterPath path;
            const QRectF box = RectL(r, 8).normalized();
            const QPointF start(r.i32(24), r.i32(28)), end(r.i32(32), r.i32(36));
            // This kind goes on from the current position, so the path gets that point first and
            // ArcPath joins the arc to it by a line. Afterwards the position is the arc's end.
            if (type == U_EMR_ARCTO)
                path.moveTo(dc.position);
            p.ArcPath(path, box, start, end, type == U_EMR_PIE ? 2 : type == U_EMR_CHORD ? 1 : 0);
            if (type == U_EMR_ARCTO)
                dc.position = path.currentPosition();
            p.Shape(path, type == U_EMR_PIE || type == U_EMR_CHORD, true);
            break;
        }
        case U_EMR_ANGLEARC: {
            const QPointF centre(r.i32(8), r.i32(12));
            const double radius = r.u32(16);
            const double start = r.f32(20), sweep = r.f32(24); // degrees
            if (!std::isfinite(start) || !std::isfinite(sweep) || radius > FarAway)
                break;
            const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
            QPainterPath path(dc.position);
            // arcTo draws the line from the current position to the start of the arc. The sweep is
            // limited to ten turns either way, since more would only add curves over the same
            // line.
            path.arcTo(box, start, std::clamp(sweep, -3600.0, 3600.0));
            dc.position = path.currentPosition();
            p.Shape(path, false, true);
            break;
        }
        case U_EMR_BEGINPATH: p.BeginPath(); break;
        case U_EMR_ENDPATH: p.EndPath(); break;
        case U_EMR_ABORTPATH: p.AbortPath(); break;
        case U_EMR_CLOSEFIGURE: p.CloseFigure(); break;
        case U_EMR_FILLPATH: p.DrawPath(true, false); break;
        case U_EMR_STROKEPATH: p.DrawPath(false, true); break;
        case U_EMR_STROKEANDFILLPATH: p.DrawPath(true, true); break;
        case U_EMR_SELECTCLIPPATH: p.ClipPath(int(r.u32(8))); break;
        case U_EMR_EXTSELECTCLIPRGN: {
            const quint32 dataSize = r.u32(8);
            const int mode = int(r.u32(12));
            // No region data with mode 5 means that clipping is switched off; with another mode
            // the record does nothing.
            if (dataSize == 0) {
                if (mode == 5)
                    p.NoClip();
                break;
            }
            const quint32 count = r.u32(16 + 8);
            // The region has a header of 32 bytes at 16, with the number of rectangles at 24, and
            // the rectangles of 16 bytes each from 48. The test comes before the reserve, so the
            // count is known to fit.
            if (!r.has(16 + 32, qint64(count) * 16))
                Fail(QStringLiteral("a clipping region is longer than its record"));
            std::vector<QRect> rects;
            rects.reserve(count);
            for (quint32 i = 0; i < count; ++i) {
                // Region data is in device units, so only base is applied; the world and page
                // transforms have no part in it. Rectangles that Charge refuses are left out.
                const QRectF rect = p.base.mapRect(RectL(r, 16 + 32 + qint64(i) * 16));
                if (p.Charge(rect, 1))
                    rects.push_back(rect.toAlignedRect());
            }
            QRegion region;
            region.setRects(rects.data(), int(rects.size()));
            p.Clip(region, mode);
            break;
        }
        case U_EMR_STRETCHDIBITS: {
            const QImage image = Bitmap(p, r, 48, 56);
            const QRectF target(r.i32(24), r.i32(28), r.i32(72), r.i32(76));
            QRectF source(r.i32(32), r.i32(36), r.i32(40), r.i32(44));
            // The source is counted from the bottom of the bitmap and Qt counts from the top. In a
            // picture 100 high, a part at 10 with height 20 has its far edge at 30 and so starts
            // at 100 - 30 = 70.
            if (!image.isNull())
                source.moveTop(image.height() - source.bottom());
            p.Blit(target, image, source, r.u32(68));
            break;
        }
        case U_EMR_SETDIBITSTODEVICE: {
            const QImage image = Bitmap(p, r, 48, 56);
            // This record has no target size of its own: the part is drawn at the size of its
            // source.
            const QRectF target(r.i32(24), r.i32(28), r.i32(40), r.i32(44));
            QRectF source(r.i32(32), r.i32(36), r.i32(40), r.i32(44));
            if (!image.isNull())
                source.moveTop(image.height() - source.bottom());
            p.Blit(target, image, source, 0x00CC0020);
            break;
        }
        case U_EMR_BITBLT:
        case U_EMR_STRETCHBLT: {
            const QRectF target(r.i32(24), r.i32(28), r.i32(32), r.i32(36));
            const QImage image = Bitmap(p, r, 84, 92);
            // BITBLT does not scale, so the source takes the target's size; only STRETCHBLT stores
            // a size of its own. Without a bitmap in the record Blit falls back on the operation
            // code.
            QRectF source(r.i32(44), r.i32(48), target.width(), target.height());
            if (type == U_EMR_STRETCHBLT)
                source.setSize(QSizeF(r.i32(100), r.i32(104)));
            p.Blit(target, image, source, r.u32(40));
            break;
        }
        case U_EMR_EXTTEXTOUTW: Text(p, r, true); break;
        case U_EMR_EXTTEXTOUTA: Text(p, r, false); break;
        default: break; // palettes, colour spaces, comments (EMF+ among them) and the rest draw nothing
        }
    }

    Bytes file_;
    MetafileWork* work_;
    // Keyed by the handle from the file. Entries are copied on selection, so erasing one does not
    // touch the current pen, brush or font.
    std::unordered_map<quint32, GdiObject> objects_;
};

// ---- WMF ----------------------------------------------------------------------------------

class WmfPlayer {
public:
    // The bytes are viewed, not copied, and have to stay as long as the player.
    WmfPlayer(const QByteArray& bytes, MetafileWork* work)
        : file_(bytes.constData(), bytes.size())
        , work_(work)
    {
    }

    // Goes over the records once to draw them. If the size is not known from a leading placeable
    // header, another walk goes before, only to find it, because the picture has to exist before
    // the first shape.
    QImage Play()
    {
        qint64 start = 0;
        qint64 width = 0, height = 0;
        QRectF box;
        // The optional header of 22 bytes gives a box and the number of its units in an inch. A
        // box 1440 wide with 1440 units to the inch becomes 96 pixels. The normal header follows
        // at byte 22.
        if (file_.has(0, 4) && file_.u32(0) == 0x9AC6CDD7) {
            if (!file_.has(0, 22))
                Fail(QStringLiteral("its header is cut short"));
            box = QRectF(QPointF(file_.i16(6), file_.i16(8)), QPointF(file_.i16(10), file_.i16(12))).normalized();
            const double inch = file_.u16(14);
            if (inch == 0 || box.isEmpty())
                Fail(QStringLiteral("its header gives no size"));
            width = std::llround(box.width() * 96 / inch);
            height = std::llround(box.height() * 96 / inch);
            CheckSize(width, height);
            start = 22;
        }
        U_WMRPLACEABLE placeable;
        U_WMRHEADER header;
        // The library is called for its verdict only; what it fills in is not used, and the fields
        // below are read through file_.
        if (!file_.has(start, 18) || !wmfheader_get(file_.data(), file_.data() + file_.size(), &placeable, &header))
            Fail(QStringLiteral("its header is damaged"));
        // The header gives its own size in 16-bit words, at least 9 of them, or 18 bytes. The
        // records start after the size it claims.
        const qint64 headerWords = file_.u16(start + 2);
        if (headerWords < 9 || !file_.has(start, headerWords * 2))
            Fail(QStringLiteral("its header is damaged"));
        const int objectCount = file_.u16(start + 10);
        // The header says how many places for objects the file needs at once. All are free at
        // first, and Create hands them out.
        for (int i = 0; i < objectCount; ++i)
            free_.insert(i);
        start += headerWords * 2;
        if (box.isEmpty()) {
            // Without the placeable header the first window extent is the size in pixels.
            Walk(start, [&](quint16 function, const Bytes& r) {
                // Parameters are stored y first, so the width is at 8 and the height at 6. An
                // extent with a zero side leaves the box empty, and the search goes on.
                if (function == 0x020C && box.isEmpty()) {
                    box = QRectF(0, 0, std::abs(r.i16(8)), std::abs(r.i16(6)));
                    width = qint64(box.width()), height = qint64(box.height());
                }
                // Only an origin given before the extent counts. If no extent is found at all,
                // width and height stay 0 and NewPicture refuses the file.
                if (function == 0x020B && box.isEmpty())
                    origin_ = QPointF(r.i16(8), r.i16(6));
            });
            box.moveTopLeft(origin_);
        }
        QImage picture = NewPicture(width, height);
        QPainter painter(&picture);
        PreparePainter(painter);
        Player player(picture, painter, work_);
        // Has to be set before the records are played, as it makes Page map the window to the
        // viewport.
        player.wmf = true;
        // The box fills the whole picture at first: one 2000 units wide in 200 pixels is scaled by
        // 0.1. Records may move or resize the window, but none handled here touches the viewport.
        player.dc.windowOrigin = box.topLeft();
        player.dc.windowExtent = QPointF(box.width(), box.height());
        player.dc.viewportExtent = QPointF(picture.width(), picture.height());
        Walk(start, [&](quint16 function, const Bytes& r) {
            player.ChargeRecord();
            Record(player, function, r);
        });
        painter.end();
        return picture;
    }

private:
    template <typename Visit>
    void Walk(qint64 offset, Visit visit)
    {
        const char* limit = file_.data() + file_.size();
        for (qint64 number = 1;; ++number) {
            if (number > MaxRecords)
                Fail(QStringLiteral("it has more than %1 records").arg(MaxRecords));
            if (!file_.has(offset, 6))
                Fail(QStringLiteral("it ends before its last record (cut short at byte %1)").arg(offset));
            // The size is in 16-bit words. It is widened before it is doubled, so that the largest
            // value can't wrap round to a small one.
            const qint64 size = qint64(file_.u32(offset)) * 2;
            const quint16 function = file_.u16(offset + 4);
            // At least 6 bytes, the size and the function number, so that each round moves
            // forward.
            if (size < 6 || !file_.has(offset, size) || U_WMRRECSAFE_get(file_.data() + offset, limit) == 0)
                Fail(QStringLiteral("the record number %1 at byte %2 claims %3 bytes that the file does not hold")
                         .arg(number)
                         .arg(offset)
                         .arg(size));
            // Function 0 is the end mark and is not passed to the visitor.
            if (function == 0x0000)
                return;
            visit(function, file_.sub(offset, size));
            offset += size;
        }
    }

    // Creating records carry no number: the object gets the lowest free place, and later records
    // count on that. With places 0 to 2 in use and 1 deleted, the next object gets 1. So each kind
    // of object has to be stored, even one that is never drawn with. When no place is free the
    // object is dropped.
    void Create(const GdiObject& object)
    {
        if (free_.empty())
            return;
        const int index = *free_.begin();
        free_.erase(free_.begin());
        objects_[index] = object;
    }

    // The bitmap of a record from the word at offset to its end.
    static QImage PackedDib(Player& p, const Bytes& r, qint64 offset)
    {
        if (!r.has(offset, 12))
            return QImage();
        // Header, colour table and pixels follow each other without offsets, so the start of the
        // pixels is worked out. A 40-byte header at 4 bits with a full table gives 40 + 16 * 4 =
        // 104.
        const Bytes dib = r.sub(offset, r.size() - offset);
        const quint32 headerSize = dib.u32(0);
        if (headerSize != 12 && (headerSize < 40 || !dib.has(0, headerSize)))
            return QImage();
        const int bitCount = headerSize == 12 ? dib.u16(10) : dib.u16(14);
        const quint32 compression = headerSize == 12 ? 0 : dib.u32(16);
        const quint32 used = headerSize == 12 ? 0 : dib.u32(32);
        // The same reckoning of the table as in DibImage; the two have to agree, or the pixels
        // would be taken from the wrong place.
        qint64 table = 0;
        if (bitCount >= 1 && bitCount <= 8)
            table = qint64(used && used < (1u << bitCount) ? used : (1u << bitCount)) * (headerSize == 12 ? 3 : 4);
        if (compression == 3 && headerSize == 40)
            table += 12;
        const qint64 infoSize = headerSize + table;
        if (!dib.has(0, infoSize))
            return QImage();
        return DibImage(dib.sub(0, infoSize), dib.sub(infoSize, dib.size() - infoSize),
                        [&p](qint64 pixels) { p.ChargeWork(pixels); });
    }

    static QRectF Rect16(const Bytes& r, qint64 offset)
    {
        // Stored bottom, right, top, left.
        return QRectF(QPointF(r.i16(offset + 6), r.i16(offset + 4)), QPointF(r.i16(offset + 2), r.i16(offset)));
    }
    // Stored y first, then x.
    static QPointF Point16(const Bytes& r, qint64 offset) { return QPointF(r.i16(offset + 2), r.i16(offset)); }

    void Text(Player& p, const Bytes& r, bool extended)
    {
        if (!extended) {
            const qint64 length = r.i16(6);
            if (length < 0)
                Fail(QStringLiteral("a text has a negative length"));
            // The text is padded to an even number of bytes and its position follows. A text of 5
            // bytes takes 6, so the position is at 14. This uses the full length, while the text
            // itself may be cut below.
            const qint64 after = 8 + ((length + 1) / 2) * 2;
            p.Text(Point16(r, after), Ansi(r, 8, std::min(length, MaxTextLength)), {}, false, QRectF());
            return;
        }
        const QPointF at = Point16(r, 6);
        const qint64 length = r.i16(10);
        const quint16 options = r.u16(12);
        if (length < 0)
            Fail(QStringLiteral("a text has a negative length"));
        qint64 at16 = 14;
        QRectF box;
        // The box is in the record only when one of these option bits is set; otherwise the text
        // starts right at 14. Its sides are left, top, right, bottom, not the reverse order of
        // Rect16.
        if (options & 6) {
            box = QRectF(QPointF(r.i16(14), r.i16(16)), QPointF(r.i16(18), r.i16(20)));
            at16 += 8;
        }
        const QString text = Ansi(r, at16, std::min(length, MaxTextLength));
        std::vector<double> advances;
        const qint64 dxAt = at16 + ((length + 1) / 2) * 2;
        // The advances follow the padded text, and are used only when there is one for each
        // character of the full length.
        if (length && r.has(dxAt, length * 2))
            for (qint64 i = 0; i < std::min(length, MaxTextLength); ++i)
                advances.push_back(r.i16(dxAt + 2 * i));
        p.Text(at, text, advances, options & 2, box);
    }

    // Carries out one record, chosen by its function number. The first 6 bytes are the size and
    // the function, so the parameters start at 6. Most of them are stored last one first, which is
    // why y comes before x and the operation codes before the places.
    void Record(Player& p, quint16 function, const Bytes& r)
    {
        DcState& dc = p.dc;
        switch (function) {
        case 0x0201: dc.backColour = ColourRef(r.u32(6)); break;
        case 0x0102: dc.opaqueBack = r.u16(6) == 2; break;
        case 0x0106: dc.fillRule = r.u16(6) == 2 ? Qt::WindingFill : Qt::OddEvenFill; break;
        case 0x0209: dc.textColour = ColourRef(r.u32(6)); break;
        case 0x012E: dc.textAlign = r.u16(6); break;
        case 0x020B: dc.windowOrigin = Point16(r, 6); break;
        case 0x020C: dc.windowExtent = Point16(r, 6); break;
        // Moves the origin by the given amounts, where 0x020B sets it.
        case 0x020F: dc.windowOrigin += Point16(r, 6); break;
        case 0x0410: {
            // Again stored last parameter first, so each denominator comes before its numerator
            // and y before x. A zero denominator leaves the extent alone.
            const double yDenom = r.i16(6), yNum = r.i16(8), xDenom = r.i16(10), xNum = r.i16(12);
            if (xDenom != 0 && yDenom != 0)
                dc.windowExtent = QPointF(dc.windowExtent.x() * xNum / xDenom, dc.windowExtent.y() * yNum / yDenom);
            break;
        }
        case 0x0213: p.LineTo(Point16(r, 6)); break;
        case 0x0214: p.MoveTo(Point16(r, 6)); break;
        case 0x0415: p.ClipRect(Rect16(r, 6), true); break;
        case 0x0416: p.ClipRect(Rect16(r, 6), false); break;
        // 0x0817 is an open arc, 0x081A a pie and 0x0830 a chord; the last two are filled as well.
        case 0x0817:
        case 0x081A:
        case 0x0830: {
            // End point, start point, then the box.
            const QPointF end = Point16(r, 6), start = Point16(r, 10);
            QPainterPath path;
            p.ArcPath(path, Rect16(r, 14).normalized(), start, end, function == 0x081A ? 2 : function == 0x0830 ? 1 : 0);
            p.Shape(path, function != 0x0817, true);
            break;
        }
        case 0x0418:
        case 0x041B:
        case 0x061C: {
            QPainterPath path;
            // The rounded rectangle has the height and width of its corner ellipse before the box,
            // so its box starts at 10 and not at 6. Both are halved into radii.
            if (function == 0x0418)
                path.addEllipse(Rect16(r, 6));
            else if (function == 0x041B)
                path.addRect(Rect16(r, 6));
            else
                path.addRoundedRect(Rect16(r, 10), r.i16(8) / 2.0, r.i16(6) / 2.0);
            p.Shape(path, true, true);
            break;
        }
        case 0x061D: // PATBLT: operation, height, width, y, x
            p.Blit(QRectF(r.i16(16), r.i16(14), r.i16(12), r.i16(10)), QImage(), QRectF(), r.u32(6));
            break;
        case 0x001E: p.Save(); break;
        case 0x0127: p.Restore(r.i16(6)); break;
        case 0x041F: p.Pixel(Point16(r, 10), ColourRef(r.u32(6))); break;
        case 0x0521: Text(p, r, false); break;
        case 0x0A32: Text(p, r, true); break;
        // 0x0324 is closed and filled, 0x0325 an open line. Unlike single positions, the points of
        // a list are stored x first, so Point16 does not fit them.
        case 0x0324:
        case 0x0325: {
            const qint64 count = r.i16(6);
            if (count < 0 || !r.has(8, count * 4))
                Fail(QStringLiteral("a polygon has more points than its record"));
            if (count == 0)
                break;
            QPainterPath path(QPointF(r.i16(8), r.i16(10)));
            for (qint64 i = 1; i < count; ++i)
                path.lineTo(r.i16(8 + 4 * i), r.i16(10 + 4 * i));
            if (function == 0x0324)
                path.closeSubpath();
            p.Shape(path, function == 0x0324, true);
            break;
        }
        case 0x0538: {
            const qint64 polygons = r.u16(6);
            if (!r.has(8, polygons * 2))
                Fail(QStringLiteral("a record is shorter than its polygons"));
            // The points start after one 16-bit count for each polygon: with two polygons at 8 + 4
            // = 12. The limit is tested on what is left of the record, since the counts have not
            // been added up yet.
            qint64 at = 8 + polygons * 2;
            if ((r.size() - at) / 4 > MaxPoints)
                Fail(QStringLiteral("a shape has more than %1 points").arg(MaxPoints));
            QPainterPath path;
            for (qint64 i = 0; i < polygons; ++i) {
                const qint64 count = r.u16(8 + 2 * i);
                if (!r.has(at, count * 4))
                    Fail(QStringLiteral("a polygon has more points than its record"));
                for (qint64 k = 0; k < count; ++k)
                    k == 0 ? path.moveTo(r.i16(at), r.i16(at + 2)) : path.lineTo(r.i16(at + 4 * k), r.i16(at + 4 * k + 2));
                // An empty polygon adds nothing and must not close the figure before it.
                if (count)
                    path.closeSubpath();
                at += count * 4;
            }
            p.Shape(path, true, true);
            break;
        }
        case 0x012D: {
            // A number without an object leaves the current selection as it is.
            const auto found = objects_.find(r.u16(6));
            if (found != objects_.end())
                p.Select(found->second);
            break;
        }
        case 0x01F0: {
            const int index = r.u16(6);
            // A place is given back only if it held an object, so a wrong number can't add places
            // that the header never announced.
            if (objects_.erase(index))
                free_.insert(index);
            break;
        }
        case 0x02FA: {
            GdiObject pen;
            pen.kind = GdiObject::Pen;
            // The width is stored as a point whose second half, at 10, is not used; the colour
            // therefore starts at 12.
            pen.pen = PenFromStyle(r.u16(6), r.i16(8), ColourRef(r.u32(12)));
            Create(pen);
            break;
        }
        case 0x02FC: {
            GdiObject brush;
            brush.kind = GdiObject::Brush;
            brush.brush = BrushFromStyle(r.u16(6), ColourRef(r.u32(8)), r.u16(12));
            Create(brush);
            break;
        }
        case 0x0142: {
            GdiObject brush;
            brush.kind = GdiObject::Brush;
            // The bitmap starts at 10, after two 16-bit fields that are not read.
            const QImage pattern = PackedDib(p, r, 10);
            brush.brush = pattern.isNull() ? QBrush(Qt::gray) : QBrush(pattern);
            Create(brush);
            break;
        }
        case 0x02FB: {
            GdiObject font;
            font.kind = GdiObject::Font;
            font.font.height = r.i16(6);
            font.font.escapement = r.i16(10);
            font.font.weight = r.i16(14);
            font.font.italic = r.u8(16);
            font.font.underline = r.u8(17);
            font.font.strikeOut = r.u8(18);
            // The name is the last field and may be shorter than 32 bytes, so it is read only as
            // far as the record goes. A record without a name leaves the family to Qt.
            const qint64 faceLength = std::min<qint64>(32, r.size() - 24);
            font.font.face = FaceName(faceLength > 0 ? Ansi(r, 24, faceLength) : QString());
            Create(font);
            break;
        }
        case 0x00F7:
        case 0x01F9:
        case 0x06FF: Create(GdiObject()); break; // palettes, bitmap brushes and regions take a place
        case 0x0940:   // DIBBITBLT: operation, source y and x, height, width, y, x, bitmap
        case 0x0B41:   // DIBSTRETCHBLT: operation, source height, width, y, x, then height, width, y, x, bitmap
        case 0x0F43: { // STRETCHDIB: operation, colour use, then as DIBSTRETCHBLT
            // Without a bitmap a record has one unused word before its target.
            const bool noBitmap = function != 0x0F43 && r.size() / 2 == (function >> 8) + 3;
            // at steps through the parameters from here on, past the operation and, for 0x0F43,
            // the extra field after it. The number of words tells whether a bitmap is there:
            // 0x0B41 without one has 11 + 3 = 14 words, 28 bytes.
            const quint32 rop = r.u32(6);
            qint64 at = function == 0x0F43 ? 12 : 10;
            QRectF source;
            if (function == 0x0940) {
                // Only the source position is stored for this function; the size is taken from the
                // target once that has been read.
                source.moveTopLeft(QPointF(r.i16(at + 2), r.i16(at)));
                at += 4;
            } else {
                source = QRectF(r.i16(at + 6), r.i16(at + 4), r.i16(at + 2), r.i16(at));
                at += 8;
            }
            if (noBitmap)
                at += 2;
            const QRectF target(r.i16(at + 6), r.i16(at + 4), r.i16(at + 2), r.i16(at));
            if (function == 0x0940)
                source.setSize(target.size());
            const QImage image = noBitmap ? QImage() : PackedDib(p, r, at + 8);
            // The source is counted from the bottom of the bitmap, as in the EMF records, and is
            // turned to count from the top.
            if (!image.isNull())
                source.moveTop(image.height() - source.bottom());
            p.Blit(target, image, source, rop);
            break;
        }
        default: break; // palettes, regions drawn, escapes and the rest draw nothing
        }
    }

    Bytes file_;
    MetafileWork* work_;
    // Filled by the first walk only, and left at (0, 0) when a placeable header gives the box.
    QPointF origin_;
    std::unordered_map<int, GdiObject> objects_;
    // Ordered, because the lowest free place has to be the first one.
    std::set<int> free_;
};

} // namespace

// Looks at no more than the first 44 bytes, so the start of a file is enough. A shorter head is
// allowed: a test whose bytes are missing fails and the next is tried. A WMF without the placeable
// header has no signature, so its type, header size and version are tested together.
MetafileType MetafileTypeOf(const QByteArray& head)
{
    const Bytes bytes(head.constData(), head.size());
    if (bytes.has(0, 4) && bytes.u32(0) == 0x9AC6CDD7)
        return MetafileType::Wmf;
    if (bytes.has(0, 44) && bytes.u32(0) == 1 && bytes.u32(40) == 0x464D4520)
        return MetafileType::Emf;
    if (bytes.has(0, 6) && (bytes.u16(0) == 1 || bytes.u16(0) == 2) && bytes.u16(2) == 9
        && (bytes.u16(4) == 0x0300 || bytes.u16(4) == 0x0100))
        return MetafileType::Wmf;
    return MetafileType::None;
}

QImage DrawMetafile(const QByteArray& bytes, QString& reason, MetafileWork* work)
{
    // Cleared first, so a file refused before a Player exists reports no work, and not the numbers
    // of an earlier call.
    if (work)
        *work = MetafileWork();
    // On success reason is left untouched, so the returned picture tells whether it worked: it is
    // null after a failure, and reason then says why. Running out of memory is caught as well and
    // worded apart from damage.
    try {
        if (bytes.size() > MetafileMaxBytes)
            Fail(QStringLiteral("the metafile is larger than %1 MB").arg(MetafileMaxBytes >> 20));
        switch (MetafileTypeOf(bytes)) {
        case MetafileType::Emf: return EmfPlayer(bytes, work).Play();
        case MetafileType::Wmf: return WmfPlayer(bytes, work).Play();
        case MetafileType::None: Fail(QStringLiteral("it is no WMF or EMF metafile"));
        }
    } catch (const Damaged& damaged) {
        reason = QStringLiteral("the metafile is damaged: ") + damaged.why;
    } catch (const std::bad_alloc&) {
        reason = QStringLiteral("there is not enough memory to draw the metafile");
    }
    return QImage();
}

} // namespace storage
