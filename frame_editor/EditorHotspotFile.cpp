/*
 * Loads a hotspot's appearance from bytes still in memory when the caller has them, else from the
 * folder, and fills in the GIF speed when the appearance record carries none. The speed then comes
 * from the companion file "c" or falls back to 50. An error in the first file reaches the caller,
 * while a FileError in the companion is absorbed.
 */
#include "frame_editor/EditorHotspotFile.h"

#include "platform/FileError.h"
#include "platform/FileLookup.h"
#include "platform/SequentialFile.h"


namespace frame_editor {

QString HotspotFilePath(const QString& folder, int number, char letter)
{
    return platform::ResolveInFolder(folder, QString::number(number) + QLatin1Char(letter) + QStringLiteral(".dat"));
}

storage::HotspotAppearance ReadEditorHotspot(const QString& folder, int number,
                                             const storage::UnpackedWorkingFiles* unpacked)
{
    // A file just unpacked is taken as it was written, under the name it was written as; any
    // other is looked up in the folder.
    const auto unpackedFile = [&](char letter, QString* path) -> const QByteArray* {
        const QString name = QString::number(number) + QLatin1Char(letter) + QStringLiteral(".dat");
        const auto found = unpacked ? unpacked->constFind(name) : storage::UnpackedWorkingFiles::const_iterator();
        // The path is set on both branches, since the caller needs it to load the file or to name
        // the bytes in an error. Without unpacked the iterator is a mere default, so the null test
        // has to come first.
        if (!unpacked || found == unpacked->cend()) {
            *path = HotspotFilePath(folder, number, letter);
            return nullptr;
        }
        *path = folder + (folder.endsWith(u'/') ? QString() : QStringLiteral("/")) + name;
        return &*found;
    };
    QString path;
    const QByteArray* bytes = unpackedFile('a', &path);
    storage::HotspotAppearance look
        = bytes ? storage::LoadHotspotAppearanceFile(path, *bytes) : storage::LoadHotspotAppearanceFile(path);
    if (look.hasGifSpeed)
        return look;
    look.GifSpeed = 50;
    QString older;
    const QByteArray* olderBytes = unpackedFile('c', &older);
    if (!olderBytes && !platform::FileExists(older))
        return look;
    try {
        platform::SequentialReader reader = olderBytes ? platform::SequentialReader(*olderBytes, older)
                                                       : platform::SequentialReader::fromFile(older);
        // Four items are passed over to reach the fifth; a file that ends earlier leaves the speed
        // at 50.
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
