/*
 * Creates, copies, draws and unloads the control arrays that scripts work with.
 * BuildScriptControlTemplates must run first: it puts one hidden control of each kind at index 0
 * of its array in Game. LoadScriptControl then appends a hidden copy of that template, and
 * UnloadScriptControl leaves a null gap or shortens the array, without touching element 0. The
 * picture box keeps two layers, a picture and a drawing that its drawing methods paint on, and
 * shows both over its back colour. The arrays hold plain pointers; the Qt parent owns the
 * controls.
 */
#include "player/windows/ScriptControls.h"

#include "player/windows/Game.h"
#include "storage/ControlArrayBounds.h"
#include "storage/MultiCdPlay.h"
#include "storage/ProjectPaths.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace player {
namespace {

// Bounds the memory that a box's size can claim: at four bytes a pixel, a drawing takes at most
// 4096 x 4096 x 4 bytes, or 64 MiB.
constexpr QSize MostDrawingPixels(4096, 4096);

Qt::PenStyle PenStyleOf(int borderStyle)
{
    // Style 1 and any number not listed fall to the solid line, so an odd value still draws a
    // border.
    switch (borderStyle) {
    case 0: return Qt::NoPen;
    case 2: return Qt::DashLine;
    case 3: return Qt::DotLine;
    case 4: return Qt::DashDotLine;
    case 5: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
    }
}

// The brush of a fill style: 0 solid, 1 transparent, 2 horizontal, 3 vertical, 4 upward and 5
// downward diagonal, 6 cross, 7 diagonal cross.
QBrush FillBrush(int fillStyle, const QColor& colour)
{
    static const Qt::BrushStyle styles[] = {Qt::SolidPattern, Qt::NoBrush,      Qt::HorPattern,  Qt::VerPattern,
                                            Qt::BDiagPattern, Qt::FDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    // Keeps the table index within 0 to 7; a number outside, such as -1 or 8, fills nothing.
    if (fillStyle < 0 || fillStyle > 7)
        return Qt::NoBrush;
    return QBrush(colour, styles[fillStyle]);
}

// A check box that a click ticks and unticks; a script may still set it grey (Value 2), and a click
// on a grey box ticks it.
class ScriptCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    void nextCheckState() override { setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked); }
};

// The colours a control has on a plain window (dark text on a light field, grey buttons), every
// role set so that the scene's own colours, which the game window sets on the scene and which
// change from frame to frame, never reach it.
QPalette PlainControlPalette()
{
    QPalette colours = QApplication::style()->standardPalette();
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            if (role == QPalette::NoRole)
                continue;
            const auto g = QPalette::ColorGroup(group);
            const auto r = QPalette::ColorRole(role);
            // Writing a brush back looks idle, but setBrush marks the role as set in this palette.
            // A role without that mark would be inherited from the parent widget, here the scene.
            colours.setBrush(g, r, colours.brush(g, r));
        }
    }
    return colours;
}

// Copies what the kinds have in common. Visibility is left out, because LoadScriptControl hides
// the new element itself.
void CopyCommon(const QWidget& from, QWidget& to)
{
    to.setGeometry(from.geometry());
    to.setPalette(from.palette());
    to.setAutoFillBackground(from.autoFillBackground());
    to.setFont(from.font());
    to.setEnabled(from.isEnabled());
    to.setToolTip(from.toolTip());
    to.setProperty("Tag", from.property("Tag"));
    to.setAttribute(Qt::WA_TransparentForMouseEvents, from.testAttribute(Qt::WA_TransparentForMouseEvents));
}

