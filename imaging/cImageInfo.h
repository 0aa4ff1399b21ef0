#pragma once
// Finds the kind and the pixel size of a picture file (GIF, JPEG, PNG, BMP) from its header,
// without decoding it. A header that ends too early leaves the fields as far as they were found
// and answers the problem; the window shows it in the "Image probably too big" box
// (imaging/windows/ProbeFailureBox.h).
#include "platform/Error.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace imaging {

class cImageInfo {
public:
    enum Type { Unknown = 0, Gif = 1, Jpeg = 2, Png = 3, Bmp = 4 };

    std::int64_t ImageWidth() const { return imageWidth_; }
    std::int64_t ImageHeight() const { return imageHeight_; }
    int ImageType() const { return imageType_; }
    std::int64_t FileSize() const { return fileSize_; }

    // Sizes are read whole and unsigned (PNG 32 bits, GIF 16 bits, BMP 32 bits with a top-down
    // picture's height made positive), so a huge picture shows its true size. A file that cannot be
    // read or whose header ends too early answers the problem (its words describe it, file() is the
    // file); nothing is shown.
    std::optional<platform::Error> ReadImageInfo(const QString& fileName);

private:
    // Thrown by the readers below for a field beyond the end of the file.
    struct OutOfRange {
        std::int64_t offset;
    };
    std::uint32_t ReadWordLittleEndian(std::int64_t offset) const;
    std::uint32_t ReadWordBigEndian(std::int64_t offset) const;
    std::uint32_t ReadLongLittleEndian(std::int64_t offset) const;
    std::uint32_t ReadLongBigEndian(std::int64_t offset) const;
    std::uint8_t Byte(std::int64_t offset) const;
    void Probe();

    QByteArray fileBytes_;
    std::int64_t imageWidth_ = 0;
    std::int64_t imageHeight_ = 0;
    int imageType_ = Unknown;
    std::int64_t fileSize_ = 0;
};

} // namespace imaging
