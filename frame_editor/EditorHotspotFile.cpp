#include "frame_editor/EditorHotspotFile.h"

#include "platform/FileError.h"
#include "platform/FileLookup.h"
#include "platform/SequentialFile.h"


namespace frame_editor {

QString HotspotFilePath(const QString& folder, int number, char letter)
{
    return platform::ResolveInFolder(folder, QString::number(number) + QLatin1Char(letter) + QStringLiteral(".dat"));
}

storage::HotspotAppearance ReadEditorHotspot(const QString& folder, int number)
{
    storage::HotspotAppearance look = storage::LoadHotspotAppearanceFile(HotspotFilePath(folder, number, 'a'));
    if (look.hasGifSpeed)
        return look;
    look.GifSpeed = 50;
    const QString older = HotspotFilePath(folder, number, 'c');
    if (!platform::FileExists(older))
        return look;
    try {
        platform::SequentialReader reader = platform::SequentialReader::fromFile(older);
        for (int skipped = 0; skipped < 4 && !reader.atEnd(); ++skipped)
            reader.readItem();
        if (!reader.atEnd())
            look.GifSpeed = reader.readLong();
    } catch (const platform::FileError&) {
        // A damaged older file gives no speed; the hotspot itself loads.
        look.GifSpeed = 50;
    }
    return look;
}

} // namespace frame_editor
