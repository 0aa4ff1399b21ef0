/*
 * Paints a small picture of a frame from its settings file and its own text and appearance packs.
 * DrawFrameThumbnail lays down the backdrop, then the background, then the text outlines, then the
 * hotspots, each over the one before. Positions are scaled from the project's frame size to the
 * card in twips and become pixels only when something is drawn. The scaling divides by the
 * project's width and height, so DrawFrameThumbnail checks them before any of the drawing helpers
 * run.
 */
#include "frame_editor/windows/ThumbnailDrawing.h"

#include "imaging/AreaAverage.h"
#include "platform/Error.h"
#include "platform/FileLookup.h"
#include "platform/SequentialFile.h"
#include "storage/FramePacks.h"
#include "storage/FrameSettingsFile.h"
#include "storage/HotspotAppearance.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"
#include "storage/RecordItems.h"
#include "storage/StoredColour.h"
#include "storage/TextBoxFile.h"
#include "storage/windows/FrameDrawing.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <cmath>

namespace frame_editor {
namespace {

constexpr double T = 15.0; // twips a pixel
// In pixels. MakeBackdrop draws its card with the same numbers written out, so a change here needs
// the same change there.
constexpr int CardLeft = 10, CardTop = 10, CardWidth = 90, CardHeight = 60;

// A twip position to the pixel that holds it. Positions far off the card (a damaged record's
// numbers) stop at a bound that every int holds.
int Pixel(double twips)
{
    // Floor, not truncation, keeps positions left of zero apart: -1 twip is pixel -1, while 149
    // twips is pixel 9. The clamp comes before the cast because converting a double that int
    // cannot hold is undefined.
    return int(std::clamp(std::floor(twips / T), -1e6, 1e6));
}

// A hotspot's picture is scaled only while it stays within this many cards: a hotspot of the
// frame's size is one card, and a rectangle far larger than the frame is a damaged record.
constexpr int LargestPictureInCards = 4;

double WholeTwips(double twips)
{
    // Halves go to the even neighbour in the default rounding mode: 2.5 becomes 2 and 3.5 becomes
    // 4.
    return std::nearbyint(twips);
}

// The picture resized with the halftone (area-average) resampler.
QImage Halftone(const QImage& picture, int width, int height)
{
    const QImage source = picture.convertToFormat(QImage::Format_RGB888);
    QImage scaled(width, height, QImage::Format_RGB888);
    // Covers a picture that did not load and a target that could not be allocated. The null result
    // draws nothing when it is passed to drawImage.
    if (source.isNull() || scaled.isNull())
        return QImage();
    // The line lengths are passed because QImage pads its rows to four bytes: a row of 90 pixels
    // holds 270 bytes but takes 272.
    imaging::AreaAverageResize(source.constBits(), source.width(), source.height(), std::size_t(source.bytesPerLine()),
                               scaled.bits(), width, height, std::size_t(scaled.bytesPerLine()));
    return scaled;
}

void DrawBackground(QPainter& painter, const QString& frame, qint16 projectWidth, qint16 projectHeight)
{
    platform::SequentialReader reader = platform::SequentialReader::fromFile(storage::FrameSettingsPath(frame));
    storage::RecordItems items(reader, storage::RecordSource::WorkingFile);
    // The items are read in sequence, so the style must be taken before the background text, whose
    // meaning depends on it.
    const qint16 style = items.integer();
    const QString background = items.text();
    if (style == 0) {
        painter.fillRect(QRect(CardLeft, CardTop, CardWidth, CardHeight), storage::FrameBackgroundColour(background));
        return;
    }
    if (style != 1 || projectWidth <= 0 || projectHeight <= 0)
        return;
    const QString path = platform::ResolvePath(storage::ProjectPaths().FramesPath + background);
    // An empty name would leave just the folder path, so it is ruled out along with a missing
    // file.
    if (background.isEmpty() || !platform::FileExists(path))
        return;
    // A JPEG decodes at 1/2, 1/4 or 1/8 of its size for much less work: the largest reduction
    // that still leaves the frame-size area larger than the card.
    int reduction = 1;
    QImage picture;
    {
        QImageReader reader(path);
        reader.setDecideFormatFromContent(true);
        // For a JPEG the size comes from the header, so choosing the reduction costs no decoding.
        const QSize full = reader.size();
        if (reader.format() == "jpeg" && full.isValid()) {
            for (int denominator : {8, 4, 2}) {
                // A project of 800 x 600 takes 8, as 100 x 75 still covers the 90 x 60 card. One
                // of 640 x 480 fails at 8 with a width of 80 and takes 4, giving 160 x 120.
                if (projectWidth / denominator >= CardWidth && projectHeight / denominator >= CardHeight) {
                    reduction = denominator;
                    break;
                }
            }
            if (reduction > 1)
                reader.setScaledSize(QSize((full.width() + reduction - 1) / reduction,
                                           (full.height() + reduction - 1) / reduction));
            // Pictures of another format skip this read and stay null, which sends them to the
            // general loader below.
            picture = reader.read();
        }
    }
    if (picture.isNull()) {
        // This loader is given no reduction, so the area below has to be built at the full frame
        // size again.
        reduction = 1;
        QString error;
        picture = storage::LoadPictureByContent(path, error);
    }
    if (picture.isNull())
        return; // the empty card
    // The frame-size area from the picture's top-left corner, over black, scaled to the card.
    QImage area((projectWidth + reduction - 1) / reduction, (projectHeight + reduction - 1) / reduction,
                QImage::Format_RGB32);
    area.fill(Qt::black);
    {
        QPainter onArea(&area);
        // Drawn unscaled, so the area's edges cut the picture to the frame. With 800 x 600 and a
        // reduction of 8, a 1600 x 1200 picture was decoded at 200 x 150 and its top-left 100 x 75
        // is kept; a smaller picture leaves black beside it.
        onArea.drawImage(QPoint(0, 0), picture);
    }
    painter.fillRect(QRect(CardLeft, CardTop, CardWidth, CardHeight), Qt::black);
    painter.drawImage(QPoint(CardLeft, CardTop), Halftone(area, CardWidth, CardHeight));
}

// Calls visit with a reader at each record of the frame's own pack; a damaged pack ends the
// visits where it is damaged.
template <typename Visit>
void EachRecord(const QString& frame, int kind, Visit visit)
{
    const QString path = storage::FramePackPath(frame, kind);
    if (!platform::FileExists(path))
        return;
    // The handler also takes what visit throws, so a record that cannot be interpreted ends the
    // visits in the same way as a damaged pack.
    try {
        platform::SequentialReader reader = platform::SequentialReader::fromFile(path);
        storage::FramePack::scan(reader, [&](const storage::FramePack::Record&, platform::SequentialReader& record) {
            storage::RecordItems items(record, storage::RecordSource::Pack);
            visit(items);
        });
    } catch (const std::exception&) {
        // What was drawn before the damage stays.
    }
}

void DrawTexts(QPainter& painter, const QString& frame, double projectWidth, double projectHeight)
{
    EachRecord(frame, storage::TextPack, [&](storage::RecordItems& items) {
        storage::TextBoxFile text;
        storage::ReadTextBox(items, text);
        QFont font(text.effectiveFontName());
        // A stored size of zero or less is no valid point size, so 8.25 points stands in for it.
        font.setPointSizeF(text.FontSize > 0 ? text.FontSize : 8.25);
        font.setBold(text.FontBold);
        font.setItalic(text.FontItalic);
        font.setStrikeOut(text.FontStrikethru);
        font.setUnderline(text.FontUnderline);
        // Measured after the font is complete, since size, bold and italic change the extents.
        const QFontMetrics metrics(font);
        // With a project 800 pixels wide, X = 6000 twips is pixel 400: 150 + 400 * 90 * 15 / 800 =
        // 825 twips, which is pixel 55, the middle of the card.
        const double left = WholeTwips(CardLeft * T + (text.X / T) * CardWidth * T / projectWidth);
        const double top = WholeTwips(CardTop * T + (text.Y / T) * CardHeight * T / projectHeight);
        // The outline's extent comes from the caption as measured in this font: one line's height
        // and the advance of the whole caption.
        const double height = metrics.height() * T;
        const double width = metrics.horizontalAdvance(text.Caption) * T;
        double bottom = WholeTwips(top + height * CardHeight / projectHeight);
        double right = WholeTwips(left + width * CardWidth / projectWidth);
        const double clampedLeft = std::max(left, CardLeft * T);
        const double clampedTop = std::max(top, CardTop * T);
        right = std::min(right, (CardLeft + CardWidth) * T);
        bottom = std::min(bottom, (CardTop + CardHeight) * T);
        QPen pen(storage::StoredColour(text.ForeColor), 1, Qt::DotLine);
        pen.setCosmetic(true);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const int x1 = Pixel(clampedLeft), y1 = Pixel(clampedTop);
        // The bottom is taken one pixel higher. For a very flat text this passes the top: from 150
        // to 160 twips gives y1 = 10 and y2 = 9, which is why the corners are put in order below.
        const int x2 = Pixel(right), y2 = Pixel(bottom - T);
        // QRect counts both corner points as inside, and drawRect with a one-pixel pen reaches one
        // pixel past the rectangle's size. Taking one off the width and height puts the far edges
        // on the second corner.
        painter.drawRect(QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2)))
                             .adjusted(0, 0, -1, -1));
    });
}

