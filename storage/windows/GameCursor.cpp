#include "storage/windows/GameCursor.h"

#include "platform/AtomicFile.h"
#include "platform/FileError.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"
#include "storage/SafeNames.h"
#include "storage/windows/MediaFileWarning.h"

#include <QBuffer>
#include <QCursor>
#include <QImageReader>
#include <QPixmap>
#include <QWidget>
#include <QtEndian>

namespace storage {
namespace {

// The hot spot of a Windows cursor file (an icon directory of type 2); the top-left corner for
// other pictures.
QPoint CursorHotSpot(const QByteArray& bytes)
{
    if (bytes.size() < 22)
        return QPoint(0, 0);
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    if (qFromLittleEndian<quint16>(data) != 0 || qFromLittleEndian<quint16>(data + 2) != 2 ||
        qFromLittleEndian<quint16>(data + 4) == 0)
        return QPoint(0, 0);
    return QPoint(qFromLittleEndian<quint16>(data + 10), qFromLittleEndian<quint16>(data + 12));
}

} // namespace

std::optional<QCursor> CursorFromBytes(const QByteArray& bytes, QString* error)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QImage image = reader.read();
    if (image.isNull()) {
        if (error)
            *error = reader.errorString();
        return std::nullopt;
    }
    const QPoint hotSpot = CursorHotSpot(bytes);
    return QCursor(QPixmap::fromImage(image), hotSpot.x(), hotSpot.y());
}

void SetGameCursor(QWidget* control)
{
    if (!control)
        return;
    const QString& cursor = ProjectSettings().DefaultCursor;
    if (IsDefaultPictureName(cursor)) {
        control->unsetCursor();
        return;
    }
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
