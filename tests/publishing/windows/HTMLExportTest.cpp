/*
 * Runs the web export on a small fixture project, with message boxes that are recorded and
 * answered from a queue, then checks the boxes, the folders and the page text. A test changes the
 * project or the settings first, queues its answers, calls CompileHTMLWithBoxes and then reads
 * what was shown and written. Answers must be queued beforehand because the boxes come up during
 * the call. The application path and the project settings are shared by the whole process, while
 * the fixture holds one recorder at a time.
 */
#include "../../fixtures_support/TempFolder.h"
#include "../WebGame.h"

#include "platform/SkinnedMessageBox.h"
#include "publishing/HTMLExport.h"
#include "publishing/PortableUtilities.h"
#include "publishing/windows/ExportBoxes.h"
#include "storage/ProjectPaths.h"
#include "storage/ShellOpen.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace publishing;

namespace {

// The list is sorted by name so that it can be compared with a literal list. A folder that does
// not exist gives an empty list too, which suits the checks that nothing was left behind.
QStringList FolderEntries(const QString& path)
{
    return QDir(path).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// The web game exported into a temporary folder with the shipped files of the build.
class HTMLExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folders are checked first because the fixture project is written into one of them. A
        // fatal failure here makes the test framework skip the test body.
        ASSERT_TRUE(projectFolder.isValid() && outputFolder.isValid());
        project = std::make_unique<ProjectFixture>(projectFolder.path(), "Web");
        web_game::Write(*project);
        // File names are appended to this path without a separator, so it has to end with one.
        storage::ApplicationPaths().AppPath = VH_APPLICATION_DIR;
    }
    // The path outlives the fixture, so it is emptied for whatever test runs next.
    void TearDown() override { storage::ApplicationPaths().AppPath.clear(); }

    // The folder is named after the software title plus " output". The slash at the end lets
    // callers append a file name directly.
    QString output(const QString& name = "Web Game output") const { return outputFolder.path() + '/' + name + '/'; }
    // Exports with the answers "continue anyway" (the message with a line break), "continue", then the answer given.
    bool exportAnswering(const QString& last = "close")
    {
        // The order of the queue is the order of the boxes: project warnings, folder question,
        // closing box. With false as second argument the export asks and makes its own folder
        // inside the chosen one.
        boxes->queueAnswer("continue anyway");
        boxes->queueAnswer("continue");
        boxes->queueAnswer(last);
        return CompileHTMLWithBoxes(outputFolder.path(), false);
    }
    QString page(const QString& name, const QString& folder = QString()) const
    {
        // Latin-1 turns each byte into exactly one character, so nothing is lost or merged before
        // the text is searched. An empty folder argument means the default output folder.
        return QString::fromLatin1(FileBytes((folder.isEmpty() ? output() : folder) + name));
    }
    // Titles are listed in the order the boxes appeared, so one comparison checks both which boxes
    // came and their sequence.
    QStringList titles() const
    {
        QStringList list;
        for (const auto& box : boxes->shown())
            list.append(box.title);
        return list;
    }

    // Members are destroyed in reverse order, so the recorder and the project go before the
    // temporary folders are removed.
    QTemporaryDir projectFolder, outputFolder;
    std::unique_ptr<ProjectFixture> project;
    std::unique_ptr<platform::ScopedRecordingSkinnedMessageBox> boxes =
        std::make_unique<platform::ScopedRecordingSkinnedMessageBox>();
    void clearBoxes()
    {
        // The old recorder must be gone before the new one is built. Plain assignment would build
        // the new one first and then destroy the old one, whose destructor would take the new one
        // out of service. Recorded boxes and unused answers are dropped with it.
        boxes.reset();
        boxes = std::make_unique<platform::ScopedRecordingSkinnedMessageBox>();
    }
};

