// The open frame's working folder through one editing session: the files it leaves (working files,
// packs and the hotspot count) compared byte for byte with the recorded ones in
// tests/fixtures/frame_document. VH_RECORD_FRAME_DOCUMENT=1 writes the recording instead.
#include "FrameFixtures.h"
#include "TempFolder.h"
#include "frame_editor/AreaRenumbering.h"
#include "frame_editor/FrameDocument.h"
#include "platform/AtomicFile.h"
#include "platform/FileError.h"
#include "frame_editor/TextFont.h"
#include "platform/MessageBox.h"
#include "storage/FrameHeader.h"
#include "storage/FramePacking.h"
#include "storage/FrameSettingsFile.h"
#include "storage/HotspotAction.h"
#include "storage/HotspotAppearance.h"
#include "storage/ProjectPaths.h"
#include "storage/TextBoxFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

// The fixtures path is joined to the folder name as one literal at compile time. It ends in a
// slash so that file names can be appended directly.
const QString Recording = QStringLiteral(VH_FIXTURES_DIR "/frame_document/");

// Sets up a frame "Hall" whose contents lie in its packs, not yet in the working folder. Each test
// extracts them first and then works through a FrameDocument on that folder.
class FrameDocumentSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        project.emplace(folder.path());
        project->writeGeneral();
        project->makeCurrent();
        QDir().mkpath(project->file("Temp"));
        WriteNewFrame(*project, "Hall", 0, "65280");
        // The second hotspot differs from the others by its HAND cursor and has no action, so
        // tests can tell which record they got back.
        storage::HotspotAppearance second = HotspotRect(200, 100, 60, 40);
        second.Cursor = QStringLiteral("HAND");
        storage::TextBoxFile first;
        first.Caption = QStringLiteral("Welcome");
        first.X = 150;
        first.Y = 300;
        storage::TextBoxFile other;
        other.Caption = QStringLiteral("Exit");
        other.X = 900;
        other.Y = 600;
        // Packs three hotspots and two texts. Hotspot 1 links to "Cellar" and has a drop for
        // "Key", hotspot 2 has neither, and hotspot 3 links to "Garden".
        WriteFramePacks(*project, "Hall",
                        {{HotspotRect(10, 10, 20, 20), GoToAction("Cellar"), {{"Key", GoToAction("Attic")}}},
                         {second, std::nullopt, {}},
                         {HotspotRect(300, 300, 50, 50), GoToAction("Garden"), {}}},
                        {first, other});
        storage::CurrentFrame().CurrentFrameName = QStringLiteral("Hall");
    }
    QString temp() const { return storage::ProjectPaths().ProjectTempPath; }

    // Every file the session leaves: the working folder, the frame's packs and its count file.
    QMap<QString, QByteArray> Outcome() const
    {
        QMap<QString, QByteArray> files;
        // The prefix keeps files of the same name from different folders apart, so that the
        // outcome fits in one map and one flat recording folder.
        const auto take = [&](const QString& folderPath, const QString& prefix, const QStringList& filters) {
            for (const QString& name : QDir(folderPath).entryList(filters, QDir::Files | QDir::Hidden)) {
                QFile file(folderPath + "/" + name);
                EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
                files.insert(prefix + name, file.readAll());
            }
        };
        // No name filter here: a leftover in the working folder, hidden or not, has to show up as
        // a difference.
        take(temp(), "Temp_", {});
        take(project->file("FramesData"), "FramesData_", {"Hall.*"});
        take(project->file("Frames"), "Frames_", {"Hall.*"});
        return files;
    }

    // Declared before the project, which is then destroyed first.
    TempFolder folder;
    std::optional<ProjectFixture> project;
    platform::ScopedRecordingMessageBox messages;
};

