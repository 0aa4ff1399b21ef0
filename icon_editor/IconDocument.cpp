/*
 * Holds the edited icon or cursor as a list of images with one current, and turns strokes, pastes
 * and image changes into undo steps. An edit calls remember() before it touches contents_, so the
 * undo stack holds whole states from before each change. Pixels go through FitToDepth when a file
 * is opened, a picture pasted or an image added, and tool colours go through drawingColour, so an
 * image keeps to what its depth can store. A stroke runs press, drag, release around stroke_;
 * without one, drag and release do nothing.
 */
#include "icon_editor/IconDocument.h"

#include "icon_editor/IconDrawing.h"
#include "platform/FileError.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include <algorithm>

namespace icon_editor {
namespace {

// The most steps that undo goes back.
constexpr size_t UndoDepth = 200;

// Images of 8 bits or fewer need their palette from the start, because FitToDepth and
// drawingColour look colours up in it.
storage::IconImage NewImage(int side, int bitsPerPixel)
{
    storage::IconImage image;
    image.pixels = QImage(side, side, QImage::Format_ARGB32);
    // A QImage made from a size has undefined pixels until it is filled.
    image.pixels.fill(0);
    image.bitsPerPixel = bitsPerPixel;
    if (bitsPerPixel <= 8)
        image.palette = storage::StandardIconPalette(bitsPerPixel);
    return image;
}

// The pixels as the image's depth stores them: below 32 bits a pixel is opaque or transparent,
// and below 24 bits its colour is one of the palette's.
QImage FitToDepth(QImage pixels, const storage::IconImage& image)
{
    // The loop below reads rows as QRgb, which needs 32-bit pixels with plain, not premultiplied,
    // alpha.
    pixels = pixels.convertToFormat(QImage::Format_ARGB32);
    if (image.bitsPerPixel == 32)
        return pixels;
    for (int y = 0; y < pixels.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(pixels.scanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            // Alpha 127 becomes fully transparent, 128 fully opaque.
            if (qAlpha(row[x]) < 128)
                row[x] = 0;
            else if (image.bitsPerPixel == 24)
                row[x] |= 0xFF000000u;
            else
                row[x] = image.palette[storage::NearestPaletteIndex(image.palette, row[x])] | 0xFF000000u;
        }
    }
    return pixels;
}

// The picture scaled to fit the size with its shape kept, centred on transparent pixels.
QImage FitInto(const QImage& picture, const QSize& size)
{
    if (picture.size() == size)
        return picture.convertToFormat(QImage::Format_ARGB32);
    QImage result(size, QImage::Format_ARGB32);
    result.fill(0);
    const QImage scaled = picture.convertToFormat(QImage::Format_ARGB32)
                              .scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&result);
    // A 64x32 picture fitted into 32x32 is scaled to 32x16 and drawn at (0, 8).
    painter.drawImage(QPoint((size.width() - scaled.width()) / 2, (size.height() - scaled.height()) / 2), scaled);
    painter.end();
    return result;
}

QString ColourWords(const storage::IconImage& image)
{
    switch (image.bitsPerPixel) {
    case 1:
        return QStringLiteral("2 colours");
    case 4:
        return QStringLiteral("16 colours");
    case 8:
        return QStringLiteral("256 colours");
    default:
        return QStringLiteral("true colour");
    }
}

} // namespace

QString DescribeImage(const storage::IconImage& image)
{
    return QStringLiteral("%1x%2, %3").arg(image.pixels.width()).arg(image.pixels.height()).arg(ColourWords(image));
}

// image() and pixels() index the list without a check, so a document starts with one image;
// removeImage keeps the last for the same reason.
IconDocument::IconDocument(int side, int bitsPerPixel)
{
    contents_.images.push_back(NewImage(side, bitsPerPixel));
}