TEST_F(HTMLExportTest, PagesMatchTheGoldenFiles)
{
    ASSERT_TRUE(exportAnswering());
    EXPECT_EQ(titles(), QStringList({"The project has some warnings:", "A new folder will be created",
                                     "HTML Files Successfully Generated"}));
    // The closing box tells how to preview the pages: they do not play from the disk.
    EXPECT_TRUE(boxes->shown().last().text.contains("serve the folder from a local web server"))
        << boxes->shown().last().text.toStdString();
    EXPECT_FALSE(boxes->shown().last().text.contains("IE"));
    // The whole list is compared, so a surplus file fails the test just as an absent one does.
    EXPECT_EQ(FolderEntries(output()),
              QStringList({"00005.a", "00006.a", "00008.htm", "00009.htm", "00010.htm", "blackscreen.png", "hourglass.png",
                           "index.html", "pngfix.js", "textbackground.png", "transparent.gif"}));
    // Project pictures are copied byte for byte under a number, while the shipped pictures get a
    // readable name in the web folder.
    EXPECT_EQ(FileBytes(output() + "00005.a"), project->readFile("Areas/door.jpg"));
    EXPECT_EQ(FileBytes(output() + "00006.a"), project->readFile("Frames/hall.jpg"));
    EXPECT_EQ(FileBytes(output() + "hourglass.png"), FileBytes(QString(VH_APPLICATION_DIR) + "portablehrglss.a"));
    EXPECT_EQ(FileBytes(output() + "textbackground.png"), FileBytes(QString(VH_APPLICATION_DIR) + "portabletxtbck.a"));
    EXPECT_EQ(FileBytes(output() + "blackscreen.png"), FileBytes(QString(VH_APPLICATION_DIR) + "portableblk.a"));

    // When the variable is set, even to an empty value, the golden files are rewritten and each
    // page is then compared with itself. Such a run updates the files but proves nothing about the
    // pages.
    const bool update = qEnvironmentVariableIsSet("VH_UPDATE_GOLDEN");
    for (const char* name : {"index.html", "00008.htm", "00009.htm", "00010.htm"}) {
        SCOPED_TRACE(name);
        const QString golden = QStringLiteral(VH_PUBLISHING_GOLDEN_DIR "/") + name;
        const QByteArray written = FileBytes(output() + name);
        if (update) {
            // The file object ends with this block, which flushes and closes it before the golden
            // file is read back below.
            QFile file(golden);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(written);
        }
        EXPECT_EQ(written, FileBytes(golden));
    }
}

TEST_F(HTMLExportTest, SecondExportGoesToANumberedFolderAndCanOpenIt)
{
    // The recorder for opened folders has to exist before the export, so that the request ends up
    // in its list.
    storage::RecordingShellOpener shell;
    ASSERT_TRUE(exportAnswering());
    // The first export has taken the plain name. Starting with a new recorder makes indices 0 to 2
    // below belong to the second export alone.
    clearBoxes();
    ASSERT_TRUE(exportAnswering("open output folder"));
    ASSERT_EQ(boxes->shown().size(), 3);
    EXPECT_TRUE(boxes->shown()[1].text.startsWith("A new folder named \"Web Game output2\" will be created inside the folder "
                                                 "that you have just selected, at the following location:\r\n\r\n" +
                                                 output("Web Game output2") +
                                                 "\r\n\r\nThe new folder will contain all the HTML files."));
    EXPECT_EQ(boxes->shown()[1].buttons, QStringList({"Continue", "Cancel"}));
    EXPECT_TRUE(boxes->shown()[2].text.startsWith("The \"Web Game output2\" folder has been successfully created."));
    // The trailing blanks belong to the button label; the answer queued for it is given without
    // them.
    EXPECT_EQ(boxes->shown()[2].buttons, QStringList({"Open output folder    ", "Close"}));
    EXPECT_EQ(boxes->shown()[2].icon, platform::SkinnedIcon::Success);
    ASSERT_EQ(shell.opened.size(), 1);
    EXPECT_EQ(shell.opened[0], QUrl::fromLocalFile(output("Web Game output2")));
    EXPECT_TRUE(QFileInfo(output("Web Game output2") + "index.html").isFile());
}