void DrawHotspots(QPainter& painter, const QString& frame, double projectWidth, double projectHeight)
{
    EachRecord(frame, storage::AppearancePack, [&](storage::RecordItems& items) {
        // The first seven items of the appearance record are all a thumbnail needs.
        storage::HotspotAppearance appearance;
        // The reads follow the order of the items in the record and must not be rearranged; the
        // items after the seventh are left unread.
        appearance.Left = items.number();
        appearance.Top = items.number();
        appearance.Width = items.number();
        appearance.Height = items.number();
        appearance.IsAnimatedGif = items.integer();
        appearance.HasPicture = items.boolean();
        appearance.PictureFile = items.text();
        double top = WholeTwips(CardTop * T + (appearance.Top / T) * CardHeight * T / projectHeight);
        double left = WholeTwips(CardLeft * T + (appearance.Left / T) * CardWidth * T / projectWidth);
        double bottom = WholeTwips(top + (appearance.Height / T) * CardHeight * T / projectHeight);
        double right = WholeTwips(left + (appearance.Width / T) * CardWidth * T / projectWidth);
        const QString picturePath = platform::ResolvePath(storage::ProjectPaths().AreasPath + appearance.PictureFile);
        // An animated GIF, a missing file or a rectangle without extent gets no picture, but the
        // outline below is still drawn.
        if (!appearance.PictureFile.isEmpty() && platform::FileExists(picturePath) && right - left > 0
            && bottom - top > 0 && appearance.IsAnimatedGif == 0 && appearance.HasPicture) {
            QString error;
            const QImage picture = storage::LoadPictureByContent(picturePath, error);
            // A hotspot smaller than a card pixel still gets one pixel, as an image of zero width
            // or height cannot be made.
            const int width = std::max(1, Pixel(right) - Pixel(left));
            const int height = std::max(1, Pixel(bottom) - Pixel(top));
            // At most 360 x 240 pixels; a larger hotspot shows its outline alone.
            if (!picture.isNull() && width <= LargestPictureInCards * CardWidth
                && height <= LargestPictureInCards * CardHeight) {
                // Halftone converts to a format without an alpha channel, so pictures with
                // transparency go through Qt's own scaling to keep it.
                const QImage scaled = picture.hasAlphaChannel()
                                        ? picture.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                        : Halftone(picture, width, height);
                painter.drawImage(QPoint(Pixel(left), Pixel(top)), scaled);
            }
        }
        // Clamped after the picture is drawn: the picture needs the true corners for its scale and
        // position, while the outline stops at the card's edges, 150 to 1500 twips across.
        left = std::clamp(left, CardLeft * T, (CardLeft + CardWidth) * T);
        right = std::clamp(right, CardLeft * T, (CardLeft + CardWidth) * T);
        top = std::clamp(top, CardTop * T, (CardTop + CardHeight) * T);
        bottom = std::clamp(bottom, CardTop * T, (CardTop + CardHeight) * T);
        QPen pen(QColor(96, 96, 96), 1, Qt::SolidLine);
        pen.setCosmetic(true);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(QPoint(Pixel(left), Pixel(top)), QPoint(Pixel(right), Pixel(bottom))).adjusted(0, 0, -1, -1));
    });
}

