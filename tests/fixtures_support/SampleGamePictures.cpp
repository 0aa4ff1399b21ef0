/*
 * Paints the sample game's frame backgrounds, hotspot pictures, icon and title-screen pictures
 * with QPainter, and computes the chime as the bytes of a WAV file. A picture starts as a filled
 * canvas and is painted from back to front, so the order of the drawing calls decides what stays
 * visible. Stone and book variations come from a generator seeded inside the call, so no state
 * passes from one picture to the next. Fill colours and some positions are tied to the probes and
 * pixel checks in SampleGameWalkthrough.h and have to change together with them.
 */
#include "SampleGamePictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QtEndian>
#include <array>
#include <cmath>

namespace sample_game {
namespace {

constexpr int Width = 640;
constexpr int Height = 480;

// Filling at once matters: a new QImage holds uninitialised pixels, which would differ from run to
// run. RGB32 has no transparency, so the fill shows wherever nothing is painted.
QImage Canvas(int width, int height, const QColor& fill)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

// A painter with smooth edges; flat areas stay exactly their colour.
struct Painter : QPainter {
    explicit Painter(QImage* image) : QPainter(image) { setRenderHint(QPainter::Antialiasing); }
};

// Colour variations from a fixed sequence, so stones and books look hand-placed yet every run
// draws the same picture.
class Sequence {
public:
    explicit Sequence(quint32 seed) : state_(seed) {}
    int next(int range)
    {
        // Unsigned arithmetic wraps at 32 bits, which is the generator's modulus. The result uses
        // the upper half because the low bits of such a generator repeat quickly. It lies in 0 to
        // range - 1, and range must be above zero. With seed 7 the first state is 3429651764, its
        // upper half is 52332, and next(17) gives 6.
        state_ = state_ * 1103515245u + 12345u;
        return int((state_ >> 16) % quint32(range));
    }

private:
    quint32 state_;
};

// Lays rows of stones from the top left, consuming one number per stone, so a changed size or seed
// reshades the wall. Stones may reach beyond the area and the clip cuts them off. The save and
// restore pair keeps that clip and the pen away from the caller's later drawing.
void StoneWall(QPainter& p, const QRect& area, const QColor& base, int rowHeight, int stoneWidth, quint32 seed)
{
    Sequence sequence(seed);
    p.save();
    p.setClipRect(area);
    p.setPen(Qt::NoPen);
    for (int row = 0, y = area.top(); y < area.bottom(); ++row, y += rowHeight) {
        // Odd rows start half a stone further left, so the joints do not line up: stones 48 wide
        // are shifted by 24.
        const int offset = (row % 2) * stoneWidth / 2;
        for (int x = area.left() - offset; x < area.right(); x += stoneWidth) {
            // One shade from -8 to 8 is added to all three channels, which changes the brightness
            // but hardly the hue. The base channels must therefore lie between 8 and 247 to stay
            // valid colours.
            const int shade = sequence.next(17) - 8;
            p.setBrush(QColor(base.red() + shade, base.green() + shade, base.blue() + shade));
            // The inset of one pixel on each side leaves joints two pixels wide, through which
            // whatever was painted before shows.
            p.drawRect(x + 1, y + 1, stoneWidth - 2, rowHeight - 2);
        }
    }
    p.restore();
}

void ArchedOpening(QPainter& p, const QRect& r, const QColor& colour)
{
    QPainterPath path;
    // The arch is a half circle as wide as the opening, so r must be at least radius high. The
    // courtyard door, 90 wide with its top at 210, has radius 45 and straight sides from 255
    // downwards.
    const int radius = r.width() / 2;
    path.moveTo(r.left(), r.bottom() + 1);
    path.lineTo(r.left(), r.top() + radius);
    // Qt counts angles counterclockwise from three o'clock, so starting at 180 and sweeping -180
    // runs from the left side over the top to the right.
    path.arcTo(QRectF(r.left(), r.top(), r.width(), 2 * radius), 180, -180);
    // QRect's right() and bottom() name the last pixel inside, hence the + 1 to reach the real
    // edge.
    path.lineTo(r.right() + 1, r.bottom() + 1);
    path.closeSubpath();
    p.fillPath(path, colour);
}

void KeyShape(QPainter& p, const QPointF& ring, double scale, const QColor& iron)
{
    // Drawn in the key's own units with the ring's centre at the origin; the pen width scales too.
    // The shape reaches from -7.5 (ring radius 6 plus half the pen) to 30 across and 8.5 down. At
    // scale 0.75 from x = 8 that is 2.4 to 30.5, which fits the 32-pixel icon.
    p.save();
    p.translate(ring);
    p.scale(scale, scale);
    p.setPen(QPen(iron, 3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(0, 0), 6, 6);
    p.setPen(Qt::NoPen);
    p.setBrush(iron);
    p.drawRect(QRectF(6, -1.5, 24, 3));
    p.drawRect(QRectF(22, 1.5, 3, 5));
    p.drawRect(QRectF(27, 1.5, 3, 7));
    p.restore();
}

QImage CourtyardBase()
{
    QImage image = Canvas(Width, Height, QColor(132, 188, 228));
    Painter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(244, 248, 252));
    for (const QPoint& cloud : {QPoint(90, 60), QPoint(130, 52), QPoint(400, 80), QPoint(436, 72)})
        p.drawEllipse(cloud, 34, 16);
    // Wall with battlements and the door to the hall.
    StoneWall(p, QRect(0, 120, Width, 262), QColor(124, 118, 110), 22, 48, 7);
    // Row height and stone width equal the size of the area, so a merlon is one single stone. The
    // seed varies with x, since a fixed one would give them all the same shade.
    for (int x = 0; x < Width; x += 64)
        StoneWall(p, QRect(x, 96, 36, 24), QColor(124, 118, 110), 24, 36, 11 + x);
    ArchedOpening(p, QRect(275, 210, 90, 170), QColor(104, 64, 34));
    p.setBrush(QColor(70, 42, 22));
    for (int x = 290; x < 360; x += 18)
        p.drawRect(x, 236, 3, 144);
    p.setBrush(QColor(200, 170, 60));
    p.drawEllipse(QPoint(350, 300), 4, 4);
    // Grass and the flagstones in front of the door.
    p.setBrush(QColor(90, 150, 70));
    p.drawRect(0, 382, Width, Height - 382);
    // The walkthrough checks this colour at (144, 404) once the key is gone, so the joints drawn
    // below must stay off that pixel.
    p.setBrush(QColor(150, 146, 136));
    p.drawRect(100, 386, 170, 72);
    p.setBrush(QColor(128, 124, 116));
    p.drawRect(196, 386, 2, 72);
    p.drawRect(100, 430, 170, 2);
    return image;
}

} // namespace

QImage CourtyardPicture()
{
    return CourtyardBase();
}

QImage HallPicture()
{
    QImage image = Canvas(Width, Height, QColor(128, 62, 44));
    Painter p(&image);
    p.setPen(Qt::NoPen);
    // Wainscot, floor, banners.
    p.setBrush(QColor(96, 48, 32));
    p.drawRect(0, 330, Width, 70);
    p.setBrush(QColor(78, 50, 36));
    p.drawRect(0, 400, Width, 80);
    // Two banners, at x = 200 and 400. The middle point of the lower edge lies 20 pixels above the
    // corners, which cuts the swallowtail.
    for (int x = 200; x <= 400; x += 200) {
        p.setBrush(QColor(40, 70, 120));
        p.drawPolygon(QPolygon({QPoint(x, 60), QPoint(x + 40, 60), QPoint(x + 40, 200), QPoint(x + 20, 180),
                                QPoint(x, 200)}));
        p.setBrush(QColor(220, 190, 90));
        p.drawEllipse(QPoint(x + 20, 110), 9, 9);
    }
    // The library door on the left, the way back to the courtyard at the front.
    ArchedOpening(p, QRect(60, 180, 90, 220), QColor(48, 30, 22));
    p.setBrush(QColor(58, 38, 28));
    p.drawRect(270, 430, 100, 50);
    // The stairs to the tower on the right.
    for (int step = 0; step < 10; ++step) {
        p.setBrush(step % 2 ? QColor(112, 106, 100) : QColor(134, 128, 120));
        p.drawRect(470 + step * 6, 400 - (step + 1) * 26, 130 - step * 6, 26);
    }
    // The lamp's bracket.
    p.setBrush(QColor(40, 30, 26));
    p.drawRect(318, 84, 4, 18);
    return image;
}

QImage LibraryPicture()
{
    QImage image = Canvas(Width, Height, QColor(36, 46, 96));
    Painter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(52, 40, 58));
    p.drawRect(0, 392, Width, 88);
    // Shelves full of books.
    Sequence sequence(23);
    const std::array<QColor, 5> spines = {QColor(150, 40, 40), QColor(40, 110, 60), QColor(180, 150, 60),
                                          QColor(60, 80, 150), QColor(110, 60, 120)};
    p.setBrush(QColor(90, 58, 34));
    p.drawRect(200, 70, 360, 220);
    for (int shelf = 0; shelf < 4; ++shelf) {
        const int bottom = 118 + shelf * 54;
        for (int x = 208; x < 548;) {
            // Width, height and colour are drawn in separate statements because the sequence
            // depends on the order of the calls, which C++ leaves open among the arguments of one
            // call. Heights run from 30 to 43 and fit the 48 pixels between two boards.
            const int width = 8 + sequence.next(8);
            const int height = 30 + sequence.next(14);
            p.setBrush(spines[std::size_t(sequence.next(int(spines.size())))]);
            // The last book is cut at x = 552 so that it does not stick out of the shelf.
            p.drawRect(x, bottom - height, std::min(width, 552 - x), height);
            x += width + 1;
        }
        p.setBrush(QColor(70, 44, 26));
        p.drawRect(200, bottom, 360, 6);
    }
    // The door back to the hall.
    ArchedOpening(p, QRect(40, 150, 120, 250), QColor(22, 26, 54));
    return image;
}