// Makes a bare control at its default size, owned by parent. One class serves the file, folder and
// drive lists and learns its kind from the argument; a value outside the enumeration gives null.
QWidget* MakeElement(ScriptControlKind kind, QWidget* parent)
{
    switch (kind) {
    case ScriptControlKind::CheckBox: {
        auto* box = new ScriptCheckBox(parent);
        box->setPalette(PlainControlPalette());
        // Opaque, as a check box on a window is: its caption stays readable on any scene.
        box->setAutoFillBackground(true);
        box->setText(QStringLiteral("Check1"));
        box->resize(81, 17);
        return box;
    }
    case ScriptControlKind::Line: return new ScriptLineControl(parent);
    case ScriptControlKind::Shape: return new ScriptShapeControl(parent);
    case ScriptControlKind::TextBox: {
        auto* box = new QLineEdit(parent);
        box->setPalette(PlainControlPalette());
        box->setText(QStringLiteral("Text1"));
        box->resize(81, 21);
        return box;
    }
    case ScriptControlKind::PictureBox: return new ScriptPictureBox(parent);
    case ScriptControlKind::ListBox: {
        auto* list = new QListWidget(parent);
        list->setPalette(PlainControlPalette());
        list->resize(81, 65);
        return list;
    }
    case ScriptControlKind::ImageBox: return new ScriptImageBox(parent);
    case ScriptControlKind::FileBox:
    case ScriptControlKind::DirBox:
    case ScriptControlKind::DriveBox: return new ScriptFolderListBox(kind, parent);
    }
    return nullptr;
}

// Both widgets must have been made by MakeElement for this same kind, since the static_casts check
// nothing. CopyCommon comes last, so that the template's geometry replaces any size that the
// kind's own copying gave the new element.
void CopyElement(ScriptControlKind kind, QWidget& from, QWidget& to)
{
    switch (kind) {
    case ScriptControlKind::CheckBox: {
        auto& a = static_cast<QCheckBox&>(from);
        auto& b = static_cast<QCheckBox&>(to);
        b.setText(a.text());
        b.setCheckState(a.checkState());
        break;
    }
    case ScriptControlKind::Line: static_cast<ScriptLineControl&>(to).CopyFrom(static_cast<ScriptLineControl&>(from)); break;
    case ScriptControlKind::Shape: static_cast<ScriptShapeControl&>(to).CopyFrom(static_cast<ScriptShapeControl&>(from)); break;
    case ScriptControlKind::TextBox: {
        auto& a = static_cast<QLineEdit&>(from);
        auto& b = static_cast<QLineEdit&>(to);
        // The length limit goes before the text, because setText cuts the text to the limit in
        // force, which on a new QLineEdit is 32767 characters.
        b.setMaxLength(a.maxLength());
        b.setText(a.text());
        b.setReadOnly(a.isReadOnly());
        b.setAlignment(a.alignment());
        b.setEchoMode(a.echoMode());
        b.setProperty("PasswordChar", a.property("PasswordChar"));
        break;
    }
    case ScriptControlKind::PictureBox: static_cast<ScriptPictureBox&>(to).CopyFrom(static_cast<ScriptPictureBox&>(from)); break;
    case ScriptControlKind::ListBox: {
        auto& a = static_cast<QListWidget&>(from);
        auto& b = static_cast<QListWidget&>(to);
        // Sorting is set before the items are added, so that they are sorted in as they come. Only
        // the texts are copied, not the selection.
        b.setSortingEnabled(a.isSortingEnabled());
        for (int i = 0; i < a.count(); ++i)
            b.addItem(a.item(i)->text());
        break;
    }
    case ScriptControlKind::ImageBox: static_cast<ScriptImageBox&>(to).CopyFrom(static_cast<ScriptImageBox&>(from)); break;
    case ScriptControlKind::FileBox:
    case ScriptControlKind::DirBox:
    case ScriptControlKind::DriveBox:
        static_cast<ScriptFolderListBox&>(to).CopyFrom(static_cast<ScriptFolderListBox&>(from));
        break;
    }
    CopyCommon(from, to);
}

// Drops the nulls at the end, so that the array ends in a loaded element or the template.
// Unloading b from [t, a, null, b] leaves [t, a], and the next load gets index 2. A gap with a
// loaded element after it stays, since the elements behind it must keep their indexes.
void TrimUnloaded(std::vector<QWidget*>& elements)
{
    while (elements.size() > 1 && !elements.back())
        elements.pop_back();
}

} // namespace

// Picture box.

ScriptPictureBox::ScriptPictureBox(QWidget* parent) : QWidget(parent)
{
    // Qt fills the widget with the Window role before paintEvent runs, so that role is the back
    // colour; WindowText is the colour of text and of drawing that names no colour.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
    resize(81, 65);
}

