#include "vbscript/VbNumbers.h"
#include "vbscript/VbError.h"

#include "storage/windows/FrameDrawing.h"

#include "platform/EngineText.h"
#include "platform/RegularFile.h"
#include "storage/Metafile.h"
#include "storage/StoredColour.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <cmath>
#include <utility>

namespace storage {
namespace {

// The format that a picture's first bytes name, for the kinds that games' pictures come in;
// empty for any other.
QByteArray FormatOfSignature(QIODevice& device)
{
    const QByteArray head = device.peek(8);
    if (head.startsWith("\xFF\xD8\xFF"))
        return QByteArrayLiteral("jpeg");
    if (head.startsWith("BM"))
        return QByteArrayLiteral("bmp");
    if (head.startsWith("GIF87a") || head.startsWith("GIF89a"))
        return QByteArrayLiteral("gif");
    if (head.startsWith("\x89PNG\r\n\x1A\n"))
        return QByteArrayLiteral("png");
    return QByteArray();
}

// The picture read by the one reader of format. A reader left to find the format itself loads
// every image plugin there is and asks each in turn; this asks none but that format's own.
QImage ReadAs(QImageReader& reader, const QByteArray& format)
{
    reader.setFormat(format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace

QImage LoadPictureByContent(const QString& path, QString& error)
{
    // Only a regular file is opened: a pipe or a device under a picture's name must not block.
    QFile file;
    QString reason;
    if (!platform::OpenRegularFileForReading(file, path, &reason)) {
        error = QStringLiteral("Cannot load the picture \"%1\": %2").arg(path, reason);
        return QImage();
    }
    // WMF and EMF pictures are drawn by the metafile player; Qt reads every other kind.
    if (MetafileTypeOf(file.peek(44)) != MetafileType::None) {
        QImage picture;
        if (file.size() > MetafileMaxBytes)
            reason = QStringLiteral("the metafile is larger than %1 MB").arg(MetafileMaxBytes >> 20);
        else
            picture = DrawMetafile(file.readAll(), reason);
        if (picture.isNull())
            error = QStringLiteral("Cannot load the picture \"%1\": %2").arg(path, reason);
        return picture;
    }
    // The usual kinds are known from their signature; anything else, and a file that its
    // signature's reader cannot read, goes to the search through every reader.
    if (const QByteArray format = FormatOfSignature(file); !format.isEmpty()) {
        QImageReader known(&file);
        QImage image = ReadAs(known, format);
        if (!image.isNull())
            return image;
        file.seek(0);
    }
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    QImage image = reader.read();
    if (image.isNull())
        error = QStringLiteral("Cannot load the picture \"%1\": %2").arg(path, reader.errorString());
    return image;
}

QImage LoadPictureByName(const QString& path)
{
    const QByteArray extension = QFileInfo(path).suffix().toLower().toLatin1();
    if (!extension.isEmpty()) {
        QImageReader named(path);
        QImage image = ReadAs(named, extension);
        if (!image.isNull())
            return image;
    }
    return QImageReader(path).read();
}

QColor FrameBackgroundColour(const QString& background)
{
    double number = 0;
    try {
        number = vb::Val(platform::View(background));
    } catch (const vb::VbError&) {
        number = 0;
    }
    return StoredColour(std::isfinite(number) ? qint64(number) : 0);
}

QPixmap SceneBackground(QImage picture, const QSize& scene, bool tiled, const QColor& sceneColour)
{
    if (!tiled && picture.size() == scene)
        return QPixmap::fromImage(std::move(picture));
    QPixmap shown(scene);
    shown.fill(tiled ? sceneColour : QColor(Qt::black));
    QPainter painter(&shown);
    const int stepX = tiled ? picture.width() : shown.width() + 1;
    const int stepY = tiled ? picture.height() : shown.height() + 1;
    for (int x = 0; x <= shown.width(); x += stepX)
        for (int y = 0; y <= shown.height(); y += stepY)
            painter.drawImage(x, y, picture);
    return shown;
}

} // namespace storage
