/*
 * Loads, saves and patches the appearance record of a hotspot, and tells from its fields what the
 * hotspot shows. Reading and writing go by position, so ReadHotspotAppearance and
 * WriteHotspotAppearance must keep the same order of items. RewriteHotspotRectangle works on the
 * raw items instead of the struct, and so depends on the numbers of the items it replaces.
 */
#include "storage/HotspotAppearance.h"

#include "platform/AtomicFile.h"
#include "platform/FileError.h"

namespace storage {

HotspotAppearance::Kind HotspotAppearance::kind() const
{
    // The order of the tests decides: a picture wins over a looping video, and the GIF mark counts
    // for nothing without a picture.
    if (IsAnimatedGif != 0 && HasPicture)
        return Kind::AnimatedGif;
    if (HasPicture)
        return Kind::Picture;
    if (IsLoopingVideo)
        return Kind::LoopingVideo;
    return Kind::Transparent;
}

bool HotspotAppearance::usesDefaultCursor() const
{
    return Cursor.isEmpty() || Cursor.compare(u"default", Qt::CaseInsensitive) == 0;
}

void ReadHotspotAppearance(RecordItems& items, HotspotAppearance& a)
{
    a.Left = items.number();
    a.Top = items.number();
    a.Width = items.number();
    a.Height = items.number();
    a.IsAnimatedGif = items.integer();
    a.HasPicture = items.boolean();
    a.PictureFile = items.text();
    a.StretchPicture = items.integer();
    a.Cursor = items.text();
    a.HasVisibilityCondition = items.integer();
    a.VariablesThatMustBe0 = items.list();
    a.VariablesThatMustBe1 = items.list();
    if (!items.goesOn())
        return;
    a.GifSpeed = items.longInteger();
    // Lets a caller tell a stored speed of 50 from the default 50 of a record that ended after
    // item 12.
    a.hasGifSpeed = true;
    if (!items.goesOn())
        return;
    a.IsLoopingVideo = items.boolean();
    a.LoopingVideoFile = items.text();
    a.StretchVideo = items.integer();
    a.VideoVolume = items.longInteger();
    items.skip(2);
    a.VideoRate = items.number();
    a.VideoPlayCount = items.longInteger();
    items.skip(2);
    // Set after the last video item, so a failure halfway leaves it false although some video
    // fields are already filled.
    a.hasVideoItems = true;
}

HotspotAppearance LoadHotspotAppearanceFile(const QString& path)
{
    return LoadHotspotAppearanceFile(path, platform::ReadWholeFileBytes(path));
}

HotspotAppearance LoadHotspotAppearanceFile(const QString& path, const QByteArray& bytes)
{
    platform::SequentialReader reader(bytes, path);
    RecordItems items(reader, RecordSource::WorkingFile);
    HotspotAppearance appearance;
    ReadHotspotAppearance(items, appearance);
    return appearance;
}

void WriteHotspotAppearance(platform::SequentialWriter& w, const HotspotAppearance& a)
{
    w.writeDouble(a.Left).writeDouble(a.Top).writeDouble(a.Width).writeDouble(a.Height);
    w.writeInteger(a.IsAnimatedGif).writeBoolean(a.HasPicture).writeString(a.PictureFile);
    w.writeInteger(a.StretchPicture).writeString(a.Cursor).writeInteger(a.HasVisibilityCondition);
    for (const QStringList* list : {&a.VariablesThatMustBe0, &a.VariablesThatMustBe1}) {
        w.writeInteger(list->size());
        for (const QString& name : *list)
            w.writeString(name);
    }
    // Written as stored, without effectiveGifSpeed, and without asking hasGifSpeed: a record that
    // ended after item 12 is saved with speed 50 and the video items too.
    w.writeInteger(a.GifSpeed);
    w.writeBoolean(a.IsLoopingVideo).writeString(a.LoopingVideoFile).writeInteger(a.StretchVideo);
    w.writeInteger(a.VideoVolume).writeString(QString()).writeString(QString());
    w.writeDouble(a.VideoRate).writeInteger(a.VideoPlayCount).writeBoolean(false).writeBoolean(false);
}

void SaveHotspotAppearanceFile(const QString& path, const HotspotAppearance& appearance)
{
    platform::SequentialWriter writer;
    WriteHotspotAppearance(writer, appearance);
    writer.save(path);
}

void RewriteHotspotRectangle(const QString& path, double left, double top, double width, double height,
                             std::optional<qint16> stretch)
{
    platform::SequentialReader reader = platform::SequentialReader::fromFile(path);
    platform::SequentialWriter writer;
    writer.writeDouble(left).writeDouble(top).writeDouble(width).writeDouble(height);
    reader.skipItems(4);
    // Counting starts at 5 because the four old rectangle items were skipped. Item 8 is
    // StretchPicture; in a record that ends before it, a given stretch is not written. Items are
    // copied up to the end of the file, so those past item 23 survive as well.
    for (int item = 5; !reader.atEnd(); ++item) {
        platform::SequentialItem read = reader.readItem();
        if (item == 8 && stretch)
            writer.writeInteger(*stretch);
        else
            writer.writeItem(read);
    }
    writer.save(path);
}

} // namespace storage