// Returns void because the ASSERT macros leave the function with a plain return. Such a failure
// ends this function only, not the test that called it.
void CompareWithRecording(const QMap<QString, QByteArray>& files)
{
    if (qEnvironmentVariableIsSet("VH_RECORD_FRAME_DOCUMENT")) {
        // The old recording is removed first, so files that a session no longer writes don't stay
        // in it.
        QDir(Recording).removeRecursively();
        QDir().mkpath(Recording);
        for (auto it = files.begin(); it != files.end(); ++it) {
            QFile file(Recording + it.key());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(it.value());
        }
        // Recording compares nothing, so such a run says nothing about whether the files are
        // right.
        return;
    }
    QStringList recorded = QDir(Recording).entryList(QDir::Files | QDir::Hidden);
    // The map's keys come in plain string order; sorting the list in the same way keeps a
    // different directory order from looking like a difference.
    recorded.sort();
    // Compares the names first, because the loop below goes through the recorded names and would
    // not notice an extra file.
    EXPECT_EQ(files.keys().join(u' ').toStdString(), recorded.join(u' ').toStdString());
    for (const QString& name : recorded) {
        QFile file(Recording + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // A recorded file that the session did not write gives an empty value here.
        EXPECT_EQ(files.value(name), file.readAll()) << "differs from the recording: " << name.toStdString();
    }
}

} // namespace

// Takes the frame through adding, moving, resizing, restacking, removing and packing in one run,
// so a change in the bytes of one step shows in the final comparison. The order of the steps
// matters: hotspot numbers and text names depend on what ran before.
TEST_F(FrameDocumentSession, AnEditingSessionWritesTheRecordedFiles)
{
    platform::MessageRequests countBoxes;
    storage::FramePackingProblems problems;
    ASSERT_TRUE(storage::ExtractFrameData("Hall", problems));
    const frame_editor::FrameDocument document = frame_editor::FrameDocument(temp(), QStringLiteral("Hall"));
    // Also gives the document its count, which the commands below depend on.
    ASSERT_EQ(document.ReadHotspotCount(countBoxes), 3);

    // A new hotspot drawn at 100,120 of 40 x 30 pixels and kept: a transparent one without actions.
    storage::HotspotAppearance look;
    look.Left = frame_editor::FrameDocument::StoredOf(100);
    look.Top = frame_editor::FrameDocument::StoredOf(120);
    look.Width = frame_editor::FrameDocument::StoredOf(40);
    look.Height = frame_editor::FrameDocument::StoredOf(30);
    look.Cursor = QStringLiteral("DEFAULT");
    storage::SaveHotspotAppearanceFile(document.HotspotFile(4, 'a'), look);
    storage::SaveHotspotActionFile(document.HotspotFile(4, 'b'), storage::HotspotAction());
    // The files were written through the storage functions, which know nothing of the count.
    // Without this line number 4 would lie outside it and could not be restacked.
    document.SaveHotspotCount(4, countBoxes);

    // Hotspot 1 moved to 30,40; hotspot 2 resized to 70 x 50 with its picture stretched.
    document.SaveHotspotRect(1, QRect(30, 40, 20, 20));
    // The last argument asks for the picture to be stretched to the new size.
    document.SaveHotspotRect(2, QRect(200, 100, 70, 50), true);

    // Restacked: 1 forward (it becomes 2), 4 to the back; then hotspot 2 removed.
    EXPECT_TRUE(document.RestackHotspot(frame_editor::Restack::Forward, 1).changed);
    EXPECT_TRUE(document.RestackHotspot(frame_editor::Restack::ToBack, 4).changed);
    // Called by the numbers they started with, the hotspots stand as 2,1,3,4 after the first
    // restacking and as 4,2,1,3 after the second. Number 2 is thus the resized hotspot again. Its
    // removal gives its place to the last one, which leaves 4,3,1 and a count of 3.
    const frame_editor::HotspotFilesChange removal = document.RemoveHotspot(2);
    EXPECT_TRUE(removal.changed);
    EXPECT_TRUE(removal.problem.isEmpty());

    // A text added at 250,260, the first text moved to 12,34, the second removed.
    storage::TextBoxFile added;
    added.Caption = QStringLiteral("Look around");
    added.X = frame_editor::FrameDocument::StoredOf(250);
    added.Y = frame_editor::FrameDocument::StoredOf(260);
    frame_editor::TextFont font;
    font.name = QStringLiteral("Arial");
    font.size = 14;
    font.bold = true;
    font.colour = 0x0000FF;
    frame_editor::ApplyFontToTextBox(font, added);
    // The steps below use the first two texts by file name, so these names must be certain before
    // a third one is added.
    ASSERT_EQ(document.TextNames(), QStringList({"Text01.lbl", "Text02.lbl"}));
    document.SaveText(document.NewTextFile(), added);
    const QString first = document.Folder() + "Text01.lbl";
    // Reads the whole record and changes the position only, so that caption and font go back
    // unchanged.
    storage::TextBoxFile moved = document.ReadText(first);
    moved.X = frame_editor::FrameDocument::StoredOf(12);
    moved.Y = frame_editor::FrameDocument::StoredOf(34);
    document.SaveText(first, moved);
    EXPECT_TRUE(document.RemoveText(document.Folder() + "Text02.lbl"));

    // Saved into the frame's packs, the working files kept.
    ASSERT_TRUE(storage::PackFrameData("Hall", document.Folder(), false, problems));
    EXPECT_TRUE(problems.empty());
    EXPECT_TRUE(messages.shown().isEmpty());
    // Comes after packing, so the frame's packs are compared as well as the working files.
    CompareWithRecording(Outcome());
}