TEST_F(HTMLExportTest, CancellingWritesNothing)
{
    // Round 0 cancels at the warnings, round 1 continues there and cancels at the folder question.
    // So cancelAt + 1 boxes appear, one and then two.
    for (int cancelAt = 0; cancelAt < 2; ++cancelAt) {
        SCOPED_TRACE(cancelAt);
        clearBoxes();
        if (cancelAt == 1)
            boxes->queueAnswer("continue anyway");
        boxes->queueAnswer("cancel");
        EXPECT_FALSE(CompileHTMLWithBoxes(outputFolder.path(), false));
        EXPECT_EQ(boxes->shown().size(), cancelAt + 1);
        // Both rounds share the output folder, so anything the first left behind would show in the
        // second as well.
        EXPECT_TRUE(FolderEntries(outputFolder.path()).isEmpty());
    }
}

TEST_F(HTMLExportTest, PublishingWritesIntoTheGivenFolderWithoutAsking)
{
    // One answer is enough: with true as second argument there is neither a folder question nor a
    // closing box, and the pages land directly in the given folder.
    boxes->queueAnswer("continue anyway");
    ASSERT_TRUE(CompileHTMLWithBoxes(outputFolder.path(), true));
    EXPECT_EQ(titles(), QStringList({"The project has some warnings:"}));
    EXPECT_TRUE(QFileInfo(outputFolder.path() + "/index.html").isFile());
    EXPECT_TRUE(QFileInfo(outputFolder.path() + "/00009.htm").isFile());
}

TEST_F(HTMLExportTest, MissingFolderIsReported)
{
    // No answers are queued, and the single box shows that the folder is looked at before the
    // project warnings come up. The message quotes the path with a slash added at its end.
    EXPECT_FALSE(CompileHTMLWithBoxes(outputFolder.path() + "/gone", false));
    ASSERT_EQ(boxes->shown().size(), 1);
    EXPECT_EQ(boxes->shown()[0].title, "Folder Not Found");
    EXPECT_EQ(boxes->shown()[0].text, "The folder \"" + outputFolder.path() + "/gone/\" was not found. Please try again.");
    EXPECT_EQ(boxes->shown()[0].icon, platform::SkinnedIcon::Stop);
}

TEST_F(HTMLExportTest, MissingShippedFileEndsTheExportAndRemovesItsFolder)
{
    QTemporaryDir application;
    // Every shipped file but one is copied, so the failure can only come from that one.
    for (const QString& name : ShippedExportFiles()) {
        if (name != "portableblk.a")
            QFile::copy(QString(VH_APPLICATION_DIR) + name, application.path() + '/' + name);
    }
    storage::ApplicationPaths().AppPath = application.path() + '/';
    EXPECT_FALSE(exportAnswering());
    EXPECT_EQ(titles().last(), "Unable to generate HTML files");
    EXPECT_TRUE(boxes->shown().last().text.startsWith("Error in GenerateHTMLFilesNotPortable(...). "));
    // The folder made for the export has to disappear along with whatever was already written into
    // it.
    EXPECT_TRUE(FolderEntries(outputFolder.path()).isEmpty());
}

TEST_F(HTMLExportTest, TitleThatIsNoFolderNameGetsTheBadNameBox)
{
    // The title begins the folder name, so this one would give "../Escape output", a folder beside
    // the chosen one. The last check of the test looks at exactly that place.
    storage::ProjectSettings().SoftwareTitle = "../Escape";
    EXPECT_FALSE(exportAnswering());
    EXPECT_EQ(titles().last(), "Bad file name or number");
    EXPECT_EQ(boxes->shown().last().text, "Error in CompileHTML(). Please make sure that the destination folder is valid. "
                                         "Such an error usually occurs when the destination drive is not connected.");
    EXPECT_TRUE(FolderEntries(outputFolder.path()).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(outputFolder.path() + "/../Escape output"));
}

