#include "vbscript/VbNumbers.h"
#include "vbscript/VbError.h"

#include "storage/windows/FrameDrawing.h"

#include "platform/EngineText.h"
#include "platform/RegularFile.h"
#include "storage/StoredColour.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <cmath>
#include <utility>

namespace storage {

QImage LoadPictureByContent(const QString& path, QString& error)
{
    // Only a regular file is opened: a pipe or a device under a picture's name must not block.
    QFile file;
    QString reason;
    if (!platform::OpenRegularFileForReading(file, path, &reason)) {
        error = QStringLiteral("Cannot load the picture \"%1\": %2").arg(path, reason);
        return QImage();
    }
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    QImage image = reader.read();
    if (image.isNull())
        error = QStringLiteral("Cannot load the picture \"%1\": %2").arg(path, reader.errorString());
    return image;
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
