#pragma once
// Writes a picture as an uncompressed Windows BMP file with 2, 16 or 256 colours.
#include <QImage>
#include <QString>
#include <cstdint>
#include <vector>

namespace imaging {

// The colours that a picture is converted to at 1, 4 and 8 bits: black and white; the sixteen
// standard colours; a 6 x 6 x 6 colour cube followed by 40 grey levels.
std::vector<std::uint32_t> BmpConversionPalette(int bitsPerPixel);

// The whole file for the picture at that depth (1, 4 or 8): each pixel becomes its nearest colour
// of the conversion palette.
QByteArray EncodePaletteBmp(const QImage& picture, int bitsPerPixel);

// colours 1 or 2: 2 colours, 4 or 16: 16, 8 or 256: 256, anything else: 2. A file of that name is
// replaced whole. Throws platform::FileError when the file cannot be written.
void SavePictureAsBMP(const QImage& picture, const QString& path, int colours);

} // namespace imaging
