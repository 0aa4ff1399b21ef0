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

namespace storage {

enum class MetafileType { None, Wmf, Emf };

// The metafile type of a file whose first bytes are head (44 bytes are enough), or None.
MetafileType MetafileTypeOf(const QByteArray& head);

// The largest metafile read, in bytes.
inline constexpr qint64 MetafileMaxBytes = qint64(64) << 20;

// The picture a WMF or EMF file draws, at its own size at 96 pixels an inch: a placeable WMF's
// bounding box in its units an inch, an EMF's frame in hundredths of a millimetre, a WMF without
// the placeable header its first window extent in pixels. Where the metafile draws nothing the
// picture is transparent. A null picture and the reason (a sentence without a full stop, naming
// what is wrong) when it cannot be drawn.
QImage DrawMetafile(const QByteArray& bytes, QString& reason);

} // namespace storage