void ScriptPictureBox::CopyFrom(const ScriptPictureBox& other)
{
    // The fields are set directly, not through setPicture or setAutoSize, so nothing is resized
    // here; the geometry comes from CopyCommon.
    picture_ = other.picture_;
    drawing_ = other.drawing_;
    currentX = other.currentX;
    currentY = other.currentY;
    scaleMode = other.scaleMode;
    drawWidth = other.drawWidth;
    autoRedraw = other.autoRedraw;
    fillColor = other.fillColor;
    fillStyle = other.fillStyle;
    autoSize_ = other.autoSize_;
}

void ScriptPictureBox::setPicture(const QImage& picture)
{
    picture_ = picture;
    // A null picture has no size to take, so removing the picture leaves the box as large as it
    // was.
    if (autoSize_ && !picture_.isNull())
        resize(picture_.size());
    update();
}

void ScriptPictureBox::setAutoSize(bool on)
{
    autoSize_ = on;
    if (autoSize_ && !picture_.isNull())
        resize(picture_.size());
}

// Makes the drawing at least as large as the box but never smaller than it was, so that what lies
// outside a shrunk box survives: a 200 x 100 drawing in an 80 x 150 box becomes 200 x 150. The
// drawing methods call this first, because a hidden widget gets its resize event only when it is
// shown, and a painter cannot start on the null image of a new box.
void ScriptPictureBox::GrowDrawing()
{
    // The drawing is kept to a bounded surface, whatever size a script gives the box.
    const QSize wanted = size().expandedTo(drawing_.size()).expandedTo(QSize(1, 1)).boundedTo(MostDrawingPixels);
    if (drawing_.size() == wanted)
        return;
    QImage grown(wanted, QImage::Format_ARGB32_Premultiplied);
    grown.fill(Qt::transparent);
    QPainter painter(&grown);
    painter.drawImage(0, 0, drawing_);
    drawing_ = grown;
}

QPen ScriptPictureBox::DrawingPen(const QColor& colour) const
{
    // An invalid colour stands for none given and takes the foreground colour. The width is at
    // least 1, whatever drawWidth holds.
    QPen pen(colour.isValid() ? colour : palette().color(QPalette::WindowText));
    pen.setWidth(std::max(1, drawWidth));
    return pen;
}

void ScriptPictureBox::Cls()
{
    // Dropping the image first lets the surface shrink back to the size of the box, which
    // GrowDrawing alone would not do. The picture layer stays.
    drawing_ = QImage();
    GrowDrawing();
    currentX = 0;
    currentY = 0;
    update();
}

void ScriptPictureBox::PSet(const QPointF& at, const QColor& colour)
{
    GrowDrawing();
    QPainter painter(&drawing_);
    // Positions come in the box's scale units and Pixels converts them for the painter; currentX
    // and currentY keep the units, so they are set from the argument and not from the pixel.
    const QPointF pixel = Pixels(at);
    const int width = std::max(1, drawWidth);
    const QColor used = colour.isValid() ? colour : palette().color(QPalette::WindowText);
    // A point of width 1 fills the whole pixel that holds it: 3.7 falls in pixel 3, and -0.5 in
    // pixel -1, outside the drawing, where a cast to int would have given 0. A wider point is a
    // disc centred on the exact position.
    if (width == 1)
        painter.fillRect(QRectF(std::floor(pixel.x()), std::floor(pixel.y()), 1, 1), used);
    else {
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(Qt::NoPen);
        painter.setBrush(used);
        painter.drawEllipse(pixel, width / 2.0, width / 2.0);
    }
    currentX = at.x();
    currentY = at.y();
    update();
}

