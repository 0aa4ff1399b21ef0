#include "player/windows/SceneBuilder.h"

#include "platform/FileError.h"
#include "platform/MessageBox.h"
#include "platform/RegularFile.h"
#include "platform/TextColour.h"
#include "player/windows/Game.h"
#include "storage/EngineStatus.h"
#include "storage/windows/GameErrorBoxes.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"
#include "storage/ProjectVariables.h"
#include "storage/SafeNames.h"
#include "storage/ScreenUnits.h"
#include "storage/StoredColour.h"
#include "storage/windows/FrameDrawing.h"
#include "storage/windows/GameCursor.h"
#include "storage/windows/HotspotMedia.h"
#include "storage/windows/MediaFileWarning.h"

#include <QFile>
#include <QCursor>
#include <QLabel>
#include <QMovie>
#include <QPixmap>
#include <cmath>

namespace player {

namespace {

constexpr char WhatsThisHelpID[] = "WhatsThisHelpID";

bool Stopping()
{
    return storage::EngineStatus().GameStopping;
}

// The largest font size a text box can have, in points.
constexpr double MaxFontSize = 1638;

// The hotspot's own pointer, or the game's default one. Empty when it was set, else why not.
QString SetHotspotCursor(QWidget* control, const storage::HotspotAppearance& look)
{
    if (look.usesDefaultCursor()) {
        storage::SetGameCursor(control);
        return QString();
    }
    if (!storage::IsPlainName(look.Cursor))
        return QStringLiteral("The cursor name \"%1\" is not a file name.").arg(look.Cursor);
    const QString path = storage::ResolveMediaFileAndWarn(storage::ProjectPaths().IconsPath + look.Cursor);
    QFile file;
    QString reason;
    if (!platform::OpenRegularFileForReading(file, path, &reason))
        return QStringLiteral("Cannot open the cursor \"%1\": %2").arg(path, reason);
    QString error;
    const std::optional<QCursor> pointer = storage::CursorFromBytes(file.readAll(), &error);
    if (!pointer)
        return QStringLiteral("Cannot load the cursor \"%1\": %2").arg(path, error);
    control->setCursor(*pointer);
    return QString();
}

template <typename Control>
void UnloadFrom1(std::vector<Control*>& controls)
{
    while (controls.size() > 1) {
        delete controls.back();
        controls.pop_back();
    }
}

} // namespace

void SceneBuilder::ShowFrameLoadBox(const QString& frame, const QString& description)
{
    storage::ShowGameErrorBox(QStringLiteral(" Unable to load the frame called '") + frame
                                  + QStringLiteral("'. Verify that the 'Initial Frame' exists and that the 'Go to "
                                                   "another frame' option in the Hotspot Properties is linked to an "
                                                   "existing frame. ")
                                  + description,
                              true);
}

bool SceneBuilder::PaintBackground(Game& game)
{
    const storage::CurrentFrameState& frame = storage::CurrentFrame();
    QWidget* scene = game.PictureBox;
    if (frame.FrameStyle == 0) {
        game.BackImage->clear();
        const QColor colour = storage::FrameBackgroundColour(frame.FrameBackground);
        if (scene->palette().color(QPalette::Window) != colour)
            scene->setPalette(QPalette(colour));
        return true;
    }
    if (frame.FrameStyle != 1)
        return true;
    game.BackImage->clear();
    const QString path = storage::ResolveMediaFileAndWarn(storage::ProjectPaths().FramesPath + frame.FrameBackground);
    QString error;
    QImage picture = storage::LoadPictureByContent(path, error);
    if (picture.isNull()) {
        ShowFrameLoadBox(frame_, error);
        return false;
    }
    // BackImage covers the scene with a scene-sized picture (transitions and the water effect
    // draw it so): a tiled picture is painted over it, another drawn once at the top-left corner
    // on black. A picture of the scene's size is taken as it is.
    const QPixmap shown = storage::SceneBackground(std::move(picture), scene->size(), frame.FrameTiled,
                                                   scene->palette().color(QPalette::Window));
    if (!frame.FrameTiled)
        scene->setPalette(QPalette(Qt::black));
    game.BackImage->setGeometry(QRect(QPoint(0, 0), scene->size()));
    game.BackImage->setPixmap(shown);
    return true;
}

void SceneBuilder::ResetFrameTexts(Game& game)
{
    game.SpareTexts.giveBackFrom1(game.Text);
}

void SceneBuilder::ResetFrameAreas(Game& game)
{
    game.SpareAreas.giveBackFrom1(game.Area);
    GameServices().media->StopLoopingVideos();
    UnloadFrom1(game.LoopingVideoContainer);
    UnloadFrom1(game.AniGif);
    UnloadFrom1(game.AniGifBox);
}

void SceneBuilder::LoadTexts(Game& game)
{
    MergedTextIndex = 1;
    storage::FrameTexts texts;
    try {
        texts = storage::ReadFrameTexts(frame_);
    } catch (const platform::FileError& error) {
        storage::ShowGameErrorBox(QStringLiteral(" Error loading TextBoxes. ") + error.message(), true);
        return;
    }
    int count = 0;
    for (const storage::SceneText& record : texts.texts) {
        if (Stopping())
            return;
        ++count;
        const int j = int(game.Text.size());
        if (texts.mergedTextIndex > 1 && record.number == texts.mergedTextIndex && MergedTextIndex == 1)
            MergedTextIndex = j;
        const storage::TextBoxFile& box = record.text;
        QLabel* label = game.SpareTexts.take(game.PictureBox);
        label->setObjectName(QStringLiteral("Text"));
        label->hide();
        label->setTextFormat(Qt::PlainText);
        label->setText(box.shownCaption());
        label->move(storage::TwipsToPixels(box.X), storage::TwipsToPixels(box.Y));
        QFont font(box.effectiveFontName());
        font.setBold(box.FontBold);
        font.setItalic(box.FontItalic);
        if (box.FontSize > 0)
            font.setPointSizeF(std::min(box.FontSize, MaxFontSize));
        font.setStrikeOut(box.FontStrikethru);
        font.setUnderline(box.FontUnderline);
        label->setFont(font);
        platform::SetTextColour(label, storage::StoredColour(box.ForeColor));
        label->adjustSize();
        game.Text.push_back(label);
        label->show();
        if (game.isVisible())
            label->raise();
        if (!record.error.isEmpty() && storage::IsRunningFromEditor()) {
            const platform::MessageAnswer answer = platform::ShowMessage(
                QStringLiteral("Unable to load the TextBox #%1. It is recommended that you re-save the TextBox (to do "
                               "so, double-click on it in the editor, and then click OK). The error description is: ")
                        .arg(j)
                    + record.error
                    + QStringLiteral("\r\n\r\nNote: This error message will NOT appear in the compiled version of the "
                                     "project (although the error will probably still occur).\r\n\r\nDo you want to "
                                     "load the remaining TextBoxes?"),
                platform::MessageIcon::Critical, QStringLiteral("Error Loading TextBox"),
                platform::MessageButtons::YesNo);
            if (answer == platform::AnswerNo)
                return;
        }
    }
}

void SceneBuilder::LoadAreas(Game& game)
{
    MergedHotspotIndex = 1;
    try {
        hotspots_ = storage::ReadFrameHotspots(frame_);
    } catch (const platform::FileError& error) {
        hotspots_ = {};
        storage::ShowGameErrorBox(QStringLiteral(" Unable to load hotspot #1. ") + error.message(), true);
        return;
    }
    MergedHotspotIndex = hotspots_.mergedHotspotIndex;
    for (const storage::SceneHotspot& hotspot : hotspots_.hotspots) {
        if (Stopping())
            return;
        const int count = hotspot.number;
        const storage::HotspotAppearance& look = hotspot.appearance;
        QLabel* area = game.SpareAreas.take(game.PictureBox);
        area->setObjectName(QStringLiteral("Area"));
        area->hide();
        area->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        area->setProperty(WhatsThisHelpID, 0);
        game.Area.push_back(area);
        const int left = storage::TwipsToPixels(look.Left) + 2;
        const int top = storage::TwipsToPixels(look.Top) + 2;
        if (!hotspot.error.isEmpty()) {
            storage::ShowGameErrorBox(QStringLiteral(" Unable to load hotspot #%1. ").arg(count) + hotspot.error, true);
            continue;
        }
        if (look.IsAnimatedGif != 0 && look.HasPicture) {
            area->setGeometry(0, 0, 1, 1);
            const int g = AniGifNewWithIndex(game, count,
                                             storage::ResolveMediaFileAndWarn(storage::ProjectPaths().AreasPath
                                                                              + look.PictureFile),
                                             left, top, look.hasGifSpeed ? look.GifSpeed : 0);
            area->setProperty(WhatsThisHelpID, g);
            if (g > 0) {
                const QString error = SetHotspotCursor(game.AniGifBox[size_t(g)], look);
                if (!error.isEmpty())
                    storage::ShowGameErrorBox(QStringLiteral(" Unable to load hotspot #%1. ").arg(count) + error, true);
            }
            continue;
        }
        area->setGeometry(left, top, std::max(1, storage::TwipsToPixels(look.Width) - 4), std::max(1, storage::TwipsToPixels(look.Height) - 4));
        area->setScaledContents(look.StretchPicture == 1);
        if (look.HasPicture) {
            const QString path = storage::ResolveMediaFileAndWarn(storage::ProjectPaths().AreasPath + look.PictureFile);
            QString error;
            const QImage picture = storage::LoadPictureByContent(path, error);
            if (picture.isNull()) {
                storage::ShowGameErrorBox(QStringLiteral(" Unable to load hotspot #%1. ").arg(count) + error, true);
                continue;
            }
            area->setPixmap(QPixmap::fromImage(picture));
        }
        if (Stopping())
            return;
        const QString cursorError = SetHotspotCursor(area, look);
        if (!cursorError.isEmpty()) {
            storage::ShowGameErrorBox(QStringLiteral(" Unable to load hotspot #%1. ").arg(count) + cursorError, true);
            continue;
        }
        if (look.IsLoopingVideo)
            BuildLoopingVideo(game, count, look);
        area->raise();
    }
    game.fmeVideoContainer->raise();
}

int SceneBuilder::AniGifNewWithIndex(Game& game, int newIndex, const QString& fileName, int x, int y, int speed)
{
    if (fileName.isEmpty() || newIndex <= 0)
        return 0;
    if (game.AniGifBox.size() <= size_t(newIndex)) {
        game.AniGifBox.resize(size_t(newIndex) + 1, nullptr);
        game.AniGif.resize(size_t(newIndex) + 1, nullptr);
    }
    auto* box = new QWidget(game.PictureBox);
    box->setObjectName(QStringLiteral("AniGifBox"));
    box->setAutoFillBackground(true);
    box->setPalette(QPalette(Qt::black));
    box->resize(storage::TwipsToWholePixels(255), storage::TwipsToWholePixels(255));
    box->hide();
    auto* gif = new QLabel(box);
    gif->setObjectName(QStringLiteral("AniGif"));
    gif->hide();
    game.AniGifBox[size_t(newIndex)] = box;
    game.AniGif[size_t(newIndex)] = gif;
    box->move(x, y);
    box->raise();
    AniGifUpdate(game, newIndex, fileName, speed);
    return newIndex;
}

void SceneBuilder::AniGifUpdate(Game& game, int index, const QString& fileName, int speed)
{
    if (Stopping() || index <= 0 || size_t(index) >= game.AniGifBox.size() || !game.AniGifBox[size_t(index)])
        return;
    QWidget* box = game.AniGifBox[size_t(index)];
    QLabel* gif = game.AniGif[size_t(index)];
    if (fileName.isEmpty()) {
        delete box; // takes the GIF control with it
        game.AniGifBox[size_t(index)] = nullptr;
        game.AniGif[size_t(index)] = nullptr;
        return;
    }
    if (!platform::IsRegularFile(fileName))
        return;
    if (!storage::StartAnimatedGif(gif, fileName, speed)) {
        storage::ShowGameErrorBox(QStringLiteral(" Unable to load '") + fileName + QStringLiteral("'."), true);
        return;
    }
    box->resize(gif->size());
}

bool SceneBuilder::HotspotShown(int number) const
{
    for (const auto& removed : storage::ProjectVariables().Disappear)
        if (removed->Name() == frame_ && removed->Value() == number)
            return false;
    if (number < 1 || number > hotspots_.hotspots.size())
        return true;
    const storage::HotspotAppearance& look = hotspots_.hotspots[number - 1].appearance;
    if (look.HasVisibilityCondition == 0)
        return true;
    const auto passes = [](const QStringList& names, qint16 required) {
        for (const QString& name : names) {
            const qint16 value = storage::GetVariableValue(name);
            if (value != required && value != -32000)
                return false;
        }
        return true;
    };
    return passes(look.VariablesThatMustBe0, 0) && passes(look.VariablesThatMustBe1, 1);
}

void SceneBuilder::ShowOrNotShowAreas(Game& game)
{
    for (const storage::SceneHotspot& hotspot : hotspots_.hotspots) {
        if (Stopping())
            return;
        const int i = hotspot.number;
        if (i < 1 || size_t(i) >= game.Area.size())
            continue;
        const bool shown = HotspotShown(i);
        QLabel* area = game.Area[size_t(i)];
        area->setVisible(shown);
        const int g = area->property(WhatsThisHelpID).toInt();
        if (g == -1) {
            ShowOrHideLoopingVideo(game, i, shown);
            continue;
        }
        if (g > 0 && size_t(g) < game.AniGifBox.size() && game.AniGifBox[size_t(g)]) {
            QWidget* box = game.AniGifBox[size_t(g)];
            QMovie* movie = game.AniGif[size_t(g)] ? game.AniGif[size_t(g)]->movie() : nullptr;
            const bool wasShown = !box->isHidden();
            box->setVisible(shown);
            // A hidden GIF does not run (a box that was never shown stops too, unseen).
            if (movie && !shown)
                movie->stop();
            else if (movie && !wasShown && shown) {
                movie->stop();
                movie->start();
            }
        }
    }
}

} // namespace player
