// Making frames from a colour or a picture: names asked or derived, refusals, the ten-item
// settings file, the folder, the leftovers of an earlier frame and the Frames window's row.
#include "FrameFixtures.h"
#include "TempFolder.h"
#include "frame_editor/PictureImport.h"
#include "frame_editor/windows/NewFrames.h"
#include "platform/MessageBox.h"
#include "platform/SequentialFile.h"
#include "platform/SkinnedMessageBox.h"
#include "storage/FrameFolders.h"
#include "storage/FrameSettingsFile.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"
#include "windows/ScriptedDialogs.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>
#include <optional>

using namespace frame_editor;

namespace {

// Each test gets its own project of 640 x 480 in a temporary folder. The hooks stand in for the
// Frames window: they answer from selectedFolder and rows and write what they are asked to do into
// calls, so a test can check both the actions and their order. Input dialogs are scripted and
// message boxes recorded.
class NewFrames : public ::testing::Test {
protected:
    void SetUp() override
    {
        project.emplace(folder.path());
        project->writeGeneral();
        project->makeCurrent();
        storage::ProjectSettings().ProjectWidth = 640;
        storage::ProjectSettings().ProjectHeight = 480;
        FramesListHooks& hooks = FramesList();
        hooks.selectedFolder = [this] { return selectedFolder; };
        // The lookup is case-sensitive, so the letter case of the key matters: a test that lists
        // "new frame" for the frame "New Frame" passes only if the key arrives in lower case.
        hooks.hasRow = [this](const QString& key) { return rows.contains(key); };
        hooks.refresh = [this] { calls << "refresh"; };
        hooks.addSelectedRow = [this](const QString& frame, const QString& folder) {
            calls << "row " + frame + " in " + folder;
        };
        hooks.updateOneThumbnail = [this](const QString& frame) { calls << "thumbnail " + frame; };
        hooks.goBackToMenuScreen = [this] { calls << "menu"; };
    }
    // The hooks capture this fixture and live outside it, so they must be emptied before it is
    // destroyed; otherwise a later call would reach a dead object.
    void TearDown() override { FramesList() = {}; }

    // The bytes are JPEG whatever the name says, because the format is given explicitly. That lets
    // tests use names such as "a.bmp" or "abcd" and still have a picture that can be read.
    QString Picture(const QString& name, int width, int height)
    {
        const QString path = folder.mkdir("pictures") + name;
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(qRgb(30, 120, 200));
        picture.save(path, "JPG");
        return path;
    }
    QList<QByteArray> SettingsLines(const QString& frame) const
    {
        // Splitting a text that ends in a line break leaves an empty last item, so blank lines at
        // the end are dropped before tests count the ten items. A carriage return may remain on a
        // line, which is why callers trim it.
        QList<QByteArray> lines = project->readFile("Frames/" + frame + ".fme").split('\n');
        while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
            lines.removeLast();
        return lines;
    }

    TempFolder folder;
    // Built in SetUp from the folder's path. It is declared after the folder, so it is also
    // destroyed before it.
    std::optional<ProjectFixture> project;
    ScriptedDialogs dialogs;
    platform::ScopedRecordingMessageBox messages;
    platform::ScopedRecordingSkinnedMessageBox boxes;
    QString selectedFolder;
    QStringList rows;
    QStringList calls;
    qint32 answer = AskEachPicture;
};

} // namespace