// Damages working files one after the other and checks two things each time: the error tells which
// file is at fault, and no file is changed by the failed call.
TEST_F(FrameDocumentSession, DamagedWorkingFilesGiveAnErrorNamingTheFileAndLoseNothing)
{
    platform::MessageRequests countBoxes;
    storage::FramePackingProblems problems;
    ASSERT_TRUE(storage::ExtractFrameData("Hall", problems));
    EXPECT_TRUE(problems.empty());
    const frame_editor::FrameDocument document = frame_editor::FrameDocument(temp(), QStringLiteral("Hall"));
    const QString folder = document.Folder();
    // The marker tells a missing or locked file from an empty one.
    const auto bytesOf = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
    };
    // Shortens a file in place. The limit to the present size matters because resizing to a larger
    // one would lengthen the file.
    const auto cut = [&](const QString& name, qsizetype keep) {
        QFile file(folder + name);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const QByteArray whole = file.readAll();
        file.resize(std::min(keep, whole.size()));
    };
    // Fails when the step throws nothing; an exception of another type is not caught here and
    // fails the test by itself.
    const auto expectFileError = [](const std::function<void()>& step, const QString& name) {
        try {
            step();
            ADD_FAILURE() << "no error for " << name.toStdString();
        } catch (const platform::FileError& error) {
            // The slash makes the whole file name count, so an error about 11a.dat would not pass
            // for 1a.dat.
            EXPECT_TRUE(error.file().endsWith("/" + name)) << error.file().toStdString();
            EXPECT_TRUE(error.words().contains(name)) << error.words().toStdString();
            EXPECT_FALSE(error.message().isEmpty());
        }
    };

    // A truncated appearance, a garbled one and a missing one.
    cut("1a.dat", 5);
    expectFileError([&] { document.ReadHotspot(1); }, "1a.dat");
    QFile garbled(folder + "2a.dat");
    ASSERT_TRUE(garbled.open(QIODevice::WriteOnly));
    // The length is given because the bytes contain zeros: 4 for the first line, 4 unreadable
    // ones, 10 letters and 2 for the line end make 20. Without it the array would stop at the
    // first zero.
    garbled.write(QByteArray("\"x\r\n\xff\xfe\0\0notanumber\r\n", 20));
    // Closed before the read, so that the bytes are in the file and not in a buffer.
    garbled.close();
    expectFileError([&] { document.ReadHotspot(2); }, "2a.dat");
    expectFileError([&] { document.ReadHotspot(9); }, "9a.dat");

    // Saving the rectangle of a damaged hotspot leaves its file as it was.
    const QByteArray damaged = bytesOf(folder + "1a.dat");
    // A new rectangle keeps the rest of the record, so the old record has to be readable. The
    // error must come before anything is written.
    EXPECT_THROW(document.SaveHotspotRect(1, QRect(1, 2, 3, 4)), platform::FileError);
    EXPECT_EQ(bytesOf(folder + "1a.dat"), damaged);

    // A truncated text: the error names it and the file is kept.
    cut("Text02.lbl", 4);
    const QByteArray text = bytesOf(folder + "Text02.lbl");
    expectFileError([&] { document.ReadText(folder + "Text02.lbl"); }, "Text02.lbl");
    EXPECT_EQ(bytesOf(folder + "Text02.lbl"), text);

    // A copy under a number whose file is already there is refused and overwrites nothing.
    const QByteArray third = bytesOf(folder + "3a.dat");
    QFile stray(folder + "4a.dat");
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.write("stray");
    stray.close();
    // With a count of 3 the copy would become number 4, and 4a.dat is already taken by the stray
    // file.
    EXPECT_THROW(document.DuplicateHotspot(3, QRect(300, 300, 50, 50), countBoxes), platform::Error);
    EXPECT_EQ(bytesOf(folder + "4a.dat"), QByteArray("stray"));
    EXPECT_EQ(bytesOf(folder + "3a.dat"), third);
    // The refused copy must not raise the count either, or hotspot 4 would be the stray file.
    EXPECT_EQ(document.ReadHotspotCount(countBoxes), 3);
    EXPECT_TRUE(countBoxes.isEmpty());

    // A garbled count: its box comes back with each command for the window to show first.
    const QString countPath = storage::WorkingHotspotCountPath(QStringLiteral("Hall"));
    QFile count(countPath);
    ASSERT_TRUE(count.open(QIODevice::WriteOnly));
    count.write("three\r\n");
    count.close();
    // The text "three" is not a number, so the count reads as 0 and the reason is put into
    // countBoxes.
    EXPECT_EQ(document.ReadHotspotCount(countBoxes), 0);
    ASSERT_EQ(countBoxes.size(), 1);
    EXPECT_EQ(countBoxes[0].title, "Error");
    EXPECT_EQ(countBoxes[0].icon, platform::MessageIcon::Warning);
    EXPECT_TRUE(countBoxes[0].text.startsWith("Error reading the hotspots count from the file \"" + countPath + "\"."));
    // With a count of 0 there is no hotspot 1 to remove, so the command changes nothing.
    const frame_editor::HotspotFilesChange removal = document.RemoveHotspot(1);
    EXPECT_FALSE(removal.changed);
    // The command hands its box back in its own result; countBoxes is not passed to it.
    EXPECT_EQ(removal.boxes.size(), 1);
    const frame_editor::HotspotFilesChange swap = document.SwapHotspots(1, 2);
    EXPECT_EQ(swap.boxes.size(), 1);
    EXPECT_TRUE(swap.problem.contains("does not exist"));
    // Each command reports the damaged count anew, so the box doesn't depend on which command
    // comes first.
    EXPECT_EQ(document.RestackHotspot(frame_editor::Restack::ToFront, 1).boxes.size(), 1);
    EXPECT_EQ(document.RestackHotspot(frame_editor::Restack::ToBack, 1).boxes.size(), 1);
    EXPECT_EQ(bytesOf(folder + "3a.dat"), third);
    EXPECT_TRUE(messages.shown().isEmpty());
}

