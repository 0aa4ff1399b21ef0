/*
 * Sorts icon files by the ending of their name, and turns the largest picture in a file into PNG
 * bytes in memory.
 */
#include "installer/DesktopIcon.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

namespace installer {

bool IsDesktopIconFormat(const QString& fileName)
{
    for (const char* ending : {".png", ".svg", ".xpm"})
        if (fileName.endsWith(QLatin1String(ending), Qt::CaseInsensitive))
            return true;
    return false;
}

QByteArray DesktopIconPng(const QString& iconFile)
{
    // An icon file holds the same picture at several sizes: the largest one reads best.
    QImageReader reader(iconFile);
    reader.setDecideFormatFromContent(true);
    QImage largest;
    // The count can be 0 when the format cannot tell it, so one read is tried regardless.
    const int count = std::max(1, reader.imageCount());
    for (int i = 0; i < count; ++i) {
        if (i > 0 && !reader.jumpToImage(i))
            break;
        const QImage image = reader.read();
        // The areas are compared in 64 bits to avoid overflow; of two equal ones the earlier
        // stays.
        if (!image.isNull() && qint64(image.width()) * image.height() > qint64(largest.width()) * largest.height())
            largest = image;
    }
    if (largest.isNull())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!largest.save(&buffer, "PNG"))
        return {};
    return png;
}

} // namespace installer
