/*
 * Checks the rules for file names and titles, the lookup and counting of a project's frames, and
 * the opening of help pages and web sites. Recorders stand in for message boxes and for the shell,
 * so nothing appears or opens and each test can compare what would have been shown. Real files in
 * a temporary folder serve the lookups. Project and application paths are process-wide, so tests
 * set them first and clear them afterwards.
 */
#include "storage/HelpAndWebLinks.h"
#include "storage/ProjectFrames.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"
#include "storage/ShellOpen.h"
#include "storage/Validation.h"
#include "storage/windows/ValidationBoxes.h"

#include "platform/MessageBox.h"
#include "platform/SkinnedMessageBox.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

using namespace storage;

TEST(Validation, HasInvalidFileNameCharsAnswersNoForAnyOfTenCharacters)
{
    // Each of the ten refused characters appears in one of these names. The answer is 7 for a
    // refused name and 0 for an acceptable one; an empty name and accented letters are accepted.
    for (const char* bad : {"a,b", "a\\b", "a/b", "c:", "*", "what?", "\"q\"", "<", ">", "a|b"})
        EXPECT_EQ(HasInvalidFileNameChars(bad), 7) << bad;
    for (const char* good : {"", "Hall 2", "frame_1.old", "été"})
        EXPECT_EQ(HasInvalidFileNameChars(good), 0) << good;
    EXPECT_TRUE(ContainsQuote("say \"hi\""));
    EXPECT_FALSE(ContainsQuote("say 'hi'"));
}

TEST(Validation, FixedMessages)
{
    // Must exist before the three calls below, whose boxes it keeps in calling order.
    platform::ScopedRecordingMessageBox boxes;
    ShowInvalidFileNameChars();
    ShowNoQuotesAllowed();
    ShowObsoleteAudioMessage();
    ASSERT_EQ(boxes.shown().size(), 3);
    EXPECT_EQ(boxes.shown()[0].title, "");
    EXPECT_EQ(boxes.shown()[0].icon, platform::MessageIcon::Warning);
    EXPECT_EQ(boxes.shown()[0].text,
              "Sorry, a filename cannot contain any of the following characters:\n\" \\ / : * ? < > | ,");
    EXPECT_EQ(boxes.shown()[1].title, "");
    EXPECT_EQ(boxes.shown()[1].icon, platform::MessageIcon::Information);
    EXPECT_EQ(boxes.shown()[1].text, "You cannot use quotation marks: \"");
    EXPECT_EQ(boxes.shown()[2].title, "OBSOLETE DATA FOUND");
    EXPECT_EQ(boxes.shown()[2].icon, platform::MessageIcon::Information);
    EXPECT_TRUE(boxes.shown()[2].text.startsWith("This hotpsot contains obsolete audio information."));
    EXPECT_TRUE(boxes.shown()[2].text.contains("(not 'cancel').\n\nWhen the obsolete"));
    EXPECT_TRUE(boxes.shown()[2].text.endsWith("moved to Channel7.\n\nClick 'OK' to continue."));
}

TEST(Validation, CheckTitleCharactersReportsTheFirstCharacterAboveAscii)
{
    platform::ScopedRecordingSkinnedMessageBox boxes;
    EXPECT_EQ(CheckTitleCharacters("Castle Quest 2!"), 1);
    EXPECT_TRUE(boxes.shown().isEmpty());

    const QString title = QString::fromUtf8("Château € Noël");
    // Three characters of this title are outside ASCII, yet there is one box and it names only the
    // first. The answer is 2 for a refused title and 1 for a good one.
    EXPECT_EQ(CheckTitleCharacters(title), 2);
    EXPECT_EQ(title, QString::fromUtf8("Château € Noël"));
    ASSERT_EQ(boxes.shown().size(), 1);
    const platform::SkinnedMessageRequest& box = boxes.shown()[0];
    EXPECT_EQ(box.title, QString::fromUtf8("Invalid character in project title (â)"));
    // The eight backslashes in the source are four in the message itself.
    EXPECT_EQ(box.text, QString::fromUtf8(
                            "The \"Software Title\" that you have specified in the Project Properties contains the "
                            "following character: â\\\\\\\\That character is not supported by the compilation method "
                            "that you have chosen. Please replace the character with another one (to do so, click "
                            "\"Project Properties...\")"));
    EXPECT_EQ(box.buttons, QStringList({"Close"}));
    EXPECT_EQ(box.icon, platform::SkinnedIcon::Stop);
    EXPECT_EQ(box.placement, platform::SkinnedPlacement::BelowMainTitle);
    EXPECT_FALSE(box.neverDisplayAgainOption);
    EXPECT_FALSE(box.showOptionList);
    EXPECT_EQ(box.owner, nullptr);

    // A character that the Windows code page lacks is refused as well, named whole.
    EXPECT_EQ(CheckTitleCharacters(QString::fromUtf8("Game 🎲")), 2);
    // The die takes two UTF-16 units in a QString, so taking a single unit would show half a
    // character. last() is needed because the box of the earlier title is still recorded.
    EXPECT_EQ(boxes.shown().last().title, QString::fromUtf8("Invalid character in project title (🎲)"));
}