// Follows the record counter through one session: reads that find a kept record leave it alone,
// reads that go to a file raise it.
TEST_F(FrameDocumentSession, RecordsAreReadOnceAndChangesAreWrittenThroughAndKept)
{
    storage::FramePackingProblems problems;
    ASSERT_TRUE(storage::ExtractFrameData("Hall", problems));
    using frame_editor::FrameDocument;
    const FrameDocument document(temp(), QStringLiteral("Hall"));
    const QString folder = document.Folder();
    const QString welcome = folder + "Text01.lbl";
    ASSERT_EQ(document.ReadHotspot(2).Cursor, "HAND");
    ASSERT_EQ(document.ReadText(welcome).Caption, "Welcome");
    // One hotspot and one text have been read so far, which makes 2.
    const int firstReads = document.RecordsRead();
    EXPECT_EQ(firstReads, 2);

    // Changes go to the files at once...
    document.SaveHotspotRect(2, QRect(7, 8, 9, 10), true);
    // This is a copy, so the kept record changes only when SaveText is called.
    storage::TextBoxFile moved = document.ReadText(welcome);
    moved.X = FrameDocument::StoredOf(12);
    document.SaveText(welcome, moved);
    // Loaded past the document, straight from the disk, to show that the change was really written
    // and not just kept in memory.
    const storage::HotspotAppearance written = storage::LoadHotspotAppearanceFile(folder + "2a.dat");
    EXPECT_EQ(written.Left, FrameDocument::StoredOf(7));
    EXPECT_EQ(written.StretchPicture, 1);
    EXPECT_EQ(storage::LoadTextBoxFile(welcome).X, FrameDocument::StoredOf(12));

    // ...and later reads see them without reading the files again.
    const storage::HotspotAppearance kept = document.ReadHotspot(2);
    EXPECT_EQ(kept.Left, written.Left);
    EXPECT_EQ(kept.Top, written.Top);
    EXPECT_EQ(kept.Width, written.Width);
    EXPECT_EQ(kept.Height, written.Height);
    EXPECT_EQ(kept.StretchPicture, written.StretchPicture);
    // The cursor was not part of the rectangle change and must have survived it.
    EXPECT_EQ(kept.Cursor, "HAND");
    const storage::TextBoxFile keptText = document.ReadText(welcome);
    EXPECT_EQ(keptText.X, FrameDocument::StoredOf(12));
    EXPECT_EQ(keptText.Caption, "Welcome");
    // Neither the saves nor the reads after them had to load a record from its file again.
    EXPECT_EQ(document.RecordsRead(), firstReads);

    // Another writer changes a file: the next read takes it, whether the document was told
    // (the hotspot properties dialog) or not.
    storage::HotspotAppearance replaced = written;
    replaced.Cursor = QStringLiteral("DEFAULT");
    // Written past the document, which is told nothing. Its next read must still notice that the
    // kept record is out of date.
    storage::SaveHotspotAppearanceFile(folder + "2a.dat", replaced);
    EXPECT_EQ(document.ReadHotspot(2).Cursor, "DEFAULT");
    storage::TextBoxFile outside = keptText;
    outside.Caption = QStringLiteral("Changed outside");
    storage::SaveTextBoxFile(welcome, outside);
    EXPECT_EQ(document.ReadText(welcome).Caption, "Changed outside");
    // After this the record is loaded again even though the file has not changed since the last
    // read.
    document.ForgetHotspot(2);
    EXPECT_EQ(document.ReadHotspot(2).Cursor, "DEFAULT");
    // The three reads are hotspot 2 after the outside change, the text after its outside change,
    // and hotspot 2 after it was forgotten.
    EXPECT_EQ(document.RecordsRead(), firstReads + 3);

    // A file damaged after it was read gives the same error as ever, and is not kept.
    EXPECT_EQ(document.ReadHotspot(3).Width, FrameDocument::StoredOf(50));
    QFile damaged(folder + "3a.dat");
    ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
    // Five bytes are too few for a complete record.
    damaged.resize(5);
    damaged.close();
    // The second attempt matters: it would succeed if the good record from before the damage, or a
    // half-read one, were still kept.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            document.ReadHotspot(3);
            ADD_FAILURE() << "no error";
        } catch (const platform::FileError& error) {
            EXPECT_TRUE(error.file().endsWith("/3a.dat")) << error.file().toStdString();
            EXPECT_TRUE(error.words().contains("3a.dat")) << error.words().toStdString();
        }
    }

    // Renumbering moves the files, and the records follow them: 1 and 2 swapped.
    const double firstLeft = document.ReadHotspot(1).Left;
    EXPECT_TRUE(document.SwapHotspots(1, 2).changed);
    // The DEFAULT cursor was hotspot 2's. Records kept under their old numbers would show the
    // wrong hotspot here.
    EXPECT_EQ(document.ReadHotspot(1).Cursor, "DEFAULT");
    EXPECT_EQ(document.ReadHotspot(2).Left, firstLeft);
    EXPECT_TRUE(messages.shown().isEmpty());
}