IconDocument IconDocument::Open(const QString& path)
{
    IconDocument document;
    document.contents_ = storage::ReadIconFile(path);
    document.path_ = path;
    // Drawing tools keep to the depth of each image from here on.
    for (storage::IconImage& image : document.contents_.images)
        image.pixels = FitToDepth(image.pixels, image);
    return document;
}

// The kind is set in a copy, so when writing throws, the document keeps its kind, path and
// modified flag. The extension is compared without regard to case: "a.CUR" makes a cursor.
void IconDocument::saveAs(const QString& path)
{
    storage::IconFileContents contents = contents_;
    contents.kind = QFileInfo(path).suffix().compare(QStringLiteral("cur"), Qt::CaseInsensitive) == 0
        ? storage::IconFileKind::Cursor
        : storage::IconFileKind::Icon;
    storage::WriteIconFile(path, contents);
    contents_.kind = contents.kind;
    path_ = path;
    modified_ = false;
}

// An index out of range is ignored, which keeps current_ usable. Selecting alone makes no undo
// step.
void IconDocument::select(int index)
{
    if (index >= 0 && index < int(contents_.images.size()))
        current_ = index;
}

QRgb IconDocument::drawingColour(QRgb chosen) const
{
    if (image().bitsPerPixel <= 8)
        return image().palette[storage::NearestPaletteIndex(image().palette, chosen)] | 0xFF000000u;
    return chosen | 0xFF000000u;
}

// Only the picker returns a colour. A stroke still open is dropped first, and a press outside the
// image does nothing more.
std::optional<QRgb> IconDocument::press(Tool tool, QPoint at, QRgb colour)
{
    stroke_.reset();
    if (!pixels().valid(at))
        return std::nullopt;
    if (tool == Tool::Picker) {
        const QRgb taken = pixels().pixel(at);
        if (qAlpha(taken) == 0)
            return std::nullopt;
        // A half-transparent pixel of a 32-bit image is returned with its alpha; drawingColour
        // makes it opaque when it is drawn with.
        return taken;
    }
    const QRgb drawn = tool == Tool::Eraser ? QRgb(0) : drawingColour(colour);
    // A hot spot put where it is, or a fill of an area that has the colour, is no step to undo.
    if (tool == Tool::HotSpot) {
        if (image().hotSpot != at) {
            remember();
            contents_.images[size_t(current_)].hotSpot = at;
            modified_ = true;
        }
        return std::nullopt;
    }
    if (tool == Tool::Fill) {
        if (pixels().pixel(at) != drawn) {
            remember();
            FloodFill(editable(), at, drawn);
            modified_ = true;
        }
        return std::nullopt;
    }
    // The step is stored before the first pixel is drawn; release() relies on it being the newest
    // one.
    remember();
    stroke_ = Stroke{tool, drawn, at, at, pixels()};
    drawStroke(at);
    return std::nullopt;
}

void IconDocument::drag(QPoint at)
{
    if (!stroke_)
        return;
    // Positions stop one pixel outside the image, which bounds the drawing loops while an edge
    // dragged out stays out of sight: in a 32-pixel image x = 500 becomes 32, a column Plot skips.
    at.setX(std::clamp(at.x(), -1, pixels().width()));
    at.setY(std::clamp(at.y(), -1, pixels().height()));
    if (at != stroke_->last)
        drawStroke(at);
}

void IconDocument::release()
{
    if (stroke_ && stroke_->before == pixels())
        undo_.pop_back(); // nothing changed: no step to undo
    stroke_.reset();
}

// The pencil and eraser add a piece from the last position to this one. The shapes start again
// from the pixels before the stroke, otherwise each drag would leave its earlier outline behind.
void IconDocument::drawStroke(QPoint to)
{
    Stroke& stroke = *stroke_;
    QImage& target = editable();
    switch (stroke.tool) {
    case Tool::Pencil:
    case Tool::Eraser:
        DrawLine(target, stroke.last, to, stroke.colour);
        break;
    case Tool::Line:
        target = stroke.before;
        DrawLine(target, stroke.start, to, stroke.colour);
        break;
    case Tool::Rectangle:
    case Tool::FilledRectangle:
        target = stroke.before;
        DrawRectangle(target, stroke.start, to, stroke.colour, stroke.tool == Tool::FilledRectangle);
        break;
    case Tool::Ellipse:
    case Tool::FilledEllipse:
        target = stroke.before;
        DrawEllipse(target, stroke.start, to, stroke.colour, stroke.tool == Tool::FilledEllipse);
        break;
    default:
        break;
    }
    stroke.last = to;
    modified_ = true;
}