QImage TowerPicture()
{
    QImage image = Canvas(Width, Height, QColor(84, 56, 128));
    Painter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 246, 220));
    p.drawEllipse(QPoint(150, 80), 30, 30);
    // A second circle in the sky's colour turns the moon into a crescent; it must equal the canvas
    // fill or the disc would show.
    p.setBrush(QColor(84, 56, 128));
    p.drawEllipse(QPoint(164, 72), 26, 26);
    p.setBrush(QColor(240, 240, 255));
    for (const QPoint& star : {QPoint(260, 40), QPoint(330, 90), QPoint(420, 36), QPoint(500, 110),
                               QPoint(560, 60), QPoint(40, 140), QPoint(230, 150)})
        p.drawEllipse(star, 2, 2);
    // Distant hills, the parapet with its crenels and the stairway down.
    p.setBrush(QColor(52, 40, 86));
    p.drawEllipse(QPoint(200, 380), 260, 90);
    p.drawEllipse(QPoint(520, 390), 220, 80);
    StoneWall(p, QRect(0, 330, Width, 150), QColor(104, 98, 112), 24, 52, 31);
    for (int x = 0; x < Width; x += 80)
        StoneWall(p, QRect(x, 300, 44, 30), QColor(104, 98, 112), 30, 44, 41 + x);
    p.setBrush(QColor(30, 24, 40));
    p.drawRect(40, 200, 120, 150);
    // Going up, the steps shrink by 8 pixels on both sides and darken by 8 per channel, which
    // gives the impression of depth.
    for (int step = 0; step < 5; ++step) {
        p.setBrush(QColor(70 - step * 8, 64 - step * 8, 80 - step * 8));
        p.drawRect(50 + step * 8, 300 - step * 22, 100 - step * 16, 22);
    }
    return image;
}