// Answers every box with its first button; when the folder question shows, the chosen folder goes
// away, as a drive that is disconnected meanwhile.
class VanishingFolderBox : public platform::RecordingSkinnedMessageBox {
public:
    // The object registers itself by plain pointer, so it must live until the export has returned.
    // Its destructor leaves no service installed at all.
    explicit VanishingFolderBox(QString folder) : folder_(std::move(folder)) { platform::SetSkinnedMessageBoxService(this); }
    ~VanishingFolderBox() override { platform::SetSkinnedMessageBoxService(nullptr); }
    platform::SkinnedMessageAnswer show(const platform::SkinnedMessageRequest& request) override
    {
        // The folder is removed before the answer is returned, so the export gets its "continue"
        // for a place that no longer exists.
        if (request.title == "A new folder will be created")
            QDir(folder_).removeRecursively();
        return RecordingSkinnedMessageBox::show(request);
    }

private:
    QString folder_;
};

TEST_F(HTMLExportTest, DestinationThatVanishesGetsTheBadNameBox)
{
    // A subfolder is used so that the fixture's own temporary folder survives the removal.
    const QString chosen = outputFolder.path() + "/usb";
    QDir().mkpath(chosen);
    // The fixture's recorder goes first, since its destructor would otherwise uninstall the box
    // created next. From here on titles() must not be called, because it reads through the pointer
    // that is now null.
    boxes.reset();
    VanishingFolderBox vanishing(chosen);
    EXPECT_FALSE(CompileHTMLWithBoxes(chosen, false));
    ASSERT_EQ(vanishing.shown().size(), 3);
    EXPECT_EQ(vanishing.shown()[2].title, "Bad file name or number");
    EXPECT_EQ(vanishing.shown()[2].icon, platform::SkinnedIcon::Error);
    // The export must not create the chosen folder again on its own.
    EXPECT_FALSE(QFileInfo::exists(chosen));
}

// Every project file that the export reads, cut short or filled with garbage: the export never
// crashes, reports what it could not read, and writes nothing outside the folder it was given.
TEST_F(HTMLExportTest, DamagedProjectFilesAreReportedNeverFatal)
{
    const QStringList files = {"Config/Variables", "Frames/Hall.fme", "Frames/Vault.fme", "FramesData/Hall.fm2",
                               "FramesData/Hall.fm3", "Areas/door.jpg", "Frames/hall.jpg"};
    for (const QString& name : files) {
        const QByteArray original = project->readFile(name);
        // The third sample needs its explicit length of 8, because the zero byte would otherwise
        // end it after two bytes.
        const QList<QByteArray> damaged = {original.left(original.size() / 2), original.left(7),
                                           QByteArray("\"\xff\x00,#\r\n\"", 8), QByteArray(3000, '\xfe')};
        for (const QByteArray& bytes : damaged) {
            SCOPED_TRACE(name.toStdString() + " of " + std::to_string(bytes.size()) + " bytes");
            project->writeFile(name, bytes);
            // Each sample gets a new folder, so files from an earlier round cannot be taken for
            // output of this one.
            QTemporaryDir site;
            clearBoxes();
            for (int i = 0; i < 4; ++i)
                boxes->queueAnswer("continue anyway");
            // The result is ignored because it may differ between samples; the boxes and the
            // folders tell what matters.
            CompileHTMLWithBoxes(site.path(), true);
            // A broken frame or pack is named by its builder's box (a pack cut in half may end
            // where an older version's record ends, and reads as one); broken variables or pictures
            // show up as the warnings of what they lack.
            if (name.endsWith(".fme")) {
                // value(0) gives an empty string when no box appeared, so the comparison fails
                // instead of reading past the end of the list.
                EXPECT_EQ(titles().value(0), "Unable to read the project frames");
            } else if (name.startsWith("FramesData/") && bytes.size() != original.size() / 2) {
                EXPECT_EQ(titles().value(0), "Unable to read the frame hotspots");
            } else if (!name.startsWith("FramesData/")) {
                EXPECT_EQ(titles(), QStringList({"The project has some warnings:"}));
            }
            for (const QString& entry : FolderEntries(site.path()))
                EXPECT_TRUE(QFileInfo(site.path() + '/' + entry).isFile()) << entry.toStdString();
            EXPECT_TRUE(FolderEntries(outputFolder.path()).isEmpty());
        }
        // The intact content is put back so that the next round tests a single damaged file.
        project->writeFile(name, original);
    }
}