namespace {

// Every entry of the folder, hidden ones too, with its bytes ("(folder)" for a folder).
QMap<QString, QByteArray> Snapshot(const QString& folder)
{
    QMap<QString, QByteArray> entries;
    // Folders are listed as well, since some cases put one in the place of a file.
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        QFile file(info.filePath());
        // Only the fact that it is a folder is noted, not what is in it. The marker for unreadable
        // files keeps them from looking empty.
        entries.insert(info.fileName(),
                       info.isDir() ? QByteArray("(folder)") : file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)"));
    }
    return entries;
}

} // namespace

// Saving a hotspot writes its a.dat and b.dat and removes the older c.dat and d.dat; saving a drop
// writes its .drg and removes the .chn. Each case makes one of these steps fail and expects the
// folder to be exactly as before.
TEST_F(FrameDocumentSession, AHotspotsFilesAndAnItemDropAreSavedAndRemovedAllOrNone)
{
    storage::FramePackingProblems problems;
    ASSERT_TRUE(storage::ExtractFrameData("Hall", problems));
    using frame_editor::FrameDocument;
    const FrameDocument document(temp(), QStringLiteral("Hall"));
    // Hotspot 1 has its older item and sound files, and the key's drop its older channels.
    project->writeFile("Temp/1c.dat", "1\r\n\"Lamp\"\r\n");
    project->writeFile("Temp/1d.dat", "old channels\r\n");
    project->writeFile("Temp/1_Key.chn", "old channels\r\n");
    // Read before the first failure and compared after each one, to show that the document's
    // record doesn't move ahead of the file.
    const double oldLeft = document.ReadHotspot(1).Left;
    // Kept to put 1b.dat back after the case that replaces it by a folder.
    const QByteArray clickFile = project->readFile("Temp/1b.dat");

    storage::HotspotAppearance look = HotspotRect(5, 6, 70, 80);
    look.Cursor = QStringLiteral("HAND");
    const storage::HotspotAction action = GoToAction("Garden");
    // The number is captured by value because the inner function is called after this one has
    // returned; the other captures live as long as the test.
    const auto saveHotspot = [&](int number) { return [&document, &look, &action, number] { document.SaveHotspot(number, look, action); }; };
    const auto saveDrop = [&] { document.SaveItemDrop(1, "Key", action); };
    // Takes the file name without its extension, whereas SaveItemDrop takes the hotspot number and
    // the item separately.
    const auto removeDrop = [&] { document.RemoveItemDrop("1_Key"); };
    using Step = platform::AtomicWriteStep;
    struct Case {
        const char* name;
        std::function<void()> command;
        Step step;
        QString file;          // the file whose step fails
        QString folderInTheWay; // made a folder instead
    };
    // Removing a file also passes through a Rename step, so that is the step to fail for the .chn,
    // .drg and d.dat files that should go.
    const Case cases[] = {
        {"b.dat can't be put in place", saveHotspot(1), Step::Rename, "1b.dat", {}},
        {"b.dat can't be written", saveHotspot(1), Step::Write, "1b.dat", {}},
        {"a folder is in b.dat's way", saveHotspot(1), Step::Create, {}, "1b.dat"},
        {"d.dat can't be removed", saveHotspot(1), Step::Rename, "1d.dat", {}},
        {"the drop's .chn can't be removed", saveDrop, Step::Rename, "1_Key.chn", {}},
        {"the drop's .drg can't be written", saveDrop, Step::Create, "1_Key.drg", {}},
        {"removing: the .chn can't be removed", removeDrop, Step::Rename, "1_Key.chn", {}},
        {"removing: the .drg can't be removed", removeDrop, Step::Rename, "1_Key.drg", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.folderInTheWay.isEmpty()) {
            // The file has to go first, since a folder can't be made under a name that is in use.
            QFile::remove(temp() + c.folderInTheWay);
            ASSERT_TRUE(QDir().mkpath(temp() + c.folderInTheWay));
        }
        // Taken after the folder was put in the way, so that it belongs to the expected state.
        const QMap<QString, QByteArray> before = Snapshot(temp());
        {
            // The fault lasts for the inner block only, so the checks and the repair below work on
            // an undisturbed file system. A text returned from the function makes the step fail
            // with that text; an empty one lets it go on.
            platform::ScopedAtomicWriteFault fault([&c](Step step, const QString& target) {
                return step == c.step && !c.file.isEmpty() && target.endsWith("/" + c.file) ? QStringLiteral("No space left on device")
                                                                                           : QString();
            });
            EXPECT_THROW(c.command(), platform::FileError);
        }
        // Covers hidden entries too, so a temporary or set-aside file left by the undoing would be
        // found.
        EXPECT_EQ(Snapshot(temp()), before);
        // The failed saves carried another rectangle, which must not be returned by later reads.
        EXPECT_EQ(document.ReadHotspot(1).Left, oldLeft);
        if (!c.folderInTheWay.isEmpty()) {
            ASSERT_TRUE(QDir(temp() + c.folderInTheWay).removeRecursively());
            project->writeFile("Temp/" + c.folderInTheWay, clickFile);
        }
    }
    // Makes sure that the repaired click file is there before the successful save is tried.
    ASSERT_TRUE(QFile::exists(temp() + "1b.dat"));

    // Without a failure the four files of hotspot 1 change together, and the drop's two.
    document.SaveHotspot(1, look, action);
    EXPECT_EQ(document.HotspotPixels(1), QRect(5, 6, 70, 80));
    EXPECT_EQ(storage::LoadHotspotActionFile(temp() + "1b.dat").TargetFrame, "Garden");
    // The older files would otherwise stay beside the new ones and describe a hotspot that no
    // longer exists.
    EXPECT_FALSE(QFile::exists(temp() + "1c.dat"));
    EXPECT_FALSE(QFile::exists(temp() + "1d.dat"));
    document.SaveItemDrop(1, "Key", action);
    EXPECT_EQ(storage::LoadHotspotActionFile(temp() + "1_Key.drg").TargetFrame, "Garden");
    EXPECT_FALSE(QFile::exists(temp() + "1_Key.chn"));
    document.RemoveItemDrop("1_Key");
    EXPECT_FALSE(QFile::exists(temp() + "1_Key.drg"));
    // A name that leads out of the folder is refused before anything is written.
    EXPECT_THROW(document.SaveItemDrop(1, "../Key", action), platform::FileError);
    // Joined to the working folder, this name would mean a file in the project folder above it.
    EXPECT_THROW(document.RemoveItemDrop("../1_Key"), platform::FileError);
    EXPECT_TRUE(messages.shown().isEmpty());
}