// With box 0 this draws a line. Any other value draws the rectangle between the two corners,
// filled with the line's own colour for 2 and with the box's fill style and colour otherwise. The
// corners may come in any order, since the rectangle is normalized, but the current point ends at
// the second one given.
void ScriptPictureBox::Line(const QPointF& from, const QPointF& to, const QColor& colour, int box)
{
    GrowDrawing();
    QPainter painter(&drawing_);
    painter.setPen(DrawingPen(colour));
    const QPointF a = Pixels(from);
    const QPointF b = Pixels(to);
    if (box == 0) {
        painter.drawLine(a, b);
    } else {
        const QColor used = colour.isValid() ? colour : palette().color(QPalette::WindowText);
        painter.setBrush(box == 2 ? QBrush(used) : FillBrush(fillStyle, fillColor));
        painter.drawRect(QRectF(a, b).normalized());
    }
    currentX = to.x();
    currentY = to.y();
    update();
}

// Draws a full ellipse when neither angle is given, otherwise an arc counter-clockwise from start
// to end, in radians; a missing start counts as 0 and a missing end as a full turn. The sign of an
// angle is only a flag for a radius line, so its absolute value is the direction. The current
// point moves to the centre.
void ScriptPictureBox::Circle(const QPointF& centre, double radius, const QColor& colour, std::optional<double> start,
                              std::optional<double> end, double aspect)
{
    GrowDrawing();
    QPainter painter(&drawing_);
    painter.setPen(DrawingPen(colour));
    const double r = ToPixels(radius);
    aspect = std::abs(aspect);
    // The radius is kept on the longer axis and the other one shrinks. With r = 100, aspect 0.5
    // gives 100 by 50 and aspect 2 gives 50 by 100. The division is reached only above 1, so
    // aspect 0 gives a flat ellipse and no division by zero.
    const double rx = aspect <= 1 ? r : r / aspect;
    const double ry = aspect <= 1 ? r * aspect : r;
    const QPointF c = Pixels(centre);
    if (!start && !end) {
        painter.setBrush(FillBrush(fillStyle, fillColor));
        painter.drawEllipse(c, rx, ry);
    } else {
        constexpr double FullTurn = 2 * std::numbers::pi;
        auto degrees = [](double radians) { return radians * 180 / std::numbers::pi; };
        const double from = std::abs(start.value_or(0));
        double span = std::abs(end.value_or(FullTurn)) - from;
        // An end at or before the start runs on through angle 0: from 3π/2 to π/2 the difference
        // is -π, and the added turn makes it π. Equal angles give a full turn.
        if (span <= 0)
            span += FullTurn;
        const QRectF ellipse(c.x() - rx, c.y() - ry, 2 * rx, 2 * ry);
        // A negative angle asks for a line between the centre and that end of the arc. Zero has no
        // sign to test, so an angle of 0 draws no radius.
        const bool fromCentre = start && *start < 0;
        const bool toCentre = end && *end < 0;
        QPainterPath path;
        // Starting at the centre makes arcTo draw the first radius by itself, as it joins the
        // current point to the start of the arc.
        if (fromCentre)
            path.moveTo(c);
        else
            path.arcMoveTo(ellipse, degrees(from));
        path.arcTo(ellipse, degrees(from), degrees(span));
        if (toCentre)
            path.lineTo(c);
        // Only a slice with both radii encloses an area, so only then is a brush set; an open arc
        // is drawn as an outline.
        if (fromCentre && toCentre) {
            path.closeSubpath();
            painter.setBrush(FillBrush(fillStyle, fillColor));
        }
        painter.drawPath(path);
    }
    currentX = centre.x();
    currentY = centre.y();
    update();
}

QFontMetricsF ScriptPictureBox::TextMetrics() const
{
    // The drawing's metrics: every image shares the resolution that Print draws at.
    static const QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
    return QFontMetricsF(font(), &device);
}

// The width of the widest line, in scale units. Carriage returns are removed first, so that lines
// ending in CR LF measure the same as those ending in LF.
double ScriptPictureBox::TextWidth(const QString& text) const
{
    const QFontMetricsF metrics = TextMetrics();
    double widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(QString(line).remove(QLatin1Char('\r'))));
    return FromPixels(widest);
}

double ScriptPictureBox::TextHeight(const QString& text) const
{
    // Line breaks plus one gives the number of lines: "a\nb" counts two, and an empty text still
    // counts one.
    return FromPixels(TextMetrics().height() * double(text.count(QLatin1Char('\n')) + 1));
}

