#pragma once
// The rippling-water effect library: an effect clock, a wave that ripples a picture and a mask
// that lays the rippled picture only over the water. Pictures stand where device contexts stood;
// the destination is converted to 32-bit RGB when it is in another format.
#include <QImage>
#include <QtGlobal>

namespace platform {

// The effect clock. FoxTime(1) restarts it at 0 and gives 0; FoxTime(0) gives the milliseconds
// of the current clock (platform::CurrentClock) since the last restart.
qint32 FoxTime(qint32 restart);

// Ripples the width x height picture of source at (sourceX, sourceY) into destination at
// (destinationX, destinationY). The waves travel in the direction angleDegrees (90: down the
// picture) with a wavelength of size x density x 2 pixels; each pixel is taken from a point moved
// across the waves by up to size / 2 pixels and along them by half that, following
// sin(2 pi u / wavelength + phase) where u is the distance along the direction of travel. A
// growing phase moves the waves. Size 0 or less copies the picture unchanged. The two reserved
// arguments are not used. Parts outside either picture are left alone.
void FoxWave(QImage& destination, int destinationX, int destinationY, int width, int height,
             const QImage& source, int sourceX, int sourceY, qint32 size, qint32 density, float phase,
             double angleDegrees, qint32 reserved1, qint32 reserved2);

// Where the mask is black (grey level below 128) the destination keeps what it shows; elsewhere
// it takes the picture of masked. Sizes and positions as for FoxWave; flags are not used.
void FoxFastMask(QImage& destination, int destinationX, int destinationY, int width, int height,
                 const QImage& masked, int maskedX, int maskedY, const QImage& mask, int maskX, int maskY,
                 qint32 flags);

// Lays the picture of colour over the destination with the opacity that the mask's grey level
// gives (white opaque, black clear); mask pixels of the key colour leave the destination alone (a
// Grayscale8 mask has no key colour and is the fastest). Sizes and positions as for FoxWave; the
// mode is not used.
void FoxAlphaMask(QImage& destination, int destinationX, int destinationY, int width, int height,
                  const QImage& colour, int colourX, int colourY, const QImage& mask, int maskX, int maskY,
                  QRgb keyColour, qint32 mode);

} // namespace platform