// A hotspot just drawn is added with the number after the count; when one of its files or its
// count can't be written, neither its files nor the count change, so the next drawing can't take
// the number over saved files.
TEST_F(FrameDocumentSession, AddingAHotspotSavesItsFilesAndRaisesTheCountTogetherOrNotAtAll)
{
    storage::FramePackingProblems problems;
    ASSERT_TRUE(storage::ExtractFrameData("Hall", problems));
    using frame_editor::FrameDocument;
    const FrameDocument document(temp(), QStringLiteral("Hall"));
    platform::MessageRequests countBoxes;
    // Needed for more than the check: AddHotspot refuses a number until the count has been read.
    ASSERT_EQ(document.ReadHotspotCount(countBoxes), 3);
    // The bytes of the count file, for putting it back after the case with the folder.
    const QByteArray countFile = project->readFile("Temp/Hall.lks");
    const storage::HotspotAppearance look = HotspotRect(100, 120, 40, 30);
    const storage::HotspotAction action = GoToAction("Garden");

    using Step = platform::AtomicWriteStep;
    struct Case {
        const char* name;
        // Empty for the case with the folder, where the failure comes from the file system itself
        // and no fault is set.
        std::optional<Step> step; // the step that fails
        QString file;             // of this file
        bool folderInTheWay;      // a folder in the count file's place
    };
    // The first three cases fail at the count and the last at one of the hotspot's own files, so
    // both halves of the addition are shown to undo the other.
    const Case cases[] = {
        {"the count can't be written", Step::Write, "Hall.lks", false},
        {"the count can't be put in place", Step::Rename, "Hall.lks", false},
        {"a folder is in the count's place", std::nullopt, {}, true},
        {"the new hotspot's b.dat can't be put in place", Step::Rename, "4b.dat", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.folderInTheWay) {
            // The count file is exchanged for a folder of the same name, which can't be replaced
            // by a file.
            ASSERT_TRUE(QFile::remove(temp() + "Hall.lks"));
            ASSERT_TRUE(QDir().mkpath(temp() + "Hall.lks"));
        }
        const QMap<QString, QByteArray> before = Snapshot(temp());
        {
            platform::ScopedAtomicWriteFault fault([&c](Step step, const QString& target) {
                // The step is tested for presence before its value is used, because the folder
                // case has none.
                return c.step && step == *c.step && target.endsWith("/" + c.file) ? QStringLiteral("No space left on device") : QString();
            });
            EXPECT_THROW(document.AddHotspot(4, look, action), platform::FileError);
        }
        // No 4a.dat or 4b.dat may remain, since the next drawing would get number 4 as well.
        EXPECT_EQ(Snapshot(temp()), before);
        // The document's own count must stay at 3 too, or it would disagree with the file.
        EXPECT_EQ(document.HotspotCount(), 3);
        if (c.folderInTheWay) {
            ASSERT_TRUE(QDir(temp() + "Hall.lks").removeRecursively());
            project->writeFile("Temp/Hall.lks", countFile);
        }
    }

    // Without a failure the files and the count go in together; saving the hotspot again keeps it.
    document.AddHotspot(4, look, action);
    EXPECT_EQ(document.HotspotCount(), 4);
    // The count is held in three places: the document, the current frame's settings and the count
    // file. An addition has to raise them together.
    EXPECT_EQ(storage::CurrentFrame().FrameHotspotCount, 4);
    EXPECT_EQ(storage::ReadWorkingHotspotsCount("Hall", countBoxes), 4);
    EXPECT_EQ(document.HotspotPixels(4), QRect(100, 120, 40, 30));
    // Number 4 lies within the count now, so it can be saved as an ordinary edit, just like number
    // 2 below.
    document.SaveHotspot(4, look, action);
    document.SaveHotspot(2, look, action);
    EXPECT_EQ(storage::ReadWorkingHotspotsCount("Hall", countBoxes), 4);
    EXPECT_TRUE(countBoxes.isEmpty());
    EXPECT_TRUE(messages.shown().isEmpty());
}

