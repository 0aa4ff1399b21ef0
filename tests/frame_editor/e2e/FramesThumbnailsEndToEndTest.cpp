// Thumbnails in the real editor on a private X server with a temporary home: the three-frame game,
// loaded for the first time, shows the Frames window in the "Thumbnails" style with each frame as
// a card of its colour; opening Hall from its card and leaving it makes Hall's thumbnail again and
// no other; started again, the editor draws nothing anew and shows the same cards.
#include "EditorSession.h"
#include "FrameEditorScreen.h"
#include "ThreeFrameGame.h"
#include "XSession.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using run_e2e::EditorSession;
using frame_editor_e2e::ColourBox;
namespace game3 = three_frame_game;

constexpr int WindowTimeoutMs = EditorSession::WindowTimeoutMs;
const QString ProjectName = QStringLiteral("Manor");
const QStringList Frames{"Hall", "Cellar", "Attic"};
const QColor Colours[] = {game3::HallColour, game3::CellarColour, game3::AtticColour};

class FramesThumbnailsEndToEnd : public frame_editor_e2e::EditorEndToEndTest {
protected:
    QString thumbnail(const QString& frame) const { return project + "/Thumbnails/" + frame + ".bmp"; }
    // Each thumbnail's (and the "Version" file's) bytes and time of writing.
    QMap<QString, QPair<QByteArray, QDateTime>> thumbnails() const
    {
        QMap<QString, QPair<QByteArray, QDateTime>> files;
        for (const QString& name : Frames + QStringList{"Version"}) {
            const QString path = name == "Version" ? project + "/Thumbnails/Version" : thumbnail(name);
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                files.insert(name, {file.readAll(), QFileInfo(path).lastModified()});
        }
        return files;
    }
    bool waitForThumbnails() const
    {
        return run_e2e::WaitUntil(
            [this] {
                return std::all_of(Frames.begin(), Frames.end(),
                                   [this](const QString& frame) { return QFileInfo::exists(thumbnail(frame)); });
            },
            WindowTimeoutMs);
    }
    // The cards of the three colours within the Frames window, each as its thumbnail file draws
    // it: a frame's colour spilling over the backdrop, or a card cut, changes the size of its box.
    void expectCards(QPoint, const QString& screenshot)
    {
        // The cards are drawn as their thumbnails come: each shows at its file's size, then the
        // window is still.
        const QRect shownIn(frame_editor_e2e::FramesWindow(*editor).topLeft(), QSize(700, 720));
        run_e2e::WaitFor(x, "the three cards drawn", [&] {
            const QImage now = x.screenshot();
            for (int i = 0; i < Frames.size(); ++i) {
                const QImage file = QImage(thumbnail(Frames[i])).convertToFormat(QImage::Format_RGB32);
                if (ColourBox(now, shownIn, Colours[i], 2).size() != ColourBox(file, file.rect(), Colours[i], 2).size())
                    return false;
            }
            return true;
        });
        QImage screen;
        EXPECT_TRUE(run_e2e::WaitForSteadyScreen(x, "the Frames window's cards", {}, &screen));
        run_e2e::SaveScreenshot(screen, screenshot);
        const QRect window(frame_editor_e2e::FramesWindow(*editor).topLeft(), QSize(700, 720));
        for (int i = 0; i < Frames.size(); ++i) {
            const QImage file = QImage(thumbnail(Frames[i])).convertToFormat(QImage::Format_RGB32);
            const QSize card = ColourBox(file, file.rect(), Colours[i], 2).size();
            EXPECT_GE(card.width(), 89) << Frames[i].toStdString(); // a hotspot's outline may cover an edge
            EXPECT_EQ(ColourBox(screen, window, Colours[i], 2).size(), card)
                << Frames[i].toStdString() << " " << Shot(screenshot + "-cards");
        }
    }

    QString project;
};

} // namespace

TEST_F(FramesThumbnailsEndToEnd, CardsShowEachFrameAndLeavingAFrameRenewsOnlyItsThumbnail)
{
    const std::optional<QPoint> menu = StartOnProject(
        ProjectName, [](ProjectFixture& fixture) {
            game3::Write(fixture);
            fixture.sign();
        },
        &project);
    ASSERT_TRUE(menu.has_value());
    ASSERT_TRUE(waitForThumbnails()) << Shot("thumbnails-not-made");
    expectCards(*menu, "thumbnails-frames-window");
    const QMap<QString, QPair<QByteArray, QDateTime>> made = thumbnails();
    ASSERT_EQ(made.size(), 4);
    ASSERT_EQ(QImage(thumbnail("Hall")).size(), QSize(114, 84));

    // Hall's card clicked, its frame opened with Return, and left unchanged with Backspace.
    const QImage screen = x.screenshot();
    const QRect hallCard = ColourBox(screen, QRect(frame_editor_e2e::FramesWindow(*editor).topLeft(), QSize(700, 720)), game3::HallColour, 2);
    ASSERT_FALSE(hallCard.isEmpty());
    const QRect surface = frame_editor_e2e::OpenFrameAt(x, *editor, hallCard.center(), game3::HallColour);
    ASSERT_FALSE(surface.isEmpty()) << Shot("thumbnails-hall-not-opened");
    ASSERT_TRUE(frame_editor_e2e::LeaveFrame(x, *editor, surface, game3::HallColour)) << Shot("thumbnails-hall-stays");

    // Hall's thumbnail is written anew (the same picture); the others are left as they were.
    run_e2e::WaitUntil([&] { return thumbnails().value("Hall").second != made.value("Hall").second; },
                       WindowTimeoutMs);
    const QMap<QString, QPair<QByteArray, QDateTime>> left = thumbnails();
    EXPECT_NE(left.value("Hall").second, made.value("Hall").second);
    EXPECT_EQ(left.value("Hall").first, made.value("Hall").first);
    for (const char* name : {"Cellar", "Attic"})
        EXPECT_EQ(left.value(name), made.value(name)) << name;
    expectCards(*menu, "thumbnails-after-hall");
    editor->stop();

    // Started again: the same cards, and nothing drawn or written ("Version" included).
    const std::optional<QPoint> again = editor->start(false);
    ASSERT_TRUE(again.has_value());
    ASSERT_TRUE(editor->loadFirstProject(*again));
    expectCards(*again, "thumbnails-restarted");
    EXPECT_EQ(thumbnails(), left);
}
