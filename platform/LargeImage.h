#pragma once
// Pictures of several megabytes (a full-screen backdrop's drawing) in memory that the system may
// back with huge pages. A fresh buffer is otherwise touched in page by page at its first fill, and
// on a virtual machine those faults cost more than drawing the picture.
#include <QImage>
#include <QSize>

namespace platform {

// A picture of that size and format, uninitialised like QImage(size, format); null when no memory
// is left. Small pictures are plain QImages.
QImage MakeLargeImage(QSize size, QImage::Format format);

} // namespace platform