// Saving edits a hotspot the count holds and never changes the count; a number outside it is
// refused before anything is written, and only the number after the count can be added.
TEST_F(FrameDocumentSession, SavingAHotspotKeepsTheCountAndRefusesANumberOutsideIt)
{
    storage::FramePackingProblems problems;
    ASSERT_TRUE(storage::ExtractFrameData("Hall", problems));
    using frame_editor::FrameDocument;
    const FrameDocument document(temp(), QStringLiteral("Hall"));
    const storage::HotspotAppearance look = HotspotRect(100, 120, 40, 30);
    const storage::HotspotAction action = GoToAction("Garden");
    // Before the count is read nothing can be added.
    const QMap<QString, QByteArray> unread = Snapshot(temp());
    // Number 4 would be the right one for the three hotspots in the folder; it is refused only
    // because this document has not read the count yet.
    EXPECT_THROW(document.AddHotspot(4, look, action), platform::Error);
    EXPECT_EQ(Snapshot(temp()), unread);

    platform::MessageRequests countBoxes;
    ASSERT_EQ(document.ReadHotspotCount(countBoxes), 3);
    // As the inner functions run later, they capture the number by value and the rest by
    // reference.
    const auto save = [&](int number) { return [&document, &look, &action, number] { document.SaveHotspot(number, look, action); }; };
    const auto add = [&](int number) { return [&document, &look, &action, number] { document.AddHotspot(number, look, action); }; };
    struct Case {
        const char* name;
        std::function<void()> command;
    };
    // With a count of 3, saving accepts 1 to 3 and adding accepts 4 alone. The cases lie on both
    // sides of these limits.
    const Case refused[] = {
        {"saving the number after the count", save(4)},
        {"saving a number far above it", save(9)},
        {"saving hotspot 0", save(0)},
        {"adding a number the count holds", add(3)},
        {"adding a number beyond the next", add(5)},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        const QMap<QString, QByteArray> before = Snapshot(temp());
        EXPECT_THROW(c.command(), platform::Error);
        // The refusal must come before the first write, so not even an unfinished file may be
        // left.
        EXPECT_EQ(Snapshot(temp()), before);
        EXPECT_EQ(document.HotspotCount(), 3);
    }
    // 3 is the highest number that can be saved, so the refusals above don't shut out the last
    // hotspot.
    document.SaveHotspot(3, look, action);
    EXPECT_EQ(document.HotspotPixels(3), QRect(100, 120, 40, 30));
    EXPECT_EQ(document.HotspotCount(), 3);
    // Read from the file again, to show that an edit leaves the stored count alone as well as the
    // one in memory.
    EXPECT_EQ(storage::ReadWorkingHotspotsCount("Hall", countBoxes), 3);
    EXPECT_TRUE(countBoxes.isEmpty());
    EXPECT_TRUE(messages.shown().isEmpty());
}