TEST_F(NewFrames, ASolidFrameIsNamedByTheAuthorWithTheProposalAndTheRefusals)
{
    // Solid01 and Solid02 are taken, so the name proposed below must be Solid03. Hall is there for
    // the clash with "HALL".
    WriteNewFrame(*project, "Solid01", 0, "0");
    WriteNewFrame(*project, "Solid02", 0, "0");
    WriteNewFrame(*project, "Hall", 0, "0");
    // Cancel, then an empty answer, create nothing.
    CreateNewFrame(SolidColourFrame, "255", QString(), false, false, answer);
    dialogs.texts = {QString()};
    CreateNewFrame(SolidColourFrame, "255", QString(), false, false, answer);
    // Each entry reads prompt, title, proposed text. Solid03 is proposed twice because the
    // cancelled call left no frame that would use up the number.
    EXPECT_EQ(dialogs.asked, QStringList({"Give a name to the new frame:|New Frame Creation|Solid03",
                                          "Give a name to the new frame:|New Frame Creation|Solid03"}));
    EXPECT_TRUE(calls.isEmpty());

    // A comma is refused and asked again holding it; an existing name (any case) likewise.
    dialogs.asked.clear();
    dialogs.texts = {QString("Sky,Blue"), QString("HALL"), QString("Sky")};
    // These files belong to an earlier Sky that has no settings file, so the name is free. They
    // must be gone afterwards, or the new frame would take over old effects and an old thumbnail.
    project->writeFile("Frames/Sky.rwe", "old").writeFile("Frames/Sky.rwm", "old").writeFile("Thumbnails/Sky.bmp", "old");
    CreateNewFrame(SolidColourFrame, "16711680", QString(), false, false, answer);
    EXPECT_EQ(dialogs.asked, QStringList({"Give a name to the new frame:|New Frame Creation|Solid03",
                                          "Give a name to the new frame:|New Frame Creation|Sky,Blue",
                                          "Give a name to the new frame:|New Frame Creation|HALL"}));
    // One message for the comma and one for the existing name, so index 1 is the answer to "HALL".
    ASSERT_EQ(messages.shown().size(), 2);
    EXPECT_EQ(messages.shown()[1].title, "Frame Already Exists");

    const QList<QByteArray> lines = SettingsLines("Sky");
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[0].trimmed(), "0");
    EXPECT_EQ(lines[1].trimmed(), "\"16711680\"");
    EXPECT_EQ(lines[9].trimmed(), "#TRUE#");
    EXPECT_FALSE(QFile::exists(project->file("Frames/Sky.rwe")));
    EXPECT_FALSE(QFile::exists(project->file("Frames/Sky.rwm")));
    EXPECT_FALSE(QFile::exists(project->file("Thumbnails/Sky.bmp")));
    // With no folder selected the row goes under "Default Folder". The menu screen comes first,
    // then the row, then its thumbnail.
    EXPECT_EQ(calls, QStringList({"menu", "row Sky in Default Folder", "thumbnail Sky"}));
    EXPECT_EQ(storage::LoadFrameSettingsFile(project->file("Frames/Sky.fme")).FrameStyle, 0);
}

TEST_F(NewFrames, PictureFramesTakeTheirNameFromThePictureAndTheSelectedFolder)
{
    WriteNewFrame(*project, "Sunset", 0, "0");
    const QString sunset = Picture("Sunset.jpg", 320, 240);
    selectedFolder = "Outdoors";
    CreateNewFrame(PictureFrame, sunset, "Sunset.jpg", true, false, answer);
    const QList<QByteArray> lines = SettingsLines("Sunset01");
    // Sunset is already a frame, so the new one gets a number. The picture keeps its own file
    // name, and the settings refer to it without a path.
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[0].trimmed(), "1");
    EXPECT_EQ(lines[1].trimmed(), "\"Sunset.jpg\"");
    EXPECT_EQ(lines[2].trimmed(), "#TRUE#");
    EXPECT_TRUE(QFile::exists(project->file("Frames/Sunset.jpg")));
    EXPECT_EQ(calls, QStringList({"menu", "row Sunset01 in Outdoors", "thumbnail Sunset01"}));

    // A short name gives "New Frame"; "Project Frames (All)" records no folder; a row that is
    // there already refreshes the list instead.
    calls.clear();
    selectedFolder = "Project Frames (All)";
    rows << "new frame";
    CreateNewFrame(PictureFrame, Picture("abcd", 320, 240), "abcd", false, false, answer);
    EXPECT_TRUE(QFile::exists(project->file("Frames/New Frame.fme")));
    EXPECT_EQ(calls, QStringList({"menu", "refresh"}));
    const QList<storage::FrameAssignment> assignments = storage::LoadFrameAssignments();
    // Still one entry: the second frame was made under "Project Frames (All)" and added none.
    ASSERT_EQ(assignments.size(), 1);
    EXPECT_EQ(assignments[0].frame, "Sunset01");
    EXPECT_EQ(assignments[0].folder, "Outdoors");
    // Characters project files refuse become "_".
    CreateNewFrame(PictureFrame, Picture("a,b?.jpg", 320, 240), "a,b?.jpg", false, true, answer);
    // The comma and the question mark are replaced one for one, so "a,b?" becomes "a_b_".
    EXPECT_TRUE(QFile::exists(project->file("Frames/a_b_.fme")));
}