QImage EndingPicture()
{
    QImage image = Canvas(Width, Height, QColor(232, 192, 88));
    Painter p(&image);
    // The pen is centred on the outline, so this border covers 36 to 604 across and leaves the
    // probe pixel at x = 620 plain.
    p.setPen(QPen(QColor(150, 100, 40), 8));
    p.setBrush(Qt::NoBrush);
    p.drawRect(40, 40, Width - 80, Height - 80);
    p.setPen(QPen(QColor(150, 100, 40), 2));
    p.drawRect(56, 56, Width - 112, Height - 112);
    KeyShape(p, QPointF(230, 250), 6.0, QColor(96, 64, 30));
    return image;
}

QImage KeyPicture()
{
    // The fill repeats the flagstones' colour, so the picture's rectangle does not stand out on
    // them.
    QImage image = Canvas(48, 28, QColor(150, 146, 136));
    Painter p(&image);
    KeyShape(p, QPointF(10, 12), 1.1, QColor(60, 60, 66));
    return image;
}

QImage LampPicture(bool lit)
{
    QImage image = Canvas(48, 64, QColor(128, 62, 44));
    Painter p(&image);
    p.setPen(Qt::NoPen);
    // The glow comes before the glass, which then covers its middle and leaves only a rim of
    // light.
    if (lit) {
        p.setBrush(QColor(176, 96, 56));
        p.drawEllipse(QPoint(24, 28), 23, 27);
    }
    p.setBrush(QColor(60, 60, 64));
    p.drawRect(10, 4, 28, 4);
    p.setBrush(QColor(196, 210, 214));
    p.drawRoundedRect(12, 8, 24, 40, 6, 6);
    if (lit) {
        p.setBrush(QColor(255, 214, 90));
        p.drawEllipse(QPoint(24, 26), 8, 14);
    } else {
        p.setBrush(QColor(90, 90, 96));
        p.drawRect(23, 32, 2, 10);
    }
    p.setBrush(QColor(180, 140, 60));
    p.drawRect(8, 46, 32, 8);
    p.drawRect(20, 54, 8, 8);
    return image;
}