namespace {

// The raster operations of the system's bit-block transfer that PaintPicture takes, as painter
// modes; the copy draws the picture over the drawing, keeping its transparent parts.
std::optional<QPainter::CompositionMode> RasterOperation(quint32 operation)
{
    // A code that is not listed gives no mode, which PaintPicture reports to its caller before it
    // draws.
    switch (operation) {
    case 0xCC0020: return QPainter::CompositionMode_SourceOver;                // copy
    case 0x8800C6: return QPainter::RasterOp_SourceAndDestination;            // and
    case 0xEE0086: return QPainter::RasterOp_SourceOrDestination;             // paint (or)
    case 0x660046: return QPainter::RasterOp_SourceXorDestination;            // invert (xor)
    case 0x440328: return QPainter::RasterOp_SourceAndNotDestination;         // erase
    case 0x330008: return QPainter::RasterOp_NotSource;                       // not copy
    case 0x1100A6: return QPainter::RasterOp_NotSourceAndNotDestination;      // not erase
    case 0xBB0226: return QPainter::RasterOp_NotSourceOrDestination;          // merge paint
    case 0x550009: return QPainter::RasterOp_NotDestination;                  // destination invert
    case 0x000042: return QPainter::RasterOp_ClearDestination;                // black
    case 0xFF0062: return QPainter::RasterOp_SetDestination;                  // white
    default: return std::nullopt;
    }
}

} // namespace

// Returns false only for an operation it does not know; a null picture, an empty source or a
// target outside the drawing draws nothing and still returns true. The scaled piece is first
// painted into an image of its own, then combined with the drawing. The current point does not
// move.
bool ScriptPictureBox::PaintPicture(const QImage& picture, const QRectF& to, const QRectF& from, quint32 operation)
{
    const std::optional<QPainter::CompositionMode> mode = RasterOperation(operation);
    if (!mode)
        return false;
    GrowDrawing();
    const QRectF target(Pixels(to.topLeft()), QSizeF(ToPixels(to.width()), ToPixels(to.height())));
    const QRectF placed = target.normalized();
    const QRectF source = from.normalized();
    // Only the part inside the drawing is drawn, however large the rectangle.
    const QRect area = placed.toAlignedRect().intersected(drawing_.rect());
    if (area.isEmpty() || picture.isNull() || source.isEmpty())
        return true;
    QImage part(area.size(), QImage::Format_ARGB32_Premultiplied);
    part.fill(Qt::transparent);
    {
        // The inner block ends this painter before the finished piece is read below. The first
        // translation makes the corner of the visible area the origin of the piece, so the rest
        // can use the drawing's coordinates.
        QPainter painter(&part);
        painter.translate(-area.topLeft());
        // A negative width or height flips the picture, and a flip on both sides cancels out. A
        // target at x 100 with width -40 covers 60 to 100; scaling by -1 about its centre, 80,
        // swaps those two edges, so the picture stays in place but is mirrored.
        const bool mirrorX = (target.width() < 0) != (from.width() < 0);
        const bool mirrorY = (target.height() < 0) != (from.height() < 0);
        painter.translate(placed.center());
        painter.scale(mirrorX ? -1 : 1, mirrorY ? -1 : 1);
        painter.translate(-placed.center());
        painter.drawImage(placed, picture, source);
    }
    if (*mode == QPainter::CompositionMode_SourceOver) {
        QPainter(&drawing_).drawImage(area.topLeft(), part);
    } else {
        // The other operations combine with what the box shows there.
        QImage shown = Composite().copy(area).convertToFormat(QImage::Format_RGB32);
        QPainter combining(&shown);
        combining.setCompositionMode(*mode);
        combining.drawImage(0, 0, part.convertToFormat(QImage::Format_RGB32));
        // The painter must let go of the image before the image is drawn from.
        combining.end();
        QPainter painter(&drawing_);
        // Source mode replaces the pixels instead of blending them. The result is opaque and
        // already contains the back colour and picture, so in this area later changes to those two
        // no longer show through.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(area.topLeft(), shown);
    }
    update();
    return true;
}