QImage MakeBackdrop()
{
    QImage backdrop(110, 80, QImage::Format_RGB32);
    backdrop.fill(Qt::white);
    QPainter painter(&backdrop);
    // The shadow right of and below the card, fading outwards.
    for (int step = 0; step < 10; ++step) {
        // Integer steps from 144 beside the card to 250 at the outside; step 3 gives 144 + 318 / 9
        // = 179.
        const int level = 144 + (250 - 144) * step / 9;
        painter.setPen(QColor(level, level, level));
        // Both lines get a pixel shorter with each step, which cuts the lower right corner
        // diagonally. Where they cross, the later and lighter step wins.
        painter.drawLine(100 + step, 18, 100 + step, 79 - step);
        painter.drawLine(18, 70 + step, 109 - step, 70 + step);
    }
    painter.setPen(QColor(236, 236, 236));
    painter.drawLine(9, 9, 99, 9);
    painter.drawLine(9, 9, 9, 69);
    painter.fillRect(QRect(10, 10, 90, 60), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    // The cross is two pixels wide and antialiased, so without the clip its ends would spill over
    // the edge and the shadow.
    painter.setClipRect(QRect(10, 10, 90, 60));
    painter.setPen(QPen(QColor(204, 204, 204), 2));
    painter.drawLine(QPointF(10, 10), QPointF(100, 70));
    painter.drawLine(QPointF(100, 10), QPointF(10, 70));
    return backdrop;
}

} // namespace