TEST_F(NewFrames, SkippedMissingAndFailedPicturesCreateNothing)
{
    // Skip and Cancel at the resize question: no frame, no message.
    const QString big = Picture("Big.jpg", 1024, 768);
    boxes.queueAnswer("skip");
    CreateNewFrame(PictureFrame, big, "Big.jpg", false, false, answer);
    boxes.queueAnswer("cancel");
    // The same variable is passed to both calls, so it is set back to make sure the second one
    // asks again.
    answer = AskEachPicture;
    CreateNewFrame(PictureFrame, big, "Big.jpg", false, false, answer);
    EXPECT_FALSE(QFile::exists(project->file("Frames/Big.fme")));
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_TRUE(calls.isEmpty());

    CreateNewFrame(PictureFrame, folder.file("pictures/gone.jpg"), "gone.jpg", false, false, answer);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.shown()[0].text.startsWith("Unable to find '"));
    EXPECT_FALSE(QFile::exists(project->file("Frames/gone.fme")));

    // A settings file that cannot be written gives the creation error and no row.
    messages.clear();
    QFile::remove(project->file("Frames/New.jpg"));
    // A folder cannot be opened as a file for writing, so the write fails without any change of
    // permissions.
    QDir(project->file("Frames")).mkdir("Blocked.fme");
    dialogs.texts = {QString("Blocked")};
    // The folder of that name is not a frame, so the name passes and the write fails.
    CreateNewFrame(SolidColourFrame, "0", QString(), false, false, answer);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].title, "Error Creating New Frame");
    EXPECT_TRUE(messages.shown()[0].text.startsWith("Unable to create '" + storage::ProjectPaths().FramesPath + "Blocked.fme'."));
    // A successful creation starts with "menu", so the empty list shows that a failed write stops
    // before the Frames window is touched.
    EXPECT_TRUE(calls.isEmpty());
}

TEST(NewFramePictureTypes, ExtensionsAreMatchedInLowerCaseAgainstTheTargetsList)
{
    struct Case {
        const char* name;
        bool windows;
        bool handheld;
    };
    // Only .gif and .jpg pass for both targets, while .bmp and .wmf pass for Windows alone.
    // "shot.jpeg" is refused although "p.jpg" is accepted, and the upper-case names show that case
    // does not matter.
    const Case cases[] = {
        {"a.png", false, false}, {"A.GIF", true, true},   {"shot.jpeg", false, false},
        {"x.BMP", true, false},  {"map.wmf", true, false}, {"p.jpg", true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsAcceptedPicture(c.name, false), c.windows) << c.name;
        EXPECT_EQ(IsAcceptedPicture(c.name, true), c.handheld) << c.name;
    }
}