void ScriptPictureBox::Print(const QString& text)
{
    GrowDrawing();
    QPainter painter(&drawing_);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetricsF metrics = TextMetrics();
    const QPointF at = Pixels(QPointF(currentX, currentY));
    // drawText places the baseline, so the ascent is added to make the current point the top left
    // corner of the text.
    painter.drawText(QPointF(at.x(), at.y() + metrics.ascent()), text);
    // The next print starts at the left edge, one line lower.
    currentX = 0;
    currentY += FromPixels(metrics.height());
    update();
}

QImage ScriptPictureBox::Composite() const
{
    // Never smaller than 1 x 1, so that the painter has an image to work on even when the box has
    // no size. The layers go on in the order that paintEvent shows them.
    QImage image(size().expandedTo(QSize(1, 1)).boundedTo(MostDrawingPixels), QImage::Format_ARGB32_Premultiplied);
    image.fill(palette().color(QPalette::Window));
    QPainter painter(&image);
    painter.drawImage(0, 0, picture_);
    painter.drawImage(0, 0, drawing_);
    return image;
}

// Works out one pixel of what the box shows without building the whole composite. A position
// outside the box gives an invalid colour, and a layer that does not reach the position is passed
// over.
QColor ScriptPictureBox::Point(const QPointF& at) const
{
    const QPointF pixel = Pixels(at);
    const QPoint whole(int(std::floor(pixel.x())), int(std::floor(pixel.y())));
    if (!rect().contains(whole))
        return QColor();
    // The back colour, under the picture, under the drawing.
    QColor colour = palette().color(QPalette::Window);
    for (const QImage* layer : {&picture_, &drawing_}) {
        if (!layer->rect().contains(whole))
            continue;
        const QColor top = layer->pixelColor(whole);
        const double a = top.alphaF();
        // Each layer covers the result so far by its alpha: red 1.0 at alpha 0.25 over red 0 gives
        // 1.0 x 0.25 + 0 x 0.75 = 0.25. The result itself is opaque.
        colour = QColor::fromRgbF(float(top.redF() * a + colour.redF() * (1 - a)), float(top.greenF() * a + colour.greenF() * (1 - a)),
                                  float(top.blueF() * a + colour.blueF() * (1 - a)));
    }
    return colour;
}

void ScriptPictureBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, picture_);
    painter.drawImage(0, 0, drawing_);
}

void ScriptPictureBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    GrowDrawing();
}

// Image box.

ScriptImageBox::ScriptImageBox(QWidget* parent) : QWidget(parent)
{
    resize(65, 65);
}

void ScriptImageBox::CopyFrom(const ScriptImageBox& other)
{
    picture_ = other.picture_;
    stretch_ = other.stretch_;
}

void ScriptImageBox::setPicture(const QImage& picture)
{
    picture_ = picture;
    // Without stretch the box takes the size of its picture; with stretch it keeps its own size
    // and paintEvent scales the picture to it.
    if (!stretch_ && !picture_.isNull())
        resize(picture_.size());
    update();
}

void ScriptImageBox::setStretch(bool stretch)
{
    stretch_ = stretch;
    // Turning stretch off drops the size the box had and returns it to that of the picture;
    // turning it on leaves the size alone.
    if (!stretch_ && !picture_.isNull())
        resize(picture_.size());
    update();
}

void ScriptImageBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (stretch_)
        painter.drawImage(rect(), picture_);
    else
        painter.drawImage(0, 0, picture_);
}

// Line.

ScriptLineControl::ScriptLineControl(QWidget* parent) : QWidget(parent)
{
    // A line's widget covers the whole rectangle between its ends, so clicks are let through to
    // what lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    Place();
}

void ScriptLineControl::CopyFrom(const ScriptLineControl& other)
{
    borderColor = other.borderColor;
    borderWidth = other.borderWidth;
    borderStyle = other.borderStyle;
    // The ends come last, because setEnds places the widget with a margin that depends on the
    // border width copied above.
    setEnds(other.end1_, other.end2_);
}

void ScriptLineControl::setEnds(const QPoint& end1, const QPoint& end2)
{
    end1_ = end1;
    end2_ = end2;
    Place();
}

