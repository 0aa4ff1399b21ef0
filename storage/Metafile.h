#pragma once
// WMF and EMF pictures: recognised by their first bytes and drawn on a QPainter by a bounded
// player of their drawing records. libuemf checks each record against its own size before the
// player reads it; the player reads every field through a bounds check of its own as well.
// A metafile that cannot be read, or that asks for more than a picture may take (a record
// claiming a huge size, too many records, too much drawing, a picture too large to hold), gives
// a null picture and the reason.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QtGlobal>

namespace storage {

enum class MetafileType { None, Wmf, Emf };

// The metafile type of a file whose first bytes are head (44 bytes are enough), or None.
MetafileType MetafileTypeOf(const QByteArray& head);

// The largest metafile read, in bytes.
inline constexpr qint64 MetafileMaxBytes = qint64(64) << 20;

// The work a metafile's drawing took, counted against what one picture may take: the drawing
// (pixels covered, points, bitmaps decoded, clipping) and the rasteriser's steps over the edges
// of the shapes filled and outlined (rows walked, cells sorted). A picture that would need more
// than either allowance fails before it is drawn.
struct MetafileWork {
    qint64 drawing = 0;
    qint64 drawingAllowed = 0;
    qint64 edgeSteps = 0;
    qint64 edgeStepsAllowed = 0;
    qint64 shapesDrawn = 0; // shapes handed to the rasteriser, filled or outlined
};

// The picture a WMF or EMF file draws, at its own size at 96 pixels an inch: a placeable WMF's
// bounding box in its units an inch, an EMF's frame in hundredths of a millimetre, a WMF without
// the placeable header its first window extent in pixels. Where the metafile draws nothing the
// picture is transparent. A null picture and the reason (a sentence without a full stop, naming
// what is wrong) when it cannot be drawn. The work it took is put in work when one is given.
QImage DrawMetafile(const QByteArray& bytes, QString& reason, MetafileWork* work = nullptr);

} // namespace storage