TEST_F(NewFrames, ChosenPicturesBecomeFramesAndRefusedOnesAreNamed)
{
    QStringList enabling;
    // The lambda refers to the local list, so it is valid only while this test body runs; TearDown
    // removes it.
    FramesList().enableMenuAndFramesWindow = [&](bool on) { enabling << (on ? "on" : "off"); };
    const QString png = folder.write("pictures/shot.png", "png");
    const QString a = Picture("A.jpg", 320, 240);
    const QString b = Picture("B.jpg", 320, 240);

    // Cancelled: nothing, windows back.
    AddFramesFromPictures();
    ASSERT_EQ(dialogs.requests.size(), 1);
    EXPECT_TRUE(dialogs.requests[0].flags & storage::AllowMultiSelect);
    // The windows are enabled again even when the dialog is cancelled, so the user is not left
    // with a disabled menu.
    EXPECT_EQ(enabling, QStringList({"off", "on"}));

    // One refused file on Windows.
    dialogs.files = {{png}};
    AddFramesFromPictures();
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, "You must select a file of the following types:\n\n*.bmp;*.gif;*.jpg;*.wmf;*.emf\n\n");
    EXPECT_EQ(messages.shown()[0].title, "Invalid File Type");

    // Three with one refused: two frames, then the partial notice.
    messages.clear();
    // The refused file stands between the two good ones, so B.fme proves that the loop goes on
    // after a refusal.
    dialogs.files = {{a, png, b}};
    AddFramesFromPictures();
    EXPECT_TRUE(QFile::exists(project->file("Frames/A.fme")));
    EXPECT_TRUE(QFile::exists(project->file("Frames/B.fme")));
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.shown()[0].text.startsWith("Some of the selected files have not been processed"));

    // Only refused files on the PSP: the handheld wording and its list.
    messages.clear();
    storage::ProjectSettings().TargetPlatform = 1;
    dialogs.files = {{png, folder.write("pictures/c.bmp", "bmp")}};
    AddFramesFromPictures();
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, "The files that you have selected are not supported. When creating software for "
                                        "the PSP, you can only select files that are of the following types:\n\n"
                                        "*.gif;*.jpg\n\n");
    // The settings outlive this step, so the platform is set back before the next choice.
    storage::ProjectSettings().TargetPlatform = 0;

    // "YesAll" on the first large picture resizes the later ones of the same choice.
    const QString big1 = Picture("Big1.jpg", 1024, 768);
    const QString big2 = Picture("Big2.jpg", 1280, 960);
    // The blanks after the word are deliberate: the answer must still count as yes to all.
    boxes.queueAnswer("yesall  ");
    dialogs.files = {{big1, big2}};
    AddFramesFromPictures();
    // Two large pictures but one box, so the first answer was carried to Big2, which shrinks from
    // 1280 x 960 to 640 x 480.
    EXPECT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(QImage(project->file("Frames/Big2.jpg")).size(), QSize(640, 480));
    EXPECT_EQ(enabling.count("off"), enabling.count("on"));
}

TEST_F(NewFrames, DroppedPicturesAddNoRowsOneByOneAndRefusedOnesAsk)
{
    const QString a = Picture("a.bmp", 64, 48);
    const QString notes = folder.write("pictures/notes.txt", "text");
    const QString b = Picture("b.jpg", 64, 48);
    messages.queueAnswer(platform::AnswerNo);
    // "/x.b" is passed over without a message, a.bmp becomes a frame, notes.txt asks, and the
    // answer No ends the drop before b.jpg is reached.
    CreateFramesFromDroppedFiles({"/x.b", a, notes, b});
    EXPECT_TRUE(QFile::exists(project->file("Frames/a.fme")));
    EXPECT_FALSE(QFile::exists(project->file("Frames/b.fme"))); // No stopped the drop
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, "Unable to create a frame from '" + notes + "'.\n\nYou can drag only .BMP, .GIF, "
                                        ".JPG, .WMF or .EMF files.\n\nDo you want to continue with the remaing files (if any)?");
    // The list is refreshed once at the end instead of a row and a thumbnail being added for the
    // new frame.
    EXPECT_EQ(calls, QStringList({"menu", "refresh"}));

    // A ".bmp" on the PSP names the platform and makes no frame.
    messages.clear();
    calls.clear();
    storage::ProjectSettings().TargetPlatform = 1;
    CreateFramesFromDroppedFiles({Picture("c.bmp", 64, 48)});
    storage::ProjectSettings().TargetPlatform = 0;
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.shown()[0].text.contains("When creating software for the PSP, you can only drag .GIF and .JPG files."));
    EXPECT_FALSE(QFile::exists(project->file("Frames/c.fme")));
    // No frame was made, so the menu call is missing, but the closing refresh still comes.
    EXPECT_EQ(calls, QStringList({"refresh"}));
}
