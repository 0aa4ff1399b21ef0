#pragma once
// The icon or cursor file being edited: its images, the one being drawn on, the tools' strokes,
// undo and redo, pasting and importing pictures, opening and saving (through storage/IconFile).
#include "storage/IconFile.h"

#include <QImage>
#include <QPoint>
#include <QString>

#include <optional>
#include <vector>

namespace icon_editor {

enum class Tool {
    Pencil,
    Line,
    Rectangle,
    FilledRectangle,
    Ellipse,
    FilledEllipse,
    Fill,
    Eraser,   // draws transparent pixels
    Picker,   // takes the colour of a pixel
    HotSpot,  // puts a cursor's hot spot
};

// The sides of a new image, and the depths an image can be made in.
inline constexpr int NewIconSides[] = {16, 32, 48};
inline constexpr int NewImageDepths[] = {32, 8, 4};

// How an image shows in the list of a file's images, "32x32, 256 colours".
QString DescribeImage(const storage::IconImage& image);

class IconDocument {
public:
    // A new icon of one transparent image, side x side, in the depth (32 is true colour).
    explicit IconDocument(int side = 32, int bitsPerPixel = 32);

    // Opens the file; throws platform::FileError naming it and saying what is wrong.
    static IconDocument Open(const QString& path);
    // Saves to the path: a cursor when its extension is ".cur", otherwise an icon, written whole
    // (a failed save leaves the old file). Throws platform::FileError; on success the document
    // takes the path and counts as saved.
    void saveAs(const QString& path);

    const QString& path() const { return path_; }
    bool modified() const { return modified_; }
    storage::IconFileKind kind() const { return contents_.kind; }
    const storage::IconFileContents& contents() const { return contents_; }

    // The image drawn on, by its place in the file.
    int current() const { return current_; }
    void select(int index);
    const storage::IconImage& image() const { return contents_.images[size_t(current_)]; }
    const QImage& pixels() const { return image().pixels; }

    // The colour a tool draws with for the colour chosen: in an image of 1, 4 or 8 bits, the
    // nearest colour of its palette; always opaque.
    QRgb drawingColour(QRgb chosen) const;

    // A stroke of a tool: pressed at a pixel, dragged over others, released. The pencil and the
    // eraser draw along the way, the shapes from the pressed pixel to the last one, the fill and
    // the hot spot act on the press. The picker changes nothing: press gives the colour it takes
    // (a transparent pixel gives nothing).
    std::optional<QRgb> press(Tool tool, QPoint at, QRgb colour);
    void drag(QPoint at);
    void release();

    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    void undo();
    void redo();

    // The current image's pixels, for the clipboard.
    QImage copy() const { return pixels(); }
    // Puts a picture into the current image: as it is when it has the image's size, otherwise
    // scaled to fit with its shape kept and centred on transparent pixels; in an image of 1, 4 or
    // 8 bits, made of its palette's colours. A null picture changes nothing.
    void paste(const QImage& picture);
    // Reads a picture file (BMP, PNG, JPEG, GIF, or any kind Qt reads) and pastes it. Throws
    // platform::FileError naming the file when it cannot be read or is no regular file (a pipe is
    // refused without waiting for a writer); the document is then left as it was.
    void importPicture(const QString& path);

    // Adds an image of the side and depth, drawn from the current image, and selects it.
    void addImage(int side, int bitsPerPixel);
    // Removes the current image; the last image stays.
    void removeImage();

private:
    struct State {
        storage::IconFileContents contents;
        int current = 0;
    };
    void remember();
    void restore(const State& state);
    void drawStroke(QPoint to);
    QImage& editable() { return contents_.images[size_t(current_)].pixels; }

    storage::IconFileContents contents_;
    int current_ = 0;
    QString path_;
    bool modified_ = false;
    std::vector<State> undo_;
    std::vector<State> redo_;

    struct Stroke {
        Tool tool = Tool::Pencil;
        QRgb colour = 0;
        QPoint start;
        QPoint last;
        QImage before;
    };
    std::optional<Stroke> stroke_;
};

} // namespace icon_editor
