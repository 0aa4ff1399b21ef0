// WMF and EMF frame backgrounds (the Inkscape fixtures) in the offscreen game window, checked by
// pixel, and a damaged metafile, or one asking for more drawing than a picture may take, giving the
// damaged-picture box.
#include "FrameFixtures.h"
#include "GameTestFixture.h"
#include "MetafileFixtures.h"

#include "player/windows/SceneBuilder.h"

#include <QImage>

namespace {

namespace fixtures = metafile_fixtures;

class MetafileScenesTest : public GameTestBase {
protected:
    player::SceneBuilder builder;
};

TEST_F(MetafileScenesTest, WmfAndEmfBackgroundsShowTheirDrawing)
{
    QDir().mkpath(project->file("Frames"));
    for (const char* name : {"scene.wmf", "scene.emf"})
        ASSERT_TRUE(fixtures::CopyTo(QLatin1String(name), project->file("Frames/" + QLatin1String(name))));
    WriteNewFrame(*project, "Hall", 1, "scene.wmf");
    WriteNewFrame(*project, "Cellar", 1, "SCENE.EMF");
    player::Game& window = startGame();
    for (const char* frame : {"Hall", "Cellar"}) {
        window.OpenFrame(QLatin1String(frame));
        const QImage scene = window.PictureBox->grab().toImage();
        ASSERT_EQ(scene.size(), QSize(320, 200));
        for (const auto& probe : fixtures::Probes) {
            if (probe.at.y() >= 200)
                continue; // below the scene
            EXPECT_TRUE(fixtures::Near(scene.pixelColor(probe.at), probe.colour))
                << frame << ": " << probe.what << " shows " << scene.pixelColor(probe.at).name().toStdString();
        }
    }
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(MetafileScenesTest, ADamagedMetafileGivesTheDamagedPictureBox)
{
    QFile source(fixtures::Path("scene.wmf"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    project->writeFile("Frames/cut.wmf", source.readAll().left(300));
    WriteNewFrame(*project, "Hall", 1, "cut.wmf");
    player::Game& window = startGame();
    window.OpenFrame("Hall");
    ASSERT_EQ(boxes.shown().size(), 1);
    const QString text = boxes.shown()[0].text;
    EXPECT_TRUE(text.contains("Unable to load the frame called 'Hall'.")) << text.toStdString();
    EXPECT_TRUE(text.contains("cut.wmf\": the metafile is damaged")) << text.toStdString();
}

TEST_F(MetafileScenesTest, AZigzagOfMillionsOfPointsGivesTheDamagedPictureBoxAndTheGameGoesOn)
{
    // Eight polygons of a million points each whose edges cross every row of the picture: the
    // box, and the game goes on to the next frame.
    project->writeFile("Frames/zigzag.emf", metafile_fixtures::ZigzagEmf(8, 1'000'000));
    ASSERT_TRUE(fixtures::CopyTo("scene.emf", project->file("Frames/scene.emf")));
    WriteNewFrame(*project, "Hall", 1, "zigzag.emf");
    WriteNewFrame(*project, "Cellar", 1, "scene.emf");
    player::Game& window = startGame();
    window.OpenFrame("Hall");
    ASSERT_EQ(boxes.shown().size(), 1);
    const QString text = boxes.shown()[0].text;
    EXPECT_TRUE(text.contains("Unable to load the frame called 'Hall'.")) << text.toStdString();
    EXPECT_TRUE(text.contains("zigzag.emf\": the metafile is damaged: it asks for more drawing than a picture may take"))
        << text.toStdString();
    window.OpenFrame("Cellar");
    EXPECT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(fixtures::Near(window.PictureBox->grab().toImage().pixelColor(fixtures::Probes[2].at), fixtures::Probes[2].colour));
}

} // namespace
