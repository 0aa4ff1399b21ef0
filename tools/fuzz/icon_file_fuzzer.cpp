// Feeds arbitrary bytes to the icon and cursor file reader. Whatever it reads must be written
// again and read back to the same images: as many, of the same sizes and depths (24 bits are
// written as 32, with the mask in the alpha), with the same pixels for true-colour bitmaps and
// the same hot spots.
#include "storage/IconFile.h"

#include "platform/FileError.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    storage::IconFileContents contents;
    try {
        contents = storage::ReadIconFileBytes(bytes, "fuzz.ico");
    } catch (const platform::FileError&) {
        return 0;
    }
    Check(!contents.images.empty() && contents.images.size() <= size_t(storage::MaxIconImages));
    const storage::IconFileContents again = storage::ReadIconFileBytes(storage::IconFileBytes(contents, "fuzz.ico"), "fuzz.ico");
    Check(again.kind == contents.kind && again.images.size() == contents.images.size());
    for (size_t n = 0; n < contents.images.size(); ++n) {
        const storage::IconImage& first = contents.images[n];
        const storage::IconImage& second = again.images[n];
        const int writtenDepth = first.bitsPerPixel == 24 ? 32 : first.bitsPerPixel;
        Check(first.pixels.size() == second.pixels.size() && second.bitsPerPixel == writtenDepth);
        Check(first.hotSpot == second.hotSpot);
        if (first.bitsPerPixel >= 24)
            Check(first.pixels == second.pixels);
    }
    return 0;
}