const QImage& ThumbnailBackdrop()
{
    // Built at the first call and shared from then on, so the returned reference stays valid
    // between calls.
    static const QImage backdrop = MakeBackdrop();
    return backdrop;
}

QString ThumbnailPath(const QString& frame)
{
    return storage::ProjectPaths().ThumbnailsPath + frame + QStringLiteral(".bmp");
}

QImage DrawFrameThumbnail(const QString& frame)
{
    // Four pixels wider and higher than the backdrop; that strip at the right and bottom keeps the
    // palette's base colour.
    QImage thumbnail(ThumbnailWidth, ThumbnailHeight, QImage::Format_RGB888);
    thumbnail.fill(QGuiApplication::palette().color(QPalette::Base));
    QPainter painter(&thumbnail);
    painter.drawImage(QPoint(0, 0), ThumbnailBackdrop());
    const storage::ProjectSettingsState& project = storage::ProjectSettings();
    // A project without a frame size draws the empty card rather than dividing by zero.
    if (project.ProjectWidth <= 0 || project.ProjectHeight <= 0)
        return thumbnail;
    // Caught here so that texts and hotspots are still drawn when the settings file or the picture
    // cannot be read.
    try {
        DrawBackground(painter, frame, project.ProjectWidth, project.ProjectHeight);
    } catch (const std::exception&) {
        // The empty card.
    }
    // Texts come first, so a hotspot's picture covers the text outlines beneath it.
    DrawTexts(painter, frame, project.ProjectWidth, project.ProjectHeight);
    DrawHotspots(painter, frame, project.ProjectWidth, project.ProjectHeight);
    painter.end();
    return thumbnail;
}

} // namespace frame_editor
