/*
 * Finds, reads and writes a frame's water parameters, and animates the water over a cut-out of the
 * scene. prepare() has to run before step(), since it makes the pictures that step() works on.
 * Each step waves the untouched copy and not the last result, so distortion does not build up from
 * step to step.
 */
#include "scripting/RipplingWater.h"

#include "platform/FileLookup.h"
#include "platform/SequentialFile.h"
#include "platform/WaterEffect.h"
#include "storage/ProjectFolder.h"
#include "storage/ProjectPaths.h"

#include <QPainter>
#include <cmath>
#include <stdexcept>

namespace scripting {

QString RipplingWaterSettingsPath(const QString& frame)
{
    return platform::ResolvePath(storage::ProjectPaths().FramesPath + frame + QStringLiteral(".rwe"));
}

QString RipplingWaterMaskPath(const QString& frame)
{
    return platform::ResolvePath(storage::ProjectPaths().FramesPath + frame + QStringLiteral(".rwm"));
}

bool HasRipplingWaterEffect(const QString& frame)
{
    return platform::FileExists(RipplingWaterSettingsPath(frame)) && platform::FileExists(RipplingWaterMaskPath(frame));
}

RipplingWaterSettings ReadRipplingWaterSettings(const QString& path)
{
    platform::SequentialReader reader = platform::SequentialReader::fromFile(path);
    RipplingWaterSettings settings;
    // These are the first six items that RipplingWaterSettingsBytes writes; the item order of the
    // two functions must stay matched.
    reader.skipItems(6);
    settings.left = reader.readInteger();
    settings.top = reader.readInteger();
    settings.width = reader.readInteger();
    settings.height = reader.readInteger();
    settings.size = reader.readInteger();
    settings.speed = reader.readInteger();
    if (!reader.atEnd() && reader.peekItem().kind != platform::SequentialItem::Kind::Empty)
        settings.up = reader.readBoolean();
    return settings;
}

QByteArray RipplingWaterSettingsBytes(const RipplingWaterSettings& settings)
{
    platform::SequentialWriter writer;
    writer.writeString(QStringLiteral("RIPPLING WATER EFFECT"))
        .writeString(QString(21, u'-'))
        .writeString(storage::EditorVersionText())
        .writeInteger(0)
        .writeBoolean(false)
        .writeString(QString())
        .writeDouble(settings.left)
        .writeDouble(settings.top)
        .writeDouble(settings.width)
        .writeDouble(settings.height)
        .writeInteger(settings.size)
        .writeInteger(settings.speed)
        .writeBoolean(settings.up);
    return writer.bytes();
}

float RipplingWaterPhase(qint16 speed, bool up, qint32 clock)
{
    // The fourth power makes speed steep: at clock 300, speed 8 gives 1 and speed 18 gives 16,
    // negated for up.
    const double direction = up ? -1.0 : 1.0;
    return float(direction * std::pow((speed + 2) / 10.0, 4) / 300.0 * clock);
}

void RipplingWaterPictures::prepare(const QImage& scene, const RipplingWaterSettings& settings, const QImage& mask)
{
    // With left -10 and width 100 on a scene at least 90 wide, the placement covers columns 0 to
    // 89, and the mask is later cut by the same 10 columns.
    placement_ = settings.rectangle().intersected(scene.rect());
    if (placement_.isEmpty())
        throw std::runtime_error("The water rectangle lies outside the frame picture.");
    size_ = settings.size;
    // 32-bit pixels are needed for the QRgb access below. The three pictures share their data
    // until one is written; scanLine() then detaches masked_ and leaves original_ alone.
    original_ = scene.copy(placement_).convertToFormat(QImage::Format_RGB32);
    water_ = original_;
    masked_ = original_;

    // The mask as large as the rectangle: white (no water) where the mask file has no pixel.
    mask_ = QImage(settings.width, settings.height, QImage::Format_Grayscale8);
    mask_.fill(Qt::white);
    {
        QPainter painter(&mask_);
        painter.drawImage(QPoint(0, 0), mask);
    }
    // Only the part of the mask over the visible rectangle counts.
    mask_ = mask_.copy(placement_.translated(-settings.left, -settings.top));

    // PicMasked := PicMasked OR NOT mask: white over the water, the scene elsewhere.
    for (int y = 0; y < masked_.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(masked_.scanLine(y));
        const uchar* grey = mask_.constScanLine(y);
        for (int x = 0; x < masked_.width(); ++x) {
            // Grey 0 gives 255, which turns the pixel white; grey 255 gives 0, and the OR keeps
            // the scene's colour.
            const uint inverted = 255u - grey[x];
            line[x] |= 0xff000000u | (inverted << 16) | (inverted << 8) | inverted;
        }
    }
}

void RipplingWaterPictures::step(float phase)
{
    const int w = water_.width();
    const int h = water_.height();
    // size_ is read on each step, so setWaveSize() needs no new prepare(). The wave is given the
    // whole rectangle, so the mask pass has to follow it.
    platform::FoxWave(water_, 0, 0, w, h, original_, 0, 0, qint32(size_), 4, phase, 90.0, 0, 0);
    platform::FoxFastMask(water_, 0, 0, w, h, masked_, 0, 0, mask_, 0, 0, 0);
}

} // namespace scripting
