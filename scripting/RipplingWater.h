#pragma once
// The rippling-water effect of a frame: its parameters file ".rwe" (six skipped items, then the
// water rectangle's left, top, width and height in pixels of the frame picture, the waves size,
// the speed and, when present, the direction: true "Up", false or missing "Down") and its mask
// ".rwm" (a 1-bit bitmap as large as the rectangle; black marks the water). The pictures of the
// effect are worked in memory; the game window shows the water picture over the scene.
#include <QImage>
#include <QRect>
#include <QString>

namespace scripting {

struct RipplingWaterSettings {
    qint16 left = 0;
    qint16 top = 0;
    qint16 width = 0;
    qint16 height = 0;
    qint16 size = 0;  // RipplingWaterSize
    qint16 speed = 0; // RipplingWaterSpeed
    bool up = false;  // RipplingWaterUp

    QRect rectangle() const { return QRect(left, top, width, height); }
};

// FramesPath & frame & ".rwe" / ".rwm".
QString RipplingWaterSettingsPath(const QString& frame);
QString RipplingWaterMaskPath(const QString& frame);
// True when both files of the frame exist.
bool HasRipplingWaterEffect(const QString& frame);

// Reads a ".rwe" file; throws platform::FileError naming the file and the item.
RipplingWaterSettings ReadRipplingWaterSettings(const QString& path);
// The ".rwe" file as the wizard writes it: "RIPPLING WATER EFFECT", a line of 21 hyphens, the
// editor's version text, 0, False and an empty text, then the rectangle, size, speed and direction.
QByteArray RipplingWaterSettingsBytes(const RipplingWaterSettings& settings);

// d x ((speed + 2) / 10)^4 / 300 x clock, d = -1 for "Up" and +1 for "Down".
float RipplingWaterPhase(qint16 speed, bool up, qint32 clock);

// The four pictures of the effect: the one shown (PicRipplingWater), the untouched copy of the
// rectangle (PicOriginal), the copy with the water made white (PicMasked) and the mask (PicMask).
class RipplingWaterPictures {
public:
    // Takes the rectangle of the scene and the mask; the rectangle is cut to the scene. Throws
    // std::runtime_error when nothing of it lies on the scene.
    void prepare(const QImage& scene, const RipplingWaterSettings& settings, const QImage& mask);
    // One animation frame at the phase: the wave of the original, then the mask.
    void step(float phase);
    // The waves size of the next steps (the wizard's preview follows its slider).
    void setWaveSize(qint16 size) { size_ = size; }

    // Where the water picture stands on the scene.
    QRect placement() const { return placement_; }
    const QImage& water() const { return water_; }
    const QImage& original() const { return original_; }
    const QImage& masked() const { return masked_; }
    const QImage& mask() const { return mask_; }
    qint16 waveSize() const { return size_; }

private:
    QRect placement_;
    QImage water_;
    QImage original_;
    QImage masked_;
    QImage mask_;
    qint16 size_ = 0;
};

} // namespace scripting