// The QImages in a stored state share their pixels with the document until one side is written to.
// A new edit empties redo_, since redoing an older state would discard that edit.
void IconDocument::remember()
{
    undo_.push_back({contents_, current_});
    if (undo_.size() > UndoDepth)
        undo_.erase(undo_.begin());
    redo_.clear();
}

// An open stroke is dropped because its saved pixels belong to the contents just replaced.
void IconDocument::restore(const State& state)
{
    contents_ = state.contents;
    current_ = std::clamp(state.current, 0, int(contents_.images.size()) - 1);
    modified_ = true;
    stroke_.reset();
}

void IconDocument::undo()
{
    if (undo_.empty())
        return;
    redo_.push_back({contents_, current_});
    const State state = undo_.back();
    undo_.pop_back();
    restore(state);
}

void IconDocument::redo()
{
    if (redo_.empty())
        return;
    // Pushed directly, as remember() would clear the redo_ entries still to be used.
    undo_.push_back({contents_, current_});
    const State state = redo_.back();
    redo_.pop_back();
    restore(state);
}

void IconDocument::paste(const QImage& picture)
{
    if (picture.isNull())
        return;
    remember();
    // Depth is fitted after scaling, since smooth scaling blends new colours and partial alpha.
    // FitInto(picture) alone could leave colours outside the palette.
    editable() = FitToDepth(FitInto(picture, pixels().size()), image());
    modified_ = true;
}

void IconDocument::importPicture(const QString& path)
{
    // A pipe or a device is refused before anything reads it: a pipe without a writer would hold
    // the window for good.
    QFile file;
    QString reason;
    if (!platform::OpenRegularFileForReading(file, path, &reason))
        throw platform::FileError(path, QStringLiteral("Reading"), reason);
    QImageReader reader(&file);
    // A picture far larger than any screen is refused before it is decoded.
    const QSize size = reader.size();
    // The product is taken in 64 bits: 65536 x 65536 would overflow an int.
    if (size.isValid() && qint64(size.width()) * size.height() > qint64(16384) * 16384)
        throw platform::FileError(path, QStringLiteral("Reading"), QStringLiteral("the picture is too large"));
    const QImage picture = reader.read();
    if (picture.isNull())
        throw platform::FileError(path, QStringLiteral("Reading"), reader.errorString());
    paste(picture);
}

void IconDocument::addImage(int side, int bitsPerPixel)
{
    remember();
    storage::IconImage image = NewImage(side, bitsPerPixel);
    image.pixels = FitToDepth(FitInto(pixels(), QSize(side, side)), image);
    // The hot spot moves in proportion, rounded down: (10, 5) in a 32-pixel image becomes (15, 7)
    // at 48. The max guards against dividing by zero.
    image.hotSpot = QPoint(this->image().hotSpot.x() * side / std::max(1, pixels().width()),
                           this->image().hotSpot.y() * side / std::max(1, pixels().height()));
    contents_.images.push_back(std::move(image));
    current_ = int(contents_.images.size()) - 1;
    modified_ = true;
}

void IconDocument::removeImage()
{
    if (contents_.images.size() < 2)
        return;
    remember();
    contents_.images.erase(contents_.images.begin() + current_);
    // The next image slides into the freed place; after removing the last of three, current_ goes
    // from 2 to 1.
    current_ = std::min(current_, int(contents_.images.size()) - 1);
    modified_ = true;
}

} // namespace icon_editor
