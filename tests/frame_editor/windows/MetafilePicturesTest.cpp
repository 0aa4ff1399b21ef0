// WMF and EMF frame backgrounds (the Inkscape fixtures) in the frame editor and in the frame's
// thumbnail, checked by pixel.
#include "FrameEditorFixture.h"
#include "MetafileFixtures.h"

#include "frame_editor/windows/FrameLoader.h"
#include "frame_editor/windows/ThumbnailDrawing.h"
#include "storage/ProjectSettings.h"

using namespace frame_editor;
namespace fixtures = metafile_fixtures;

TEST_F(FrameEditorTest, WmfAndEmfBackgroundsShowTheirDrawingInTheEditorAndTheThumbnail)
{
    for (const char* name : {"scene.wmf", "scene.emf"}) {
        SCOPED_TRACE(name);
        // The two pictures differ only in their extension, so the dot is turned into an underscore
        // to keep both in the frame name: "scene_wmf" and "scene_emf" are two frames in one
        // project.
        const QString frame = QString::fromLatin1(name).replace('.', '_');
        ASSERT_TRUE(fixtures::CopyTo(QLatin1String(name), project->file("Frames/" + QLatin1String(name))));
        pictureFrame(frame, QLatin1String(name));
        // Boxes from the set-up or the previous pass are dropped here, so the check for an empty
        // list below speaks for this opening alone.
        boxes.clear();

        OpenFrameInEditor(frame);
        const QImage pixels = surfacePixels();
        for (const auto& probe : fixtures::Probes)
            EXPECT_TRUE(fixtures::Near(pixels.pixelColor(probe.at), probe.colour))
                << probe.what << " shows " << pixels.pixelColor(probe.at).name().toStdString();
        EXPECT_EQ(pixels.pixelColor(500, 400), QColor(Qt::black)); // beyond the picture
        EXPECT_TRUE(boxes.shown().isEmpty());

        // The thumbnail's card (90 x 60 pixels at 10, 10) shows the frame-size area.
        const QImage card = DrawFrameThumbnail(frame);
        const int width = storage::ProjectSettings().ProjectWidth, height = storage::ProjectSettings().ProjectHeight;
        for (const auto& probe : fixtures::BroadProbes) {
            // A frame position is scaled to the card and moved by its corner, rounding down. In a
            // 640 x 480 project a probe at (320, 240) is looked up at 10 + 320 * 90 / 640 = 55 and
            // 10 + 240 * 60 / 480 = 40.
            const QPoint at(10 + probe.at.x() * 90 / width, 10 + probe.at.y() * 60 / height);
            EXPECT_TRUE(fixtures::Near(card.pixelColor(at), probe.colour, 40))
                << "thumbnail: " << probe.what << " shows " << card.pixelColor(at).name().toStdString();
        }
        // In a 640 x 480 project this is frame position (568, 400), beyond the picture like the
        // point checked in the editor.
        EXPECT_EQ(card.pixelColor(90, 60), QColor(Qt::black));
    }
}