void ScriptLineControl::setBorderWidth(int width)
{
    borderWidth = std::max(1, width);
    Place();
}

void ScriptLineControl::Place()
{
    // Leaves room for half the pen's width on each side, plus one pixel. Width 5 gives 5 / 2 + 1 =
    // 3, so a line from (10, 10) to (30, 10) gets a widget from (7, 7) to (33, 13). Without the
    // margin a level line would be cut to one pixel.
    const int margin = borderWidth / 2 + 1;
    setGeometry(QRect(end1_, end2_).normalized().adjusted(-margin, -margin, margin, margin));
    update();
}

void ScriptLineControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QPen pen(borderColor, std::max(1, borderWidth), PenStyleOf(borderStyle));
    painter.setPen(pen);
    // The ends are kept in the parent's coordinates, so the widget's own position is taken off:
    // (10, 10) in a widget at (7, 7) is drawn at (3, 3).
    painter.drawLine(end1_ - pos(), end2_ - pos());
}

// Shape.

ScriptShapeControl::ScriptShapeControl(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(65, 65);
}

void ScriptShapeControl::CopyFrom(const ScriptShapeControl& other)
{
    shape = other.shape;
    fillStyle = other.fillStyle;
    fillColor = other.fillColor;
    borderColor = other.borderColor;
    borderWidth = other.borderWidth;
    borderStyle = other.borderStyle;
    backStyle = other.backStyle;
    backColor = other.backColor;
}

void ScriptShapeControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The stroke is centred on the outline, so the outline moves in by half the border, and by one
    // more pixel at the right and bottom. At 65 pixels with border 4 the box runs from 2 to 62,
    // and the stroke from 0 to 64, inside the widget.
    const int inset = std::max(1, borderWidth) / 2;
    QRectF box = QRectF(rect()).adjusted(inset, inset, -inset - 1, -inset - 1);
    // Squares and circles keep to the shorter side, centred.
    if (shape == 1 || shape == 3 || shape == 5) {
        const double side = std::min(box.width(), box.height());
        box = QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    }
    QPainterPath outline;
    // Shapes 2 and 3 are ellipses, and 4 and 5 have corners rounded by a sixth of the shorter
    // side, 10 for a side of 60. Any other number draws a plain rectangle.
    if (shape == 2 || shape == 3)
        outline.addEllipse(box);
    else if (shape == 4 || shape == 5)
        outline.addRoundedRect(box, std::min(box.width(), box.height()) / 6, std::min(box.width(), box.height()) / 6);
    else
        outline.addRect(box);
    // Back, fill and border are painted in this order, so that the back colour shows between the
    // lines of a hatched fill. Without it the scene shows there.
    if (backStyle == 1)
        painter.fillPath(outline, backColor);
    painter.fillPath(outline, FillBrush(fillStyle, fillColor));
    painter.strokePath(outline, QPen(borderColor, std::max(1, borderWidth), PenStyleOf(borderStyle)));
}

// File, folder and drive lists.

ScriptFolderListBox::ScriptFolderListBox(ScriptControlKind kind, QWidget* parent) : QListWidget(parent), kind_(kind)
{
    setPalette(PlainControlPalette());
    resize(kind == ScriptControlKind::DriveBox ? QSize(97, 21) : QSize(97, 97));
}

void ScriptFolderListBox::CopyFrom(const ScriptFolderListBox& other)
{
    // The new element gets a folder list object of its own. When the source has none yet, Refill
    // makes one through folders().
    if (other.folders_)
        folders_ = std::make_unique<ConfinedFolderList>(*other.folders_);
    Refill();
}

// Makes the folder list on first use, so the allowed roots are read then and not when the control
// is built.
ConfinedFolderList& ScriptFolderListBox::folders()
{
    if (!folders_)
        folders_ = std::make_unique<ConfinedFolderList>(GameFolderRoots());
    return *folders_;
}

void ScriptFolderListBox::Refill()
{
    clear();
    switch (kind_) {
    case ScriptControlKind::FileBox: addItems(folders().Files()); break;
    case ScriptControlKind::DirBox: addItems(folders().Folders()); break;
    default: {
        const QStringList drives = folders().Drives();
        addItems(drives);
        // indexOf gives -1 when the current drive is not listed, and then no row is selected.
        const int current = int(drives.indexOf(folders().Drive()));
        if (current >= 0)
            setCurrentRow(current);
        break;
    }
    }
}

