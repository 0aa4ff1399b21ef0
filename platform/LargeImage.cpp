#include "platform/LargeImage.h"

#include <cstdlib>
#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace platform {
namespace {

constexpr qsizetype HugePageBytes = qsizetype(2) * 1024 * 1024;

void FreeBuffer(void* buffer)
{
    std::free(buffer);
}

} // namespace

QImage MakeLargeImage(QSize size, QImage::Format format)
{
    const QImage probe(1, 1, format);
    const int depth = probe.depth();
    if (size.isEmpty() || depth <= 0)
        return QImage(size, format);
    // QImage's own row length: whole 32-bit words.
    const qsizetype bytesPerLine = ((qsizetype(size.width()) * depth + 31) / 32) * 4;
    const qsizetype bytes = bytesPerLine * size.height();
    if (bytes < HugePageBytes)
        return QImage(size, format);
    // aligned_alloc wants a multiple of the alignment.
    const qsizetype allocated = (bytes + HugePageBytes - 1) / HugePageBytes * HugePageBytes;
    void* buffer = std::aligned_alloc(size_t(HugePageBytes), size_t(allocated));
    if (!buffer)
        return QImage(size, format);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    madvise(buffer, size_t(allocated), MADV_HUGEPAGE); // advice only: without huge pages nothing changes
#endif
    return QImage(static_cast<uchar*>(buffer), size.width(), size.height(), bytesPerLine, format, FreeBuffer, buffer);
}

} // namespace platform
