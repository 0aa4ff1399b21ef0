// Project folders whose own subfolder is a link leading outside the project, as an unpacked
// archive may hold them. Opening such a project is refused with a box naming the folder; and when
// the link appears only after the project was opened, a frame opened, edited and left in the real
// frame editor, the orphan clean-up and the thumbnails still change nothing outside the project.
#include "FrameEditorFixture.h"

#include "frame_editor/FrameCompanions.h"
#include "frame_editor/windows/FrameLoader.h"
#include "frame_editor/windows/frmThumbnails.h"
#include "platform/FolderConfinement.h"
#include "storage/ProjectOpening.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"
#include "storage/windows/FramePackingBoxes.h"

#include <QDir>
#include <QDirIterator>
#include <QMap>

using namespace frame_editor;

namespace {

class LinkedProjectFolder : public FrameEditorTest, public ::testing::WithParamInterface<const char*> {
protected:
    void TearDown() override
    {
        platform::ConfineWritesTo(QString());
        FrameEditorTest::TearDown();
    }
    // Every file below the outside folder with its bytes.
    QMap<QString, QByteArray> Snapshot() const
    {
        QMap<QString, QByteArray> files;
        QDirIterator it(outside.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            files.insert(path, FileBytes(path));
        }
        return files;
    }
    // The subfolder's files move to the outside folder, beside the decoys, and the subfolder
    // becomes a link to it.
    void LinkOutside(const QString& name)
    {
        const QString folder = project->file(name);
        for (const QString& file : QDir(folder).entryList(QDir::Files | QDir::Hidden))
            ASSERT_TRUE(QFile::rename(folder + '/' + file, outside.file(file)));
        ASSERT_TRUE(QDir(folder).removeRecursively());
        ASSERT_TRUE(QFile::link(QDir::cleanPath(outside.path()), folder));
    }

    TempFolder outside;
};

} // namespace

TEST_P(LinkedProjectFolder, OpeningIsRefusedAndALinkAppearingLaterChangesNothingOutside)
{
    const QString name = GetParam();
    colourFrame("Hall", {{HotspotRect(10, 10, 50, 50), GoToAction("Yard"), {}}});
    colourFrame("Yard");
    // Decoys: an effect file with no frame of its name, a stray thumbnail, a file of every kind the
    // editor writes, moves or removes.
    outside.write("Decoy.rwe", "decoy effect");
    outside.write("Gone.bmp", "decoy thumbnail");
    outside.write("1a.dat", "decoy working file");
    outside.write("Text01.lbl", "decoy text");

    // The link appears after the project was opened: the editor works on, and nothing outside is
    // written, moved or removed.
    ASSERT_EQ(storage::OpenProjectShowingPackingProblems(project->path()), storage::ProjectOpened);
    storage::ProjectSettings().ProjectWidth = 640;
    storage::ProjectSettings().ProjectHeight = 480;
    LinkOutside(name);
    const QMap<QString, QByteArray> decoys = Snapshot();
    OpenFrameInEditor("Hall");
    if (window().PanelOpen()) {
        answerText("Hello");
        dialogs.fonts.append(Font());
        press(window().picBack, {200, 200}, Qt::RightButton);
    }
    window().GoBackToMenuScreen(0);
    RemoveOrphanEffectFiles();
    RefreshThumbnails();
    EXPECT_EQ(Snapshot(), decoys);

    // Opening the project now is refused with a box that names the folder.
    boxes.clear();
    EXPECT_EQ(storage::OpenProjectShowingPackingProblems(project->path()), storage::ProjectRefused);
    ASSERT_FALSE(boxes.shown().isEmpty());
    EXPECT_TRUE(boxes.shown()[0].text.contains('"' + name + '"')) << qPrintable(boxes.shown()[0].text);
    EXPECT_EQ(Snapshot(), decoys);
}

INSTANTIATE_TEST_SUITE_P(Folders, LinkedProjectFolder,
                         ::testing::Values("Temp", "Frames", "FramesData", "Thumbnails", "Icons", "Areas", "Config"));