namespace {

// Points the global project paths into a temporary folder, and resets them before that folder
// member is destroyed so that no later test inherits them.
struct ProjectScope {
    TempFolder dir;
    ProjectScope() { SetProjectPaths(dir.path() + "Hall"); }
    ~ProjectScope() { ResetProjectPaths(); }
};

} // namespace

TEST(ProjectFrames, FrameExistsLooksForTheSettingsFileOnly)
{
    ProjectScope project;
    // Asked for as "kitchen", this file must still be found, so upper and lower case do not matter
    // in the name or the extension.
    project.dir.write("Hall/Frames/Kitchen.FME");
    // A data file alone does not make a frame exist, so "Cellar" is answered with 7.
    project.dir.write("Hall/FramesData/Cellar.fm0");
    // Would match an empty frame name if the name were simply joined to the extension; the empty
    // name must be refused all the same.
    project.dir.write("Hall/Frames/.fme");
    EXPECT_EQ(FrameExists("kitchen"), 0);
    EXPECT_EQ(FrameExists("Cellar"), 7);
    EXPECT_EQ(FrameExists(""), 7);
    // A star is no wildcard here, although Kitchen.FME would match it.
    EXPECT_EQ(FrameExists("*"), 7);
    // Without project paths the same name that was found above is no longer found.
    ResetProjectPaths();
    EXPECT_EQ(FrameExists("kitchen"), 7);
}

TEST(ProjectFrames, CountProjectFramesCountsVisibleSettingsFiles)
{
    ProjectScope project;
    project.dir.write("Hall/Frames/a.fme");
    project.dir.write("Hall/Frames/B.FME");
    // The hidden file, the file with another extension and the folder named like a frame must all
    // be left out, which leaves a.fme and B.FME.
    project.dir.write("Hall/Frames/.hidden.fme");
    project.dir.write("Hall/Frames/a.lks");
    project.dir.mkdir("Hall/Frames/folder.fme");
    EXPECT_EQ(CountProjectFrames(), 0); // no project name: no project open
    ProjectSettings().ProjectName = "Hall";
    EXPECT_EQ(CountProjectFrames(), 2);
    // The project name is still set here, so the missing folder path alone must bring the count to
    // 0.
    ProjectPaths().FramesPath.clear();
    EXPECT_EQ(CountProjectFrames(), 0);
    // ProjectScope resets only the paths, so the shared project name has to be cleared by hand.
    ProjectSettings().ProjectName.clear();
}

TEST(HelpAndWebLinks, HelpDocumentsOpenFromTheApplicationFolder)
{
    // Takes the place of the real shell: it notes each address and reports success or failure
    // according to its answer field.
    RecordingShellOpener shell;
    TempFolder dir;
    // The spelling on disk is expected again in the opened address below, so the page is looked up
    // without regard to case and opened under its real name.
    dir.write("App/help/Index.HTM");
    dir.write("App/help/vbscript.htm");
    ApplicationPaths().AppPath = dir.path() + "App/";
    EXPECT_TRUE(OpenHelpIndex().isEmpty());
    EXPECT_TRUE(OpenVBScriptHelp().isEmpty());
    shell.answer = false;
    EXPECT_TRUE(OpenHelpIndex().isEmpty()) << "the index reports only a missing page";
    const platform::MessageRequests boxes = OpenVBScriptHelp();
    // Cleared before the checks, because a failing ASSERT leaves the test at once and would leave
    // the global path set.
    ApplicationPaths().AppPath.clear();

    // All four calls reached the shell, the two failing ones included; only the VBScript page
    // turned its failure into a box.
    ASSERT_EQ(shell.opened.size(), 4);
    EXPECT_EQ(shell.opened[0], QUrl::fromLocalFile(dir.path() + "App/help/Index.HTM"));
    EXPECT_EQ(shell.opened[1], QUrl::fromLocalFile(dir.path() + "App/help/vbscript.htm"));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].title, "Error");
    EXPECT_EQ(boxes[0].text, "Error opening help file.");
    EXPECT_EQ(boxes[0].icon, platform::MessageIcon::Warning);
}

