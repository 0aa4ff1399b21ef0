/*
 * Takes a picture through copying, optional resampling, optional cropping, sampling and encoding,
 * and only then replaces the file. Each stage works on the result of the one before and throws
 * with the file name and step if it fails, so the destination is not touched before the whole JPEG
 * is in memory.
 */
#include "imaging/SaveJPG.h"

#include "imaging/StatusDisplay.h"
#include "imaging/FileReplacement.h"
#include "imaging/ImagingError.h"
#include "imaging/cImage.h"
#include "imaging/cJpeg.h"

#include <memory>

namespace imaging {
namespace {

// Hides the progress window however the save ends.
class ProgressWindow {
public:
    explicit ProgressWindow(bool hidden) : hidden_(hidden)
    {
        // The destructor tests the same flag, so a window that was not shown here is not hidden
        // here either.
        if (!hidden_)
            StatusWindow().ShowWindow(QStringLiteral("Please wait while applying JPEG compression..."),
                                     QStringLiteral("Compressing the picture"), 0, 100, 0);
    }
    ~ProgressWindow()
    {
        if (!hidden_)
            StatusWindow().HideWindow();
    }

private:
    bool hidden_;
};

} // namespace

void SavePictureAsJPEG(const QImage& picture, const QString& fileName, int compressionLevel,
                       int resampleWidth, int resampleHeight, int cropWidth, int cropHeight, bool hideProgress)
{
    if (fileName.isEmpty() || picture.isNull())
        return;
    if (compressionLevel < 0 || compressionLevel > 100)
        return;
    // Level 100 would give quality 0; as 99 it gives quality 1. Level 25 gives 75.
    if (compressionLevel == 100)
        compressionLevel = 99;

    auto image = std::make_unique<cImage>();
    // Zero asks for the picture's own depth. The copy writes the chosen depth back even when it
    // then refuses it, which is why the message below can name it.
    int bitCount = 0;
    if (!image->CopyStdPicture(picture, bitCount))
        throw ImagingError(ErrorInvalidArgument,
                           QStringLiteral("The picture cannot be copied: pictures of %1 bits per pixel are not supported").arg(bitCount),
                           fileName, QStringLiteral("Copying the picture"));
    if (resampleWidth != 0 && resampleHeight != 0)
        image = image->Resample(resampleWidth, resampleHeight);
    // Runs after resampling, so the crop size counts resampled pixels: 400 x 200 resampled to 200
    // x 100 and cropped to 100 x 100 loses 50 columns on each side.
    if (cropWidth != 0 && cropHeight != 0)
        image = image->Crop(cropWidth, cropHeight);
    // Resample and Crop report failure through an empty image, which still carries the requested
    // width and height for the message.
    if (image->IsEmpty())
        throw ImagingError(ErrorInvalidArgument,
                           QStringLiteral("The picture cannot be made %1 x %2 pixels").arg(image->Width()).arg(image->Height()),
                           fileName, QStringLiteral("Resizing the picture"));

    cJpeg jpeg;
    jpeg.SetSamplingFrequencies(1, 1, 1, 1, 1, 1);
    jpeg.SetQuality(100 - compressionLevel);

    // Created after the checks above, so their failures show no window; its destructor also runs
    // when sampling or writing throws.
    ProgressWindow progress(hideProgress);
    if (jpeg.SampleHDC(image->hDC(), image->Width(), image->Height(), 0, 0) != 0)
        throw ImagingError(ErrorOutOfMemory,
                           QStringLiteral("Out of memory: the picture of %1 x %2 pixels cannot be sampled").arg(image->Width()).arg(image->Height()),
                           fileName, QStringLiteral("Sampling the picture"));
    ReplaceFile(fileName, jpeg.EncodeFile());
}

} // namespace imaging