QImage ChestPicture(bool open)
{
    QImage image = Canvas(120, 80, QColor(52, 40, 58));
    Painter p(&image);
    p.setPen(Qt::NoPen);
    if (open) {
        p.setBrush(QColor(96, 58, 28));
        p.drawRect(6, 0, 108, 8);
        // The walkthrough looks for this colour at (460, 318) after the key is dropped on the
        // chest.
        p.setBrush(QColor(60, 36, 20));
        p.drawRect(10, 8, 100, 28);
    } else {
        p.setBrush(QColor(120, 72, 36));
        p.drawRoundedRect(6, 6, 108, 34, 10, 10);
    }
    p.setBrush(QColor(120, 72, 36));
    p.drawRect(6, 36, 108, 42);
    p.setBrush(QColor(70, 70, 78));
    p.drawRect(6, 36, 108, 4);
    p.drawRect(20, 36, 6, 42);
    p.drawRect(94, 36, 6, 42);
    // The brush still holds the iron colour of the bands, so these straps continue the two on the
    // body up over the closed lid.
    if (!open) {
        p.drawRect(20, 6, 6, 30);
        p.drawRect(94, 6, 6, 30);
        p.setBrush(QColor(210, 180, 70));
        p.drawRect(52, 30, 16, 18);
        p.setBrush(QColor(30, 30, 30));
        p.drawRect(58, 36, 4, 8);
    }
    return image;
}

QImage TelescopePicture()
{
    QImage image = Canvas(64, 96, QColor(84, 56, 128));
    Painter p(&image);
    p.setPen(QPen(QColor(60, 44, 30), 4));
    p.drawLine(32, 56, 12, 94);
    p.drawLine(32, 56, 52, 94);
    p.drawLine(32, 56, 32, 94);
    p.save();
    p.translate(32, 48);
    // With y pointing down, a negative angle turns counterclockwise and lifts the right end of the
    // tube.
    p.rotate(-35);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(196, 156, 64));
    p.drawRect(-26, -7, 52, 14);
    p.setBrush(QColor(150, 112, 40));
    p.drawRect(22, -9, 8, 18);
    p.drawRect(-30, -5, 6, 10);
    p.restore();
    return image;
}

QImage KeyIcon()
{
    // Unlike Canvas, this needs an alpha channel, and the transparent fill clears the
    // uninitialised pixels.
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    Painter p(&image);
    KeyShape(p, QPointF(8, 14), 0.75, QColor(50, 50, 58));
    return image;
}

namespace {

// Capital letters of 5 x 7 dots for the scheme's buttons, drawn without any font.
const char* GlyphRows(QChar letter)
{
    // A glyph is seven rows of five characters joined without separators. The caller reads exactly
    // 35 characters, so a shorter string would be read past its end. Other characters, lower case
    // included, give nullptr.
    switch (letter.unicode()) {
    case 'A': return " ### #   ##   #######   ##   ##   #";
    case 'D': return "#### #   ##   ##   ##   ##   ##### ";
    case 'E': return "######    #    #### #    #    #####";
    case 'G': return " ### #   ##    # ####   ##   # ####";
    case 'I': return " ###   #    #    #    #    #   ### ";
    case 'L': return "#    #    #    #    #    #    #####";
    case 'M': return "#   ### ### # ##   ##   ##   ##   #";
    case 'N': return "#   ###  ## # ##  ###   ##   ##   #";
    case 'O': return " ### #   ##   ##   ##   ##   # ### ";
    case 'R': return "#### #   ##   ##### # #  #  # #   #";
    case 'S': return " #####    #     ###     #    ##### ";
    case 'T': return "#####  #    #    #    #    #    #  ";
    case 'W': return "#   ##   ##   ## # ## # ## # # # # ";
    case 'X': return "#   # # #   #    #    #   # # #   #";
    default: return nullptr;
    }
}

} // namespace