TEST(HelpAndWebLinks, AMissingHelpFolderOrPageIsReportedAndNothingOpens)
{
    RecordingShellOpener shell;
    TempFolder dir;
    // Two ways to miss a page: NoHelp has no help folder at all, while Partial has the folder and
    // the index but not the page asked for.
    dir.mkdir("NoHelp");
    dir.write("Partial/Help/index.htm");
    platform::MessageRequests boxes;
    for (const char* folder : {"NoHelp/", "Partial/"}) {
        ApplicationPaths().AppPath = dir.path() + folder;
        boxes += OpenVBScriptHelp();
    }
    ApplicationPaths().AppPath = dir.path() + "NoHelp/";
    boxes += OpenHelpIndex();
    boxes += OpenHelpPageReportingFailure("plugin_properties.htm");
    // Only returns its result and adds no box, so the total below stays at four.
    EXPECT_EQ(OpenHelpPage("plugin_properties.htm"), HelpOpening::Missing);
    ApplicationPaths().AppPath.clear();

    EXPECT_TRUE(shell.opened.isEmpty());
    ASSERT_EQ(boxes.size(), 4);
    for (const auto& box : boxes) {
        EXPECT_EQ(box.title, "Help");
        EXPECT_TRUE(box.text.startsWith("The help could not be found.")) << box.text.toStdString();
        EXPECT_EQ(box.icon, platform::MessageIcon::Warning);
    }
    // The boxes follow the calls: 0 and 1 are the VBScript page in the two folders, 2 is the index
    // and 3 is the plugin page.
    EXPECT_TRUE(boxes[0].text.contains(dir.path() + "NoHelp/Help")) << "names where it looked";
    EXPECT_TRUE(boxes[1].text.contains("vbscript.htm"));
    EXPECT_TRUE(boxes[3].text.contains("plugin_properties.htm"));
}

TEST(HelpAndWebLinks, WebSiteLinksAskFirst)
{
    const QString site = QString::fromUtf16(ProductWebSite);
    platform::ScopedRecordingMessageBox boxes;
    RecordingShellOpener shell;

    // The queued answer serves only the first question. The second and third calls get the
    // recorder's own default, which lets the visit go ahead.
    boxes.queueAnswer(platform::AnswerCancel);
    EXPECT_FALSE(VisitWebSite(platform::AskWithBox()));
    EXPECT_TRUE(shell.opened.isEmpty());
    EXPECT_TRUE(VisitWebSite(platform::AskWithBox()));
    shell.answer = false;
    // The user agreed this time, so false reports that the shell could not open the address.
    EXPECT_FALSE(VisitWebSite(platform::AskWithBox()));
    ASSERT_EQ(boxes.shown().size(), 3);
    EXPECT_EQ(boxes.shown()[0].text, "The URL of the Varnholt website is: " + site
                                         + "\n\nTo visit it now you must be connected to the Internet.\n\n"
                                           "Click OK to continue...");
    EXPECT_EQ(boxes.shown()[0].title, "");
    EXPECT_EQ(boxes.shown()[0].buttons, platform::MessageButtons::OkCancel);
    EXPECT_EQ(boxes.shown()[0].icon, platform::MessageIcon::Information);
    // Two addresses for three questions: the cancelled visit never reached the shell, but the
    // failed one did.
    EXPECT_EQ(shell.opened, QList<QUrl>({QUrl(site), QUrl(site)}));

    // Both recorders are emptied so that the counts and positions below start again from zero.
    boxes.clear();
    shell.opened.clear();
    boxes.queueAnswer(platform::AnswerCancel);
    VisitPluginsWebSite(platform::AskWithBox());
    VisitPluginsWebSite(platform::AskWithBox());
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[0].text,
              "To visit the Plugins Website you must be connected to the Internet. Click 'OK' when ready.");
    EXPECT_EQ(boxes.shown()[0].buttons, platform::MessageButtons::OkCancel);
    // The shell still answers with failure here, but it records the attempt anyway. One address
    // for two calls shows that the cancelled one opened nothing.
    EXPECT_EQ(shell.opened, QList<QUrl>({QUrl(site + "plugins.htm")}));
}
