/*
 * Compiles a fixture game into a package of numbered files and checks the boxes, the file numbers,
 * the page text and the setup script that copies the package. Tests change the project on disk,
 * then go through compile() with fixed answers or compileGoingOn() when the number of boxes can
 * vary, and read the outcome from the recorded titles. One test instead calls the reading,
 * numbering and page steps directly, in that order. The application path and the project settings
 * are shared by the process, so the fixture sets the path anew for each test and clears it
 * afterwards.
 */
#include "../../fixtures_support/TempFolder.h"
#include "../PortableGame.h"
#include "../WebGame.h"

#include "platform/IniFile.h"
#include "platform/SkinnedMessageBox.h"
#include "publishing/HTMLExport.h"
#include "publishing/PortableExport.h"
#include "publishing/windows/ExportBoxes.h"
#include "storage/ProjectPaths.h"
#include "storage/ShellOpen.h"
#include "storage/TextCipher.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace publishing;

namespace {

// The list is sorted by name, and a folder that does not exist gives an empty one. Loops over the
// output folder therefore simply do nothing when a failed compile left no folder.
QStringList FolderEntries(const QString& path)
{
    return QDir(path).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// No separator is added, so the application folder constant has to end with one.
QString Shipped(const QString& name)
{
    return QString(VH_APPLICATION_DIR) + name;
}

// Goes on through every box, whichever show: "continue anyway", "continue", then "close".
class GoOnBoxes : public platform::ScopedRecordingSkinnedMessageBox {
public:
    platform::SkinnedMessageAnswer show(const platform::SkinnedMessageRequest& request) override
    {
        // The answer is queued just before the base class handles the same box, so neither the
        // number nor the order of the boxes has to be known. Titles not named here, errors
        // included, get "close".
        if (request.title == "The project has some warnings:")
            queueAnswer("continue anyway");
        else if (request.title == "A new folder will be created")
            queueAnswer("continue");
        else
            queueAnswer("close");
        return ScopedRecordingSkinnedMessageBox::show(request);
    }
};

// The PSP game compiled into a temporary folder with the shipped files of the build.
class PortableExportTest : public ::testing::Test {
protected:
    // The recorder is not created here, so boxes stays null until a compile helper or the test
    // itself makes one. titles() may only be called after that.
    void SetUp() override
    {
        ASSERT_TRUE(projectFolder.isValid() && outputFolder.isValid());
        project = std::make_unique<ProjectFixture>(projectFolder.path(), "Quest");
        portable_game::Write(*project);
        storage::ApplicationPaths().AppPath = VH_APPLICATION_DIR;
    }
    // The path outlives the fixture and is emptied so that it does not leak into other tests.
    void TearDown() override { storage::ApplicationPaths().AppPath.clear(); }

    // The slash at the end lets callers append a file name directly; the default name is the
    // software title plus " output".
    QString output(const QString& name = "Quest output") const { return outputFolder.path() + '/' + name + '/'; }
    // Compiles with the answers given in turn (the warnings question only shows when the check lists something).
    void compile(const QStringList& answers = {"continue", "close"})
    {
        boxes.reset(); // before the next one installs itself, since the old one uninstalls on destruction
        boxes = std::make_unique<platform::ScopedRecordingSkinnedMessageBox>();
        // Answers are taken in the order queued, so each list must follow the order of the boxes
        // that the project will bring up.
        for (const QString& answer : answers)
            boxes->queueAnswer(answer);
        // Nothing is returned here, so tests judge success by the title of the last box.
        CompilePortableWithBoxes(outputFolder.path());
    }
    // Meant for projects whose change may or may not bring up the warnings question, where a fixed
    // list of answers could get out of step.
    void compileGoingOn()
    {
        boxes.reset();
        boxes = std::make_unique<GoOnBoxes>();
        CompilePortableWithBoxes(outputFolder.path());
    }
    QString page(const QString& name, const QString& folder = QString()) const
    {
        // Latin-1 maps each byte to one character, so no byte is altered before the search. An
        // empty folder argument means the default output folder.
        return QString::fromLatin1(FileBytes((folder.isEmpty() ? output() : folder) + name));
    }
    QStringList titles() const
    {
        QStringList list;
        for (const auto& box : boxes->shown())
            list.append(box.title);
        return list;
    }
    // Reads one key of section 1 in the information file and deciphers it. The second argument is
    // the name of the package folder, not its path.
    QString info(const QString& key, const QString& name = "Quest output") const
    {
        return storage::DecryptText93(platform::ReadINIValue(output(name) + "00001.a", "1", key), 0);
    }

    // Destruction runs in reverse order, so the recorder and the project are gone before the
    // temporary folders are deleted.
    QTemporaryDir projectFolder, outputFolder;
    std::unique_ptr<ProjectFixture> project;
    std::unique_ptr<platform::ScopedRecordingSkinnedMessageBox> boxes;
};

TEST_F(PortableExportTest, PackageIsNumberedAndMatchesTheGoldenPages)
{
    // The unchanged game brings up no warnings, so two answers suffice. If warnings do appear, the
    // assertion below prints the text of the first box.
    compile();
    ASSERT_EQ(titles(), QStringList({"A new folder will be created", "Compilation Successfully Completed"}))
        << boxes->shown()[0].text.toStdString();
    EXPECT_EQ(FolderEntries(output()),
              QStringList({"00001.a", "00002.a", "00003.a", "00004.a", "00005.a", "00006.a", "00007.a", "00008.a", "00009.a",
                           "00010.a", "00011.a", "_Setup.exe", "_Setup.exe.manifest"}));
    // These are the files that are copied rather than generated: shipped files as 2 to 4 and 11,
    // project pictures as 5 to 7. The information file and the three pages are checked separately.
    const std::pair<const char*, QByteArray> copies[] = {
        {"00002.a", FileBytes(Shipped("portablehrglss.a"))}, {"00003.a", FileBytes(Shipped("portabletxtbck.a"))},
        {"00004.a", FileBytes(Shipped("portableblk.a"))},    {"00005.a", project->readFile("Areas/door.jpg")},
        {"00006.a", project->readFile("Frames/hall.jpg")},   {"00007.a", project->readFile("Icons/hand.png")},
        {"00011.a", FileBytes(Shipped("portablebkm.a"))},    {"_Setup.exe", FileBytes(Shipped("portablestp.a"))},
        {"_Setup.exe.manifest", FileBytes(Shipped("portablemfst.a"))}};
    for (const auto& [name, bytes] : copies) {
        // An empty source would let an empty copy pass, so the expected bytes are checked for
        // content first.
        EXPECT_FALSE(bytes.isEmpty()) << name;
        EXPECT_EQ(FileBytes(output() + name), bytes) << name;
    }
    // Comparing bytes does not reveal permissions, so the execute bit is tested on its own.
    EXPECT_TRUE(QFileInfo(output() + "_Setup.exe").isExecutable());

    // The information file: four enciphered keys in order, each without a blank at either end.
    EXPECT_EQ(info("1"), "Quest");
    // The values match the package: 8 is the number of the start page 00008.a, and 11 is the
    // highest number in use.
    EXPECT_EQ(info("3"), "8");
    EXPECT_EQ(info("4"), "11");
    EXPECT_EQ(info("5"), "Version 4.7.1");
    const QString infoText = page("00001.a");
    EXPECT_TRUE(infoText.startsWith("[1]")) << infoText.toStdString();
    // Reading by key says nothing about order, so positions in the raw text are compared. The line
    // break in front ties each match to the start of a line.
    EXPECT_LT(infoText.indexOf("\n1="), infoText.indexOf("\n3="));
    EXPECT_LT(infoText.indexOf("\n3="), infoText.indexOf("\n4="));
    EXPECT_LT(infoText.indexOf("\n4="), infoText.indexOf("\n5="));
    // The raw value must differ from the plain title, which shows that info() really had something
    // to decipher.
    EXPECT_NE(platform::ReadINIValue(output() + "00001.a", "1", "1"), "Quest");

    // With the variable set, even to an empty value, the golden pages are overwritten first and
    // the comparison below sets each page against itself.
    const bool update = qEnvironmentVariableIsSet("VH_UPDATE_GOLDEN");
    for (const char* name : {"00008.a", "00009.a", "00010.a"}) {
        SCOPED_TRACE(name);
        const QString golden = QStringLiteral(VH_PUBLISHING_GOLDEN_DIR "/portable/") + name;
        const QByteArray written = FileBytes(output() + name);
        if (update) {
            // Leaving the block closes the file, so the read that follows sees the complete
            // content.
            QFile file(golden);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(written);
        }
        EXPECT_EQ(written, FileBytes(golden));
    }
    // The engine closes the start page unchanged.
    EXPECT_TRUE(FileBytes(output() + "00008.a").endsWith(FileBytes(Shipped("portable.a")) + "\r\n"));
    // The pointer is given as parent.c00007.src, an image that the start page declares for
    // 00007.a, the copy of the hand picture.
    EXPECT_TRUE(page("00010.a").contains("\r\nhotspot[1] = new parent.hotspotClass('00009.a',parent.c00007.src,'',null,new "
                                         "Array('v00001'),null,null,null,\"\");\r\n"));
}

TEST_F(PortableExportTest, ThirdPackageGoesToANumberedFolderAndCanOpenIt)
{
    // Two empty folders occupy the plain name and the one ending in 2, so the first free name ends
    // in 3.
    QDir().mkpath(output("Quest output"));
    QDir().mkpath(output("Quest output2"));
    // The opener is installed before the compile, so that the folder request is recorded in it.
    storage::RecordingShellOpener shell;
    compile({"continue", "open with explorer"});
    ASSERT_EQ(boxes->shown().size(), 2);
    EXPECT_EQ(boxes->shown()[0].text, "A new folder named \"Quest output3\" will be created inside the folder that you have "
                                      "just selected, at the following location:\r\n\r\n" +
                                          output("Quest output3") +
                                          "\r\n\r\nThe new folder will contain all the files required to deploy your software.");
    EXPECT_EQ(boxes->shown()[0].icon, platform::SkinnedIcon::Information);
    EXPECT_EQ(boxes->shown()[1].text,
              "The \"Quest output3\" folder has been successfully created. The files that it contains can be redistributed "
              "freely. You are not allowed to modify them.\r\n\r\nClick \"Open with explorer\" to open the ouput folder now.");
    // The blanks at the end are part of the label, while the answer queued above is given without
    // them.
    EXPECT_EQ(boxes->shown()[1].buttons, QStringList({"Open with explorer   ", "Close"}));
    EXPECT_EQ(boxes->shown()[1].icon, platform::SkinnedIcon::Success);
    EXPECT_EQ(boxes->shown()[1].placement, platform::SkinnedPlacement::ScreenCentre);
    ASSERT_EQ(shell.opened.size(), 1);
    EXPECT_EQ(shell.opened[0], QUrl::fromLocalFile(output("Quest output3")));
    EXPECT_EQ(info("4", "Quest output3"), "11");
    // A folder that already exists is left as it was, with no package files added.
    EXPECT_TRUE(FolderEntries(output("Quest output")).isEmpty());
}

TEST_F(PortableExportTest, MissingFolderAndCancelCreateNothing)
{
    // The recorder is made by hand because compile() passes the existing output folder, and here
    // the path has to be one that does not exist.
    boxes = std::make_unique<platform::ScopedRecordingSkinnedMessageBox>();
    CompilePortableWithBoxes(outputFolder.path() + "/gone");
    ASSERT_EQ(titles(), QStringList({"Folder Not Found"}));
    EXPECT_EQ(boxes->shown()[0].text, "The folder that you selected was not found. Please try again.");
    EXPECT_EQ(boxes->shown()[0].icon, platform::SkinnedIcon::Stop);

    // A cursor without its PNG twin makes the warnings question show; cancel there or at the
    // folder question.
    QList<FixtureHotspot> hall = portable_game::HallHotspots();
    hall[0].appearance.Cursor = "eye.cur";
    WriteFramePacks(*project, "Hall", hall);
    for (int cancelAt = 0; cancelAt < 2; ++cancelAt) {
        SCOPED_TRACE(cancelAt);
        // Round 0 cancels at the warnings and round 1 at the folder question, so one and then two
        // boxes are expected.
        compile(cancelAt == 0 ? QStringList{"cancel"} : QStringList{"continue anyway", "cancel"});
        EXPECT_EQ(boxes->shown().size(), cancelAt + 1);
        EXPECT_TRUE(FolderEntries(outputFolder.path()).isEmpty());
        // No override cursor may remain after a cancelled compile, or the pointer would stay
        // changed for the whole application.
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
}

TEST_F(PortableExportTest, CursorsWithoutTheirTwinAreReportedAndLeftOut)
{
    QList<FixtureHotspot> hall = portable_game::HallHotspots();
    // Two hotspots use the same absent cursor. The general explanation must then appear once, but
    // the line that names the cursor twice, once for each use.
    hall[0].appearance.Cursor = "eye.cur";
    hall[2].appearance.Cursor = "eye.cur";
    WriteFramePacks(*project, "Hall", hall);
    compile({"continue anyway", "continue", "close"});
    ASSERT_EQ(titles(), QStringList({"The project has some warnings:", "A new folder will be created",
                                     "Compilation Successfully Completed"}));
    const QString warnings = boxes->shown()[0].text;
    EXPECT_EQ(warnings.count("for every cursor there must be two files with the same name"), 1) << warnings.toStdString();
    EXPECT_EQ(warnings.count("The cursor named \"eye.png\" was not found. That cursor is used in frame \"Hall\"."), 2);
    const QString hallPage = page("00009.a");
    // The second argument is the pointer, empty here since the cursor was dropped. The hotspot
    // itself and its destination stay.
    EXPECT_TRUE(hallPage.contains("hotspot[1] = new parent.hotspotClass('00010.a','','',"));
    EXPECT_TRUE(hallPage.contains("hotspot[3] = new parent.hotspotClass('',''"));
    EXPECT_FALSE(hallPage.contains("<div id='cursor1'"));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// One change to the game at a time, and the lines it must give (or must not give) in a page.
TEST_F(PortableExportTest, PageLinesFollowTheHotspotsAndFrames)
{
    // Each change receives new copies of the Hall hotspots, the Vault settings and the Vault
    // hotspots. An empty page name means that both frame pages are searched together.
    struct Case {
        const char* what;
        std::function<void(QList<FixtureHotspot>& hall, storage::FrameSettings& vault, QList<FixtureHotspot>& vaultSpots)> change;
        const char* page;
        QStringList present;
        QStringList absent;
    };
    // For the timers, the page gives the seconds in milliseconds plus 1500, so 2.5 becomes 2500 +
    // 1500 = 4000. A value of 0 or 0.0004 leaves the call out altogether instead of writing a
    // timer of 1500.
    const Case cases[] = {
        {"frame without hotspots",
         [](auto&, auto&, auto& spots) { spots.clear(); },
         "00010.a",
         {"\r\nvar hotspotsCount = 0;\r\nvar hotspot;\r\nhotspot = new Array;\r\n</script>\r\n"},
         {"hotspot[", "<div id='hotspot", "<div id='cursor1'"}},
        {"empty destination and link switched off",
         [](auto& hall, auto&, auto& spots) {
             // The two ways to have no destination are tried together: an empty target in Hall,
             // and in Vault a target that stays set while its link is off. Both must give an empty
             // first argument.
             hall[0].click->TargetFrame.clear();
             spots[0].click->GoToFrame = 0;
         },
         "",
         {"hotspot[1] = new parent.hotspotClass('',parent.c00007.src,'',"},
         {"('00009.a'", "('00010.a'"}},
        {"default pointer in any case",
         [](auto& hall, auto&, auto&) {
             // "DEFAULT" and a cursor without a PNG both give an empty pointer, while "Hand.cur"
             // still finds hand.png despite the capital. As the check has emptied the unusable
             // one, a single pointer remains and is numbered cursor1.
             hall[0].appearance.Cursor = "DEFAULT";
             hall[1].appearance.Cursor = "gone.cur";
             hall[2].appearance.Cursor = "Hand.cur";
         },
         "00009.a",
         {"hotspot[1] = new parent.hotspotClass('00010.a','','',",
          "hotspot[2] = new parent.hotspotClass('','',''",
          "hotspot[3] = new parent.hotspotClass('',parent.c00007.src,'00005.a',",
          "<div id='cursor1' style='position:absolute; left:0px; top:0px;'><img width=1 height=1 src='00007.a' /></div>\r\n"},
         {"<div id='cursor2'"}},
        {"restart piece needs both flags",
         [](auto& hall, auto&, auto&) {
             // Hotspot 1 gains the restart flag and hotspot 3 loses its picture, and then neither
             // may name the picture 00005.a any more.
             hall[0].click->RestartAnimation = true;
             hall[2].appearance.HasPicture = false;
         },
         "00009.a",
         {"hotspot[1] = new parent.hotspotClass('00010.a',parent.c00007.src,'',",
          "hotspot[3] = new parent.hotspotClass('',parent.c00007.src,'',",
          "onmouseover='parent.hotspotInHandler(3,this)'></div>\r\n"},
         {"'00005.a',"}},
        {"timer of 0.0004 s",
         [](auto&, auto& vault, auto&) { vault.TimerSeconds = "0.0004"; },
         "00010.a",
         {"<body bgcolor='FF0000' onload='parent.initializeFrame();'>\r\n"},
         {"addFrameTimer"}},
        {"timer of 0 s",
         [](auto&, auto& vault, auto&) { vault.TimerSeconds = "0"; },
         "00010.a",
         {"<body bgcolor='FF0000' onload='parent.initializeFrame();'>\r\n"},
         {"addFrameTimer"}},
        {"timer of 2.5 s",
         [](auto&, auto& vault, auto&) { vault.TimerSeconds = "2.5"; },
         "00010.a",
         {"<body bgcolor='FF0000' onload='parent.initializeFrame(); parent.addFrameTimer(\"00009.a\", 4000);'>\r\n"},
         {}},
        {"lists switched off",
         [](auto& hall, auto&, auto&) {
             // A list that is switched off becomes null in its own position, so later arguments do
             // not move. Hotspot 3 keeps the array of its other list.
             hall[0].click->ChangeVariablesLists = 0;
             hall[2].appearance.HasVisibilityCondition = 0;
         },
         "00009.a",
         {"hotspot[1] = new parent.hotspotClass('00010.a',parent.c00007.src,'',null,null,null,null,null,\"\");",
          "hotspot[3] = new parent.hotspotClass('',parent.c00007.src,'00005.a',null,null,new Array('v00002'),null,null,\"\");"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The lists are built anew in each round, so the changes of one case do not carry over
        // into the next.
        QList<FixtureHotspot> hall = portable_game::HallHotspots();
        QList<FixtureHotspot> vaultSpots = portable_game::VaultHotspots();
        storage::FrameSettings vault = portable_game::VaultSettings("1");
        c.change(hall, vault, vaultSpots);
        WriteFramePacks(*project, "Hall", hall);
        WriteFrameSettings(*project, "Vault", vault);
        // The old Vault packs are deleted before new ones are written, so nothing of the previous
        // case can be read, even when the new list is empty. For a file that does not exist,
        // remove just returns false.
        QFile::remove(project->path() + "/FramesData/Vault.fm0");
        QFile::remove(project->path() + "/FramesData/Vault.fm2");
        QFile::remove(project->path() + "/FramesData/Vault.fm3");
        WriteFramePacks(*project, "Vault", vaultSpots);
        // If the old output stayed, the package would go to a numbered folder and page() would
        // read the previous result.
        QDir(output()).removeRecursively();
        compileGoingOn();
        ASSERT_EQ(titles().last(), "Compilation Successfully Completed");
        // The first character is tested: it is the terminating zero for an empty name, which
        // selects both pages.
        const QString text = *c.page ? page(c.page) : page("00009.a") + page("00010.a");
        for (const QString& line : c.present)
            EXPECT_TRUE(text.contains(line)) << line.toStdString() << "\n" << text.toStdString();
        for (const QString& line : c.absent)
            EXPECT_FALSE(text.contains(line)) << line.toStdString();
    }
}

// The project files cannot hold a double quote in a message, but a message is written
// percent-encoded whatever it holds, so nothing in it can end its line or its string.
TEST_F(PortableExportTest, MessageWithQuotesAndLineBreaksStaysOnItsLine)
{
    // The project is read directly, without the check that empties unusable pointers, so the page
    // writer has to deal with such values by itself.
    ExportBoxes questions(ExportKind::Portable);
    ProjectData data = ReadProjectData(false, questions);
    // RecordAt counts from 1 like the page, so this is hotspot[2]. The reference matters:
    // replacing a field has to change the data that is written later.
    ProjectRecord& hotspot = RecordAt(RecordOf(data.frames, "Hall").hotspots(), 2);
    // The characters are written in hexadecimal without a leading zero: S becomes %53, the
    // carriage return %D and the line feed %A. Quotes and angle brackets are encoded too, so the
    // closing script tag cannot take effect.
    hotspot.replace("textmessage", QString("Say \"hi\"\r\n</script>\nbye"));
    // A pointer that the check did not empty yet has no PNG twin: '' and no preload, but it keeps
    // its number among the frame's pointers.
    RecordAt(RecordOf(data.frames, "Hall").hotspots(), 1).replace("mousepointer", QString("gone.cur"));
    // Numbering comes after both changes and before the pages, since the pages refer to files and
    // pointers by these numbers.
    NumberProjectData(data);
    QTemporaryDir folder;
    // False means success here. The 8 is the number of the start page, and Hall follows as
    // 00009.a.
    ASSERT_FALSE(GenerateHTMLFilesAsMultiplePages(folder.path() + '/', 8, data.frames, data.variables, data.files));
    const QString hall = page("00009.a", folder.path() + '/');
    EXPECT_TRUE(hall.contains("\r\nhotspot[2] = new parent.hotspotClass('','','',null,null,null,null,null,"
                              "\"%53%61%79%20%22%68%69%22%D%A%3C%2F%73%63%72%69%70%74%3E%A%62%79%65\");\r\n"));
    EXPECT_TRUE(hall.contains("\r\nhotspot[1] = new parent.hotspotClass('00010.a','','',"));
    // The unusable pointer holds number 1 and writes no image, so the hand pointer is cursor2.
    // After a normal check it would have been cursor1.
    EXPECT_TRUE(hall.contains("\r\n<div id='cursor2' style='position:absolute; left:0px; top:0px;'><img width=1 height=1 "
                              "src='00007.a' /></div>\r\n"));
    EXPECT_FALSE(hall.contains("<div id='cursor1'"));
}

TEST_F(PortableExportTest, ProjectWithoutVariablesDeclaresNone)
{
    project->writeVariables({}, {});
    // The hotspots go as well, because in the unchanged game they refer to variables that no
    // longer exist.
    WriteFramePacks(*project, "Hall", {});
    WriteFramePacks(*project, "Vault", {});
    compileGoingOn();
    ASSERT_EQ(titles().last(), "Compilation Successfully Completed");
    const QString start = page("00008.a");
    EXPECT_FALSE(start.contains("var v0"));
    // The start frame line must follow the image line directly, which shows that no variable
    // declaration stands between them.
    EXPECT_TRUE(start.contains("<script>\r\nvar c00007 = new Image; c00007.src='00007.a';\r\nvar iFrm = '00009.a';\r\n"));
    for (const char* key : {"1", "3", "4", "5"})
        EXPECT_FALSE(info(key).isEmpty()) << key;
}

TEST_F(PortableExportTest, MissingShippedFileRemovesTheOutputFolder)
{
    // The two files are needed at different stages: the first while the pages are generated, the
    // second in the compile step around it. Each stage reports under its own title and error text.
    for (const QString& missing : {QString("portable.a"), QString("portablestp.a")}) {
        SCOPED_TRACE(missing.toStdString());
        QTemporaryDir application;
        for (const QString& name : ShippedPortableFiles()) {
            if (name != missing)
                QFile::copy(Shipped(name), application.path() + '/' + name);
        }
        // The slash is added because shipped names are appended to this path as they are.
        storage::ApplicationPaths().AppPath = application.path() + '/';
        compile();
        EXPECT_EQ(titles().last(), missing == "portable.a" ? "Unable to generate HTML files" : "Unable to compile the project");
        EXPECT_TRUE(boxes->shown().last().text.startsWith(missing == "portable.a"
                                                              ? "Error in GenerateHTMLFilesAsMultiplePages(...). "
                                                              : "Error in CompilePortable(...). "));
        // The check runs in each round, so the second file is also tried with an empty output
        // folder.
        EXPECT_TRUE(FolderEntries(outputFolder.path()).isEmpty());
    }
}

TEST_F(PortableExportTest, TitleThatIsNoFolderNameGetsTheBadNameBox)
{
    // The folder name would become "../Escape output", which lies beside the chosen folder, and
    // the last check looks there.
    storage::ProjectSettings().SoftwareTitle = "../Escape";
    compile();
    EXPECT_EQ(titles().last(), "Bad file name or number");
    EXPECT_TRUE(boxes->shown().last().text.startsWith("Error in CompilePortable(). Please make sure that the destination"));
    EXPECT_TRUE(FolderEntries(outputFolder.path()).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(outputFolder.path() + "/../Escape output"));
}

TEST_F(PortableExportTest, NumberingPastTheLimitWritesNothing)
{
    // 32763 pictures: the last file would be 32763 + 2 + 6.
    QDir().mkpath(project->path() + "/Areas");
    for (int i = 0; i < 32763; ++i) {
        // The numbers are padded to five digits, from p00000.gif to p32762.gif, so all names are
        // distinct. Each file is closed at the end of its round, which keeps the number of open
        // handles low.
        QFile file(project->path() + QString("/Areas/p%1.gif").arg(i, 5, 10, QChar('0')));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    compile();
    EXPECT_EQ(titles().last(), "Unable to compile the project");
    EXPECT_TRUE(boxes->shown().last().text.startsWith("Error in CompilePortable(...). "));
    // The sum above is 32771. The compile has to fail without leaving a folder behind.
    EXPECT_TRUE(FolderEntries(outputFolder.path()).isEmpty());
}

// Every project file that the package reads, cut short or filled with garbage: no crash, a box
// for what could not be read, nothing written outside the output folder.
TEST_F(PortableExportTest, DamagedProjectFilesAreReportedNeverFatal)
{
    const QStringList files = {"Config/Variables", "Frames/Hall.fme", "FramesData/Hall.fm2", "FramesData/Vault.fm3",
                               "Icons/hand.png", "Frames/hall.jpg"};
    for (const QString& name : files) {
        const QByteArray original = project->readFile(name);
        // The second sample holds a zero byte, so its length of 8 is given explicitly; otherwise
        // it would stop after two bytes.
        const QList<QByteArray> damaged = {original.left(original.size() / 2), QByteArray("\"\xff\x00,#\r\n\"", 8),
                                           QByteArray(3000, '\xfe')};
        for (const QByteArray& bytes : damaged) {
            SCOPED_TRACE(name.toStdString() + " of " + std::to_string(bytes.size()) + " bytes");
            project->writeFile(name, bytes);
            // Starting from an empty folder keeps the package name without a number, which the
            // check on the entries below relies on.
            QDir(outputFolder.path()).removeRecursively();
            QDir().mkpath(outputFolder.path());
            // How many boxes appear depends on the kind of damage, so the recorder that answers by
            // title is used.
            compileGoingOn();
            ASSERT_FALSE(titles().isEmpty());
            // A failed compile may leave nothing and a successful one exactly this folder;
            // anything else would have been written outside it.
            for (const QString& entry : FolderEntries(outputFolder.path()))
                EXPECT_EQ(entry, "Quest output");
            for (const QString& entry : FolderEntries(output()))
                EXPECT_TRUE(QFileInfo(output() + entry).isFile()) << entry.toStdString();
            // Error paths have to restore the pointer as well, not only a compile that succeeds.
            EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        }
        // The intact content returns before the next file is damaged, so the faults are tested one
        // by one.
        project->writeFile(name, original);
    }
}

TEST_F(PortableExportTest, SetupCopiesThePackageAndRefusesForeignFiles)
{
    compile();
    ASSERT_EQ(titles().last(), "Compilation Successfully Completed");
    QTemporaryDir card;
    const QString target = card.path() + "/PSP/GAME/Quest";
    // The setup file is run through sh, so in this build it has to be a shell script. Paths are
    // passed as separate arguments, so the blank in "Quest output" needs no quoting. The wait has
    // no time limit.
    const auto setup = [&](const QString& folder) {
        QProcess process;
        process.start("sh", {output() + "_Setup.exe", folder});
        process.waitForFinished(-1);
        return process.exitCode();
    };
    // None of the folders below the temporary one exists yet, so the setup has to create the whole
    // path.
    ASSERT_EQ(setup(target), 0);
    EXPECT_EQ(FolderEntries(target), FolderEntries(output()));
    for (const QString& entry : FolderEntries(output()))
        EXPECT_EQ(FileBytes(target + '/' + entry), FileBytes(output() + entry)) << entry.toStdString();
    // Copying again over its own files works.
    EXPECT_EQ(setup(target), 0);

    // A folder of someone else's files that happen to share a name is left alone.
    const QString foreign = card.path() + "/Notes";
    QDir().mkpath(foreign);
    // The name is one that the package uses too, but the content is different, so a copy by name
    // alone would destroy it.
    QFile note(foreign + "/00005.a");
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.write("my own notes");
    // The file is closed before the setup starts, so that the other process finds the text on
    // disk.
    note.close();
    EXPECT_NE(setup(foreign), 0);
    EXPECT_EQ(FileBytes(foreign + "/00005.a"), "my own notes");
    // The refusal must come before the first copy: not even files whose names are free may be
    // added.
    EXPECT_EQ(FolderEntries(foreign), QStringList({"00005.a"}));
    // An empty destination must be refused too, with an exit code other than zero.
    EXPECT_NE(setup(""), 0);
}

} // namespace
