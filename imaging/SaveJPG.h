#pragma once
// The editor's one way of writing a JPEG file: copy the picture, optionally resample and crop it,
// and encode it as three components sampled 1x1 at the quality 100 - compression level.
#include <QImage>
#include <QString>

namespace imaging {

// Nothing happens for an empty picture, an empty name or a level outside 0..100 (100 is taken as
// 99). Resampling happens when both resample sizes are non-zero, cropping when both crop sizes are.
// A file of that name is replaced through a temporary file, so a failure leaves it whole.
// Throws ImagingError when the picture cannot be copied or the file cannot be written.
void SavePictureAsJPEG(const QImage& picture, const QString& fileName, int compressionLevel,
                       int resampleWidth, int resampleHeight, int cropWidth, int cropHeight, bool hideProgress);

} // namespace imaging