QImage SchemeButtonPicture(const QString& caption)
{
    QImage image = Canvas(250, 30, QColor(24, 20, 30));
    Painter p(&image);
    p.setPen(QPen(QColor(200, 160, 70), 2));
    p.setBrush(Qt::NoBrush);
    // The pen of width 2 is centred on this rectangle and fills the outer two pixels of the
    // button, where the title-screen probe looks.
    p.drawRect(QRectF(1, 1, 248, 28));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 220, 160));
    constexpr int dot = 2;
    constexpr int advance = 6 * dot;
    // A letter takes five dot columns and one blank, and the last blank is not counted. Five
    // letters give 5 * 12 - 2 = 58 pixels and start at (250 - 58) / 2 = 96.
    const int textWidth = int(caption.size()) * advance - dot;
    int left = (250 - textWidth) / 2;
    const int top = (30 - 7 * dot) / 2;
    for (const QChar letter : caption) {
        if (const char* rows = GlyphRows(letter)) {
            for (int i = 0; i < 35; ++i) {
                if (rows[i] == '#')
                    p.drawRect(left + (i % 5) * dot, top + (i / 5) * dot, dot, dot);
            }
        }
        // Advances for letters without a glyph too, so a space leaves an empty cell.
        left += advance;
    }
    return image;
}

QImage SchemeBackgroundTile()
{
    QImage image = Canvas(32, 32, QColor(30, 26, 38));
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(38, 33, 48));
    p.drawRect(1, 1, 14, 14);
    p.drawRect(17, 1, 14, 14);
    p.drawRect(9, 17, 14, 14);
    // This block and the next are two halves of one, cut by the tile's edge: 7 pixels show on
    // either side and join when the tile repeats.
    p.drawRect(-7, 17, 14, 14);
    p.drawRect(25, 17, 14, 14);
    return image;
}

QByteArray ChimeWave()
{
    constexpr quint32 rate = 11025;
    // Multiplied before dividing: 11025 * 2 / 5 = 4410 samples, one byte each, or 0.4 seconds.
    constexpr quint32 samples = rate * 2 / 5;
    QByteArray wave;
    auto append32 = [&wave](quint32 value) {
        const quint32 little = qToLittleEndian(value);
        wave.append(reinterpret_cast<const char*>(&little), 4);
    };
    auto append16 = [&wave](quint16 value) {
        const quint16 little = qToLittleEndian(value);
        wave.append(reinterpret_cast<const char*>(&little), 2);
    };
    wave.append("RIFF");
    // The RIFF size leaves out its own 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for the
    // data header make 36, plus the samples.
    append32(36 + samples);
    wave.append("WAVEfmt ");
    append32(16);
    append16(1);    // PCM
    append16(1);    // mono
    append32(rate);
    append32(rate); // bytes per second
    append16(1);    // block align
    append16(8);    // bits per sample
    wave.append("data");
    append32(samples);
    constexpr double pi = 3.14159265358979323846;
    for (quint32 i = 0; i < samples; ++i) {
        const double t = double(i) / rate;
        // Rising over the first 5 ms avoids a click at the start; the decay leaves about 6 percent
        // at the end.
        const double attack = std::min(1.0, t / 0.005);
        const double envelope = attack * std::exp(-7.0 * t);
        const double tone = 0.7 * std::sin(2 * pi * 880 * t) + 0.3 * std::sin(2 * pi * 1320 * t);
        // Samples of 8 bits are unsigned with silence at 128. The two tones' weights add up to 1,
        // so values stay within 18 to 238 and cannot wrap.
        wave.append(char(quint8(128 + std::lround(110 * envelope * tone))));
    }
    return wave;
}

} // namespace sample_game
