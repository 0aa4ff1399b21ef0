#pragma once
// A hotspot's appearance record: the working file "<n>a.dat" and its record in the appearance
// pack. Items 1 to 12 (rectangle, picture, cursor, visibility condition and its two variable
// lists) are always there; item 13 (GIF speed) and items 14 to 23 (looping video) are read only
// while the record goes on. Positions and sizes are pixels × 15.
#include "storage/RecordItems.h"

#include <QStringList>
#include <optional>

namespace storage {

struct HotspotAppearance {
    double Left = 0, Top = 0, Width = 0, Height = 0;
    qint16 IsAnimatedGif = 0;
    bool HasPicture = false;
    QString PictureFile;              // in the Areas folder
    qint16 StretchPicture = 0;
    QString Cursor;                   // "DEFAULT" or a cursor file in the Icons folder
    qint16 HasVisibilityCondition = 0;
    QStringList VariablesThatMustBe0;
    QStringList VariablesThatMustBe1;
    qint32 GifSpeed = 50;             // 50 when the record has no item 13
    bool IsLoopingVideo = false;
    QString LoopingVideoFile;         // in the Frames folder
    qint16 StretchVideo = 0;
    qint32 VideoVolume = 0;
    double VideoRate = 0;             // 0 means 1
    qint32 VideoPlayCount = 0;        // 0 loops for ever

    bool hasGifSpeed = false;         // item 13 was read
    bool hasVideoItems = false;       // items 14 to 23 were read

    enum class Kind { Transparent, Picture, AnimatedGif, LoopingVideo };
    Kind kind() const;
    // An empty cursor item or "default" in any case: the project's default cursor.
    bool usesDefaultCursor() const;
    // The speed for the animated-GIF control: 50 for 0 or less.
    qint32 effectiveGifSpeed() const { return GifSpeed <= 0 ? 50 : GifSpeed; }
};

// Reads one record, leaving the items read before a failure in appearance; throws FileError.
void ReadHotspotAppearance(RecordItems& items, HotspotAppearance& appearance);
HotspotAppearance LoadHotspotAppearanceFile(const QString& path);
// The same for the file's bytes at hand (path names it in errors).
HotspotAppearance LoadHotspotAppearanceFile(const QString& path, const QByteArray& bytes);

// All 23 items and the two lists.
void WriteHotspotAppearance(platform::SequentialWriter& writer, const HotspotAppearance& appearance);
void SaveHotspotAppearanceFile(const QString& path, const HotspotAppearance& appearance);

// Rewrites items 1 to 4 (and item 8 when stretch is given) of a working file, copying every other
// item back unchanged; throws FileError.
void RewriteHotspotRectangle(const QString& path, double left, double top, double width, double height,
                             std::optional<qint16> stretch = std::nullopt);

} // namespace storage
