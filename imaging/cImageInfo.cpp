/*
 * Loads a whole picture file into memory and recognises its kind by the first bytes, then picks
 * width and height out of the header. ReadImageInfo resets the results, fills fileBytes_ and
 * fileSize_, and runs Probe, whose reads go through Byte. Byte throws OutOfRange for an offset
 * past the end, and ReadImageInfo turns that into a returned error, keeping what Probe had already
 * stored. The byte count must therefore be set before Probe runs.
 */
#include "imaging/cImageInfo.h"

#include "platform/RegularFile.h"

#include <QFile>
#include <new>

namespace imaging {

// The bytes of the file are followed by one byte 0, as the probe's buffer holds them.
std::uint8_t cImageInfo::Byte(std::int64_t offset) const
{
    if (offset < 0 || offset > fileSize_)
        throw OutOfRange{offset};
    return offset == fileSize_ ? 0 : std::uint8_t(fileBytes_[qsizetype(offset)]);
}

std::uint32_t cImageInfo::ReadWordLittleEndian(std::int64_t offset) const
{
    return std::uint32_t(Byte(offset)) | (std::uint32_t(Byte(offset + 1)) << 8);
}

std::uint32_t cImageInfo::ReadWordBigEndian(std::int64_t offset) const
{
    return (std::uint32_t(Byte(offset)) << 8) | std::uint32_t(Byte(offset + 1));
}

std::uint32_t cImageInfo::ReadLongLittleEndian(std::int64_t offset) const
{
    return ReadWordLittleEndian(offset) | (ReadWordLittleEndian(offset + 2) << 16);
}

std::uint32_t cImageInfo::ReadLongBigEndian(std::int64_t offset) const
{
    return (ReadWordBigEndian(offset) << 16) | ReadWordBigEndian(offset + 2);
}

std::optional<platform::Error> cImageInfo::ReadImageInfo(const QString& fileName)
{
    imageWidth_ = imageHeight_ = fileSize_ = 0;
    imageType_ = Unknown;
    fileBytes_.clear();

    QFile file;
    QString reason;
    if (!platform::OpenRegularFileForReading(file, fileName, &reason)) {
        return platform::Error(QStringLiteral("File not found or not readable: ") + fileName + " (" + reason + ")",
                               fileName);
    }
    fileSize_ = file.size();
    try {
        fileBytes_ = file.readAll();
    } catch (const std::bad_alloc&) {
        return platform::Error(QStringLiteral("Out of memory: ") + fileName + QStringLiteral(" is %1 bytes long").arg(fileSize_),
                               fileName);
    }
    // readAll can return fewer bytes than asked for without throwing, so both the error state and
    // the length are tested; Byte relies on fileBytes_ holding exactly fileSize_ bytes.
    if (file.error() != QFile::NoError || fileBytes_.size() != fileSize_) {
        fileBytes_.clear();
        return platform::Error(QStringLiteral("Input past end of file: ") + fileName + " (" + file.errorString() + ")",
                               fileName);
    }
    std::optional<platform::Error> problem;
    try {
        Probe();
    } catch (const OutOfRange& error) {
        problem.emplace(QStringLiteral("Subscript out of range: %1 is %2 bytes long, and the header field at byte %3 lies beyond its end")
                            .arg(fileName).arg(fileSize_).arg(error.offset),
                        fileName);
    }
    if (imageType_ != Unknown)
        fileBytes_.clear();
    return problem;
}

void cImageInfo::Probe()
{
    // Each test reads all of its bytes before comparing, so a file of 0 or 1 byte always fails.
    auto matches = [this](std::initializer_list<int> expected) {
        bool equal = true;
        std::int64_t offset = 0;
        for (int value : expected)
            equal = (Byte(offset++) == value) && equal;
        return equal;
    };
    if (matches({0x89, 'P', 'N'})) {
        imageType_ = Png;
        imageWidth_ = ReadLongBigEndian(16);
        imageHeight_ = ReadLongBigEndian(20);
    }
    if (matches({'G', 'I', 'F'})) {
        imageType_ = Gif;
        imageWidth_ = ReadWordLittleEndian(6);
        imageHeight_ = ReadWordLittleEndian(8);
    }
    if (matches({'B', 'M'})) {
        imageType_ = Bmp;
        // The cast to a signed 32-bit value recovers the sign, so 0xFFFFFF9C becomes -100 and then
        // 100. The fields are 64 bits wide, so even the lowest 32-bit value can be negated without
        // overflow.
        imageWidth_ = std::int32_t(ReadLongLittleEndian(18));
        imageHeight_ = std::int32_t(ReadLongLittleEndian(22));
        if (imageWidth_ < 0)
            imageWidth_ = -imageWidth_;
        if (imageHeight_ < 0)
            imageHeight_ = -imageHeight_;
    }
    if (imageType_ != Unknown)
        return;

    // JPEG: find the start of the image, then walk the segments to the first frame header.
    const std::int64_t limit = fileSize_ - 10;
    std::int64_t i = 0;
    while (i < limit && !(Byte(i) == 0xFF && Byte(i + 1) == 0xD8 && Byte(i + 2) == 0xFF))
        ++i;
    // Skips the two bytes of the start marker and lands on the 0xFF of the next one. If none was
    // found, i equals limit and the test below returns.
    std::int64_t j = i + 2;
    if (j >= limit)
        return;
    for (;;) {
        if (Byte(j) == 0xFF && Byte(j + 1) != 0xFF) {
            const int code = Byte(j + 1);
            if (code >= 0xC0 && code <= 0xC3) {
                imageType_ = Jpeg;
                // After the two marker bytes come a two-byte length and one byte of precision, so
                // height starts at j + 5 and width at j + 7.
                imageHeight_ = ReadWordBigEndian(j + 5);
                imageWidth_ = ReadWordBigEndian(j + 7);
                return;
            }
            // This lands on the last byte of the segment, not on the next marker: a marker at 20
            // with length 16 gives 37, and the next marker is at 38. The single-byte step then
            // moves on.
            j = j + 1 + ReadWordBigEndian(j + 2);
        } else {
            ++j;
        }
        if (j >= limit)
            return;
    }
}

} // namespace imaging
