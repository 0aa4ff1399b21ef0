/*
 * Turns picture bytes into a mouse pointer and applies the project's default pointer to a control.
 * The setting is checked first, then the file is found, read and decoded, and the control is
 * changed only if all of that succeeds.
 */
#include "storage/windows/GameCursor.h"

#include "platform/AtomicFile.h"
#include "platform/FileError.h"
#include "storage/IconFile.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"
#include "storage/SafeNames.h"
#include "storage/windows/MediaFileWarning.h"

#include <QBuffer>
#include <QCursor>
#include <QImageReader>
#include <QPixmap>
#include <QWidget>

namespace storage {

std::optional<QCursor> CursorFromBytes(const QByteArray& bytes, QString* error)
{
    QBuffer buffer;
    buffer.setData(bytes);
    // QImageReader needs an open device; the buffer is declared before the reader so that it
    // outlives it.
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QImage image = reader.read();
    if (image.isNull()) {
        if (error)
            *error = reader.errorString();
        return std::nullopt;
    }
    // A Windows cursor holds its hot spot; any other picture takes its top-left corner.
    const QPoint hotSpot = CursorFileHotSpot(bytes).value_or(QPoint(0, 0));
    return QCursor(QPixmap::fromImage(image), hotSpot.x(), hotSpot.y());
}

void SetGameCursor(QWidget* control)
{
    if (!control)
        return;
    const QString& cursor = ProjectSettings().DefaultCursor;
    if (IsDefaultPictureName(cursor)) {
        // Removes the control's own cursor, so it shows its parent's again.
        control->unsetCursor();
        return;
    }
    // The name is checked before it is appended to the icons folder, so a name that is not plain
    // never becomes part of a path.
    if (!IsPlainName(cursor) || ProjectPaths().IconsPath.isEmpty())
        return;
    try {
        const QString path = ResolveMediaFileAndWarn(ProjectPaths().IconsPath + cursor);
        if (const std::optional<QCursor> pointer = CursorFromBytes(platform::ReadWholeFileBytes(path)))
            control->setCursor(*pointer);
    } catch (const platform::FileError&) {
        // a cursor that can't be read leaves the pointer as it was
    }
}

} // namespace storage