TEST_F(HTMLExportTest, TitleIsEscapedForThePage)
{
    storage::ProjectSettings().SoftwareTitle = QString::fromUtf8("Tom & Jerry <é>");
    ASSERT_TRUE(exportAnswering());
    // The folder keeps the title as it is, while the page gets entities. The accented letter
    // becomes its code 233, so the title line is plain ASCII.
    const QString index = page("index.html", output(QString::fromUtf8("Tom & Jerry <é> output")));
    EXPECT_TRUE(index.contains("\r\n<title>Tom &amp; Jerry &lt;&#233;&gt;</title>\r\n")) << index.left(200).toStdString();
}

TEST_F(HTMLExportTest, FrameTimersAndHotspotSizes)
{
    struct Case {
        const char* seconds;
        bool enabled;
        const char* expectedTimer; // empty: no timer line
    };
    // The timer is the seconds in milliseconds plus 1500: 2.5 gives 2500 + 1500 = 4000 and 0.1
    // gives 100 + 1500 = 1600. Zero, less than a millisecond, text that is no number and a
    // disabled timer give no line.
    const Case timers[] = {{"2.5", true, "parent.addFrameTimer(\"00009.htm\", 4000);  }\r\n"},
                           {"0.1", true, "parent.addFrameTimer(\"00009.htm\", 1600);  }\r\n"},
                           {"0", true, ""},
                           {"0.0004", true, ""},
                           {"abc", true, ""},
                           {"2.5", false, ""}};
    for (const Case& c : timers) {
        SCOPED_TRACE(c.seconds);
        storage::FrameSettings settings;
        // The setting is a decimal colour: 16777215 is FFFFFF in hexadecimal, which the body tag
        // below must show.
        settings.FrameBackground = "16777215";
        settings.TimerEnabled = c.enabled;
        settings.TimerSeconds = c.seconds;
        settings.TimerDestination = "Hall";
        WriteFrameSettings(*project, "Attic", settings);
        // Without this the next export would go to a numbered folder, and page() would read the
        // old one.
        QDir(output()).removeRecursively();
        clearBoxes();
        ASSERT_TRUE(exportAnswering());
        const QString attic = page("00008.htm");
        EXPECT_TRUE(attic.contains("<body bgcolor='FFFFFF' onLoad='parent.initializeFrame();'>\r\n"));
        // An empty expected text means that the function must close directly after showNextFrame,
        // with nothing in between.
        if (*c.expectedTimer)
            EXPECT_TRUE(attic.contains(QString("    parent.showNextFrame();\r\n") + c.expectedTimer));
        else
            EXPECT_TRUE(attic.contains("    parent.showNextFrame();\r\n  }\r\n}\r\n"));
    }

    // A 3 x 3 hotspot is written one pixel wide and high; a list switched off is written null.
    QList<FixtureHotspot> hall = web_game::HallHotspots();
    // The rectangle begins at 7, 9 and the page places it at 9, 11, two pixels further in each
    // direction, while the size of 3 shrinks to 1.
    hall[0].appearance = HotspotRect(7, 9, 3, 3);
    hall[0].click->ChangeVariablesLists = 0;
    hall[2].appearance.HasVisibilityCondition = 0;
    WriteFramePacks(*project, "Hall", hall);
    QDir(output()).removeRecursively();
    clearBoxes();
    ASSERT_TRUE(exportAnswering());
    const QString hallPage = page("00009.htm");
    EXPECT_TRUE(hallPage.contains("<div id='hotspot1' style='position:absolute; left:9px; top:11px; width:1px; height:1px;'>"
                                  "<img id='hotspotImg1' src='transparent.gif' width=1 height=1 "));
    // The fixture list counts from 0 and the page from 1, so hall[0] is hotspot[1] and hall[2] is
    // hotspot[3]. The third still carries an array, so its switch removes one list and leaves the
    // other.
    EXPECT_TRUE(hallPage.contains("hotspot[1] = new parent.hotspotClass('00010.htm','','',null,null,null,null,null,\"\");"));
    EXPECT_TRUE(hallPage.contains("hotspot[3] = new parent.hotspotClass('','','',null,null,new Array('v00002'),null,null,\"\");"));
}

} // namespace