// The project folder comes first; the remembered disc folder follows only in multi-CD mode and
// when one is known.
QStringList GameFolderRoots()
{
    QStringList roots{storage::ProjectPaths().ProjectPath};
    if (storage::IsMultiCdMode()) {
        const QString disc = storage::RememberedDiscFolder();
        if (!disc.isEmpty())
            roots << disc;
    }
    return roots;
}

// Returns the array itself, not a copy, so callers change Game through it. The drive list is
// returned after the switch, which gives every path a result.
std::vector<QWidget*>& ScriptControlArray(Game& game, ScriptControlKind kind)
{
    switch (kind) {
    case ScriptControlKind::CheckBox: return game.CheckBox;
    case ScriptControlKind::Line: return game.LineObject;
    case ScriptControlKind::Shape: return game.Shape;
    case ScriptControlKind::TextBox: return game.TextBox;
    case ScriptControlKind::PictureBox: return game.PicBox;
    case ScriptControlKind::ListBox: return game.ListBox;
    case ScriptControlKind::ImageBox: return game.ImgBox;
    case ScriptControlKind::FileBox: return game.FileBox;
    case ScriptControlKind::DirBox: return game.DirBox;
    case ScriptControlKind::DriveBox: break;
    }
    return game.DriveBox;
}

void BuildScriptControlTemplates(Game& game)
{
    for (const ScriptControlKindInfo& info : ScriptControlKinds()) {
        QWidget* control = MakeElement(info.kind, game.PictureBox);
        control->setObjectName(QString::fromLatin1(info.arrayName));
        control->hide();
        // The assignment leaves the template as the only element. Loaded elements later take their
        // parent and object name from it.
        ScriptControlArray(game, info.kind) = {control};
    }
}

// Returns the new element's index, or -1 when the storage rule refuses another at this position.
// Loading appends, so gaps left by unloading are not filled. The element is raised over its
// siblings but stays hidden until something shows it.
int LoadScriptControl(Game& game, ScriptControlKind kind)
{
    std::vector<QWidget*>& elements = ScriptControlArray(game, kind);
    if (!storage::ControlArrayCanLoadAt(elements.size()))
        return -1;
    QWidget* source = elements.at(0);
    QWidget* element = MakeElement(kind, source->parentWidget());
    element->setObjectName(source->objectName());
    CopyElement(kind, *source, *element);
    element->hide();
    element->raise();
    elements.push_back(element);
    return int(elements.size()) - 1;
}

// Refuses the template at index 0, an index past the end and a gap already unloaded, so a second
// unload of the same index returns false and does nothing.
bool UnloadScriptControl(Game& game, ScriptControlKind kind, int index)
{
    std::vector<QWidget*>& elements = ScriptControlArray(game, kind);
    if (index < 1 || size_t(index) >= elements.size() || !elements[size_t(index)])
        return false;
    QWidget* element = elements[size_t(index)];
    elements[size_t(index)] = nullptr;
    TrimUnloaded(elements);
    element->hide();
    // Deletion waits for the event loop, so a control is not destroyed while one of its own events
    // is still being handled. It is hidden above because it lives on until then.
    element->deleteLater();
    return true;
}

// Unloads all but the templates, which must exist, as both the loop's start and at(0) count on
// element 0. Going down copes with the array shrinking underway: with [t, a, null, b], index 3
// trims it to [t, a], index 2 is then refused, and index 1 unloads a.
void UnloadScriptControls(Game& game)
{
    for (const ScriptControlKindInfo& info : ScriptControlKinds()) {
        std::vector<QWidget*>& elements = ScriptControlArray(game, info.kind);
        for (size_t i = elements.size() - 1; i >= 1; --i)
            UnloadScriptControl(game, info.kind, int(i));
        if (auto* list = dynamic_cast<ScriptFolderListBox*>(elements.at(0)))
            list->Forget();
    }
}

} // namespace player
