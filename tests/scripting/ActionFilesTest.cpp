// The members of "Action" that reach files, programs, documents and the settings store, and the
// rule that keeps every file name a script passes inside the game's folder.
#include "ActionTestSupport.h"

#include "platform/IniFile.h"
#include "storage/MediaNames.h"

#include <QDir>
#include <QUrl>

namespace {

// A file outside the game's folder that no member may touch.
struct Outside {
    // A temporary folder of its own, apart from the game's, so a write that escapes changes a file
    // the test can read back.
    TempFolder folder;
    QString ini() const { return folder.file("victim.ini"); }
};

} // namespace

// Six members are tried with seven names each. Every pair must leave the script running, show
// exactly one box with the member's own wording and the name as it was passed, and make no call to
// the game.
TEST_F(ActionTest, NamesOutsideTheGameFolderAreRefusedWithTheMembersBox)
{
    Outside outside;
    outside.folder.write("victim.ini", "[General]\r\nKey=kept\r\n");
    outside.folder.write("tool", "#!/bin/sh\n");
    const QString absolute = outside.ini();
    // The ways out of the folder: an absolute path, parent steps with either slash, a path that
    // enters External and then climbs two levels, a drive path, a path relative to a drive, and a
    // network share. The Windows forms must be refused on other systems too.
    const QString names[] = {
        absolute,
        "..\\victim.ini",
        "../victim.ini",
        "External/../../victim.ini",
        "C:\\Windows\\win.ini",
        "C:victim.ini",
        "\\\\server\\share\\victim.ini",
    };
    // ReadINI and DDir return a value, so their statements also check that a refused name gives an
    // empty text, not the content or name of an outside file.
    struct Member {
        const char* call;   // %1 is the quoted name
        const char* step;   // the box's step text
    } members[] = {
        {"Action.OpenFile %1", " Error opening the file titled '"},
        {"Action.OpenExeFileAndWait %1", " Error opening the file titled '"},
        {"x = Action.ReadINI(%1, \"General\", \"Key\") : If x <> \"\" Then Err.Raise 1000", " Unable to read the INI file '"},
        {"Action.WriteINI %1, \"General\", \"Key\", \"changed\"", " Unable to write the INI file '"},
        {"x = Action.DDir(%1, 0) : If x <> \"\" Then Err.Raise 1000", " Unable to search for '"},
        {"Action.SaveAPicture Action, %1", " Unable to save the picture to the file '"},
    };
    for (const Member& member : members) {
        for (const QString& name : names) {
            // Both lists are cleared for each pair, so that one box and no calls can be blamed on
            // this statement alone.
            messages.clear();
            link.calls.clear();
            // A quote inside a VBScript string is written twice, so the name is escaped before it
            // is placed in the statement.
            const QString quoted = '"' + QString(name).replace('"', "\"\"") + '"';
            const QString statement = QString::fromLatin1(member.call).arg(quoted);
            ASSERT_EQ(run(statement), 0) << qPrintable(statement);
            ASSERT_EQ(boxTexts().size(), 1) << qPrintable(statement);
            EXPECT_TRUE(boxTexts()[0].contains(QString::fromLatin1(member.step) + name)) << qPrintable(boxTexts()[0]);
            EXPECT_TRUE(boxTexts()[0].contains("Only files inside the game's folder can be used.")) << qPrintable(statement);
            // OpenExeFileAndWait normally disables the window and stops the timer before it starts
            // a program; an empty list shows that the name is checked before any of that.
            EXPECT_TRUE(link.calls.isEmpty()) << qPrintable(statement + " " + link.calls.join(';'));
        }
    }
    // WriteINI was given this very path, both directly and through parent steps, so the unchanged
    // bytes show that none of those writes reached it.
    EXPECT_EQ(outside.folder.read("victim.ini"), QByteArray("[General]\r\nKey=kept\r\n"));
    // A refused program must not leave the game with its frame timer switched off.
    EXPECT_TRUE(link.frameTimer);
}

TEST_F(ActionTest, NamesInsideTheGameFolderResolve)
{
    game.write("External/Readme.txt", "x");
    game.write("Docs/Manual.txt", "x");
    // Names are matched to files without regard to case, and the game is handed the spelling found
    // on disk: "readme.TXT" opens External/Readme.txt. Backslashes, doubled slashes and "./" are
    // accepted as well.
    struct Case {
        QString name;
        QString opened;
    } cases[] = {
        {"readme.TXT", game.file("External/Readme.txt")},                   // a bare name: the External folder
        {"Docs\\manual.txt", game.file("Docs/Manual.txt")},                  // a folder part: the game folder
        {game.path() + "Docs/Manual.txt", game.file("Docs/Manual.txt")},     // built from GetPath(0)
        {"./Docs//Manual.txt", game.file("Docs/Manual.txt")},
    };
    for (const Case& c : cases) {
        link.calls.clear();
        ASSERT_EQ(run("Action.OpenFile \"" + c.name + "\""), 0);
        EXPECT_EQ(link.calls, QStringList{"OpenLocalFile(" + QDir::cleanPath(c.opened) + ")"}) << qPrintable(c.name);
    }
    EXPECT_TRUE(messages.shown().isEmpty());
    // Scripts build full paths from GetPath(0), which ends with a slash, so an absolute path is
    // fine as long as it leads into the game's folder.
    ASSERT_EQ(run("Action.OpenFile Action.GetPath(0) & \"Docs\\Manual.txt\""), 0);
    EXPECT_EQ(link.calls.last(), "OpenLocalFile(" + game.file("Docs/Manual.txt") + ")");
}

TEST_F(ActionTest, DocumentsAddressesAndMailOpenThroughTheSystem)
{
    // An empty address or file name is ignored by all four members, with no call and no box.
    ASSERT_EQ(run("Action.SendEmail \"\"\r\nAction.OpenURL \"\"\r\nAction.OpenFile \"\"\r\nAction.OpenExeFileAndWait \"\""), 0);
    EXPECT_TRUE(link.calls.isEmpty());
    EXPECT_TRUE(messages.shown().isEmpty());

    // SendEmail puts "mailto:" in front of the address, while a web address is passed on
    // unchanged.
    ASSERT_EQ(run("Action.SendEmail \"me@example.org\"\r\nAction.OpenURL \"https://example.org/\""), 0);
    EXPECT_EQ(link.calls, (QStringList{"OpenAddress(mailto:me@example.org)", "OpenAddress(https://example.org/)"}));

    // An address naming a file of this computer stays inside the game's folder too.
    link.calls.clear();
    game.write("Manual/index.html", "x");
    // Four addresses name local files, and the one inside the game's folder opens as a file URL. A
    // file URL, an absolute path and a drive path that lead elsewhere each give a box, and the
    // script carries on after each.
    ASSERT_EQ(run("Action.OpenURL Action.GetPath(0) & \"Manual\\index.html\"\r\n"
                  "Action.OpenURL \"file:///etc/passwd\"\r\nAction.OpenURL \"/etc/passwd\"\r\n"
                  "Action.OpenURL \"C:\\Windows\\notepad.exe\""),
              0);
    EXPECT_EQ(link.calls, QStringList{"OpenAddress(" + QUrl::fromLocalFile(game.file("Manual/index.html")).toString() + ")"});
    ASSERT_EQ(boxTexts().size(), 3);
    for (const QString& box : boxTexts())
        EXPECT_TRUE(box.endsWith("\n\nOnly files inside the game's folder can be used.")) << qPrintable(box);
    messages.clear();
    link.calls.clear();

    // Now the system refuses to open anything. Each member reports it in its own words, and the
    // script still reaches the last statement.
    link.openSucceeds = false;
    ASSERT_EQ(run("Action.SendEmail \"me@example.org\"\r\nAction.OpenURL \"https://example.org/\"\r\n"
                  "Action.OpenFile \"Notes.txt\""),
              0);
    const QStringList texts = boxTexts();
    ASSERT_EQ(texts.size(), 3);
    EXPECT_TRUE(texts[0].endsWith(" Error opening the default mail client to send email to: me@example.org"));
    EXPECT_TRUE(texts[1].endsWith(" Error opening the following URL with the default browser:\n\nhttps://example.org/"));
    // Notes.txt does not exist, yet the box names its full path: a missing bare name is still
    // resolved to the External folder.
    EXPECT_TRUE(texts[2].contains(" Error opening the file titled '" + game.file("External/Notes.txt") + "'.\n\n"));
}

// The game is held while the program runs: the window is disabled and the timer stopped, the
// program runs to its end, and then both are put back. The expected list fixes that order.
TEST_F(ActionTest, OpenExeFileAndWaitHoldsTheGameAndRestoresTheFrameTimer)
{
    link.frameTimer = true;
    ASSERT_EQ(run("Action.OpenExeFileAndWait \"Tools\\Map Viewer\""), 0);
    const QString program = game.file("Tools/Map Viewer");
    EXPECT_EQ(link.calls, (QStringList{"SetGameWindowEnabled(False)", "SetFrameTimerEnabled(False)",
                                       "RunAndWait(" + program + ")", "SetGameWindowEnabled(True)",
                                       "SetFrameTimerEnabled(True)"}));
    EXPECT_TRUE(messages.shown().isEmpty());

    // A program that cannot start: the box, and the timer is restored to what it was.
    link.calls.clear();
    // With the timer off beforehand, the last call must be False. A member that simply switched
    // the timer on afterwards would pass the first half of this test and fail here.
    link.frameTimer = false;
    link.runFailure = "No such file";
    ASSERT_EQ(run("Action.OpenExeFileAndWait \"Tools\\Map Viewer\""), 0);
    EXPECT_EQ(link.calls.last(), "SetFrameTimerEnabled(False)");
    ASSERT_EQ(boxTexts().size(), 1);
    EXPECT_TRUE(boxTexts()[0].endsWith(" Error opening the file titled '" + program + "'.\n\nNo such file"));
}

TEST_F(ActionTest, GetPathAnswersTheProjectFolders)
{
    // Codes 0 and 1 both mean the game folder itself. The External folder answers not only for 2
    // but also for 8 and -1. Each path ends with a slash, so a script can append a file name
    // directly.
    struct Case {
        int code;
        QString folder;
    } cases[] = {
        {0, game.path()}, {1, game.path()}, {2, game.path() + "External/"}, {3, game.path() + "Config/"},
        {4, game.path() + "Areas/"}, {5, game.path() + "Frames/"}, {6, game.path() + "FramesData/"},
        {7, game.path() + "Icons/"}, {8, game.path() + "External/"}, {-1, game.path() + "External/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(QStringLiteral("GetPath(%1)").arg(c.code)), c.folder) << c.code;
}

TEST_F(ActionTest, ReadAndWriteINIInTheExternalFolder)
{
    // The number 42 is stored as text in a bare file name's home, the External folder. Reading it
    // back ignores the case of the file, the section and the key.
    ASSERT_EQ(run("Action.WriteINI \"Scores.ini\", \"Best\", \"Moor\", 42"), 0);
    EXPECT_EQ(platform::ReadINIValue(game.file("External/Scores.ini"), "Best", "Moor"), "42");
    EXPECT_EQ(text("ReadINI(\"scores.INI\", \"best\", \"MOOR\")"), "42");

    // Empty texts write nothing and read nothing; a missing file reads empty.
    ASSERT_EQ(run("WriteINI \"\", \"Best\", \"K\", 1\r\nWriteINI \"Other.ini\", \"\", \"K\", 1\r\n"
                  "WriteINI \"Other.ini\", \"Best\", \"\", 1"),
              0);
    // Two of the three calls name Other.ini, one without a section and one without a key; neither
    // may even create the file.
    EXPECT_FALSE(QFile::exists(game.file("External/Other.ini")));
    EXPECT_EQ(text("ReadINI(\"Scores.ini\", \"\", \"Moor\") & ReadINI(\"Missing.ini\", \"Best\", \"Moor\")"), "");

    // A value with line breaks keeps only its first line: it can't add entries of its own.
    ASSERT_EQ(run("WriteINI \"Scores.ini\", \"Best\", \"Moor\", \"7\" & vbCrLf & \"[General]\" & vbLf & \"Evil=1\""), 0);
    EXPECT_EQ(text("ReadINI(\"Scores.ini\", \"Best\", \"Moor\")"), "7");
    EXPECT_EQ(text("ReadINI(\"Scores.ini\", \"General\", \"Evil\")"), "");
    // A key with a line break is refused by the writer.
    ASSERT_EQ(run("WriteINI \"Scores.ini\", \"Best\", \"A\" & vbLf & \"Evil\", \"1\""), 0);
    EXPECT_FALSE(game.read("External/Scores.ini").contains("Evil"));
    // Null can't be written as text: the script gets the error.
    EXPECT_EQ(run("WriteINI \"Scores.ini\", \"Best\", \"Moor\", Null"), vb::InvalidUseOfNull);
}

TEST_F(ActionTest, DDirSearchesAndContinuesLikeTheSystemsDirectorySearch)
{
    // The entries cover what the search must tell apart: mixed letter case, another extension, a
    // hidden file, and a folder whose name ends like a save file.
    game.write("Saves/b.sav", "x");
    game.write("Saves/A.SAV", "x");
    game.write("Saves/c.txt", "x");
    game.write("Saves/.hidden.sav", "x");
    game.mkdir("Saves/Old.sav");
    // An empty pattern continues the current search, and none has been started yet, so the call is
    // an error.
    EXPECT_EQ(run("x = DDir(\"\", 0)"), vb::InvalidProcedureCall);
    // The first call starts the search, and calls with an empty pattern fetch the next name until
    // "" ends it. The script collects the names in sFrameToLoad, used here just as a way to hand
    // text back to the test.
    ASSERT_EQ(run("Dim names, n : n = DDir(\"Saves\\*.sav\", 0)\r\n"
                  "Do While n <> \"\" : names = names & n & \";\" : n = DDir(\"\", 0) : Loop\r\n"
                  "sFrameToLoad = names"),
              0);
    // Names come sorted without regard to case, so A.SAV precedes b.sav. With attributes 0 the
    // hidden file and the folder are left out.
    EXPECT_EQ(action->sFrameToLoad, "A.SAV;b.sav;");
    // Continuing past the end is an error, as for the system's search.
    EXPECT_EQ(run("x = DDir(\"\", 0)"), vb::InvalidProcedureCall);

    // As in VB's Dir, 16 adds folders and 2 adds hidden files to the normal ones. "?.sav" with 16
    // still omits Old.sav, because "?" stands for one character. A search that finds nothing, even
    // in a missing folder, answers "" at once instead of failing.
    struct Case {
        const char* pattern;
        int attributes;
        const char* all;
    } cases[] = {
        {"saves/?.sav", 16, "A.SAV;b.sav;"},
        {"Saves/*.sav", 16 + 2, ".hidden.sav;A.SAV;b.sav;Old.sav;"},
        {"Saves/*", 0, "A.SAV;b.sav;c.txt;"},
        {"Missing/*", 0, ""},
        {"Saves/none.sav", 0, ""},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(run(QStringLiteral("Dim names, n : n = DDir(\"%1\", %2)\r\n"
                                     "Do While n <> \"\" : names = names & n & \";\" : n = DDir(\"\", 0) : Loop\r\n"
                                     "sFrameToLoad = names")
                          .arg(c.pattern)
                          .arg(c.attributes)),
                  0);
        EXPECT_EQ(action->sFrameToLoad, c.all) << c.pattern;
    }
}

TEST_F(ActionTest, ParametersAreKeptPerGameInTheSettingsStore)
{
    ASSERT_EQ(run("Action.SaveParameter \"Volume\", 7"), 0);
    EXPECT_EQ(text("LoadParameter(\"Volume\", 3)"), "7");
    // Nothing was saved under "Speed", so the default comes back, but as text: the number 2.5
    // returns as a String.
    EXPECT_EQ(text("TypeName(LoadParameter(\"Speed\", 2.5)) & LoadParameter(\"Speed\", 2.5)"), "String2.5");
    // The project name is part of the place where the value is stored, and the name gets a leading
    // underscore. Saved games' parameters depend on both staying as they are.
    EXPECT_EQ(platform::SettingsStore().GetSetting("Software", "Testgame", "_Volume"), "7");

    // Another game does not see this one's values.
    storage::ProjectSettings().ProjectName = "Othergame";
    EXPECT_EQ(text("LoadParameter(\"Volume\", \"none\")"), "none");

    // A value that can't be text: the box, nothing stored.
    ASSERT_EQ(run("Action.SaveParameter \"Volume\", Null"), 0);
    ASSERT_EQ(boxTexts().size(), 1);
    EXPECT_TRUE(boxTexts()[0].contains(" Unable to save the parameter named \"Volume\". Invalid use of Null"));
    // The settings are still those of Othergame, so the default shows that the failed save left no
    // entry there.
    EXPECT_EQ(text("LoadParameter(\"Volume\", \"none\")"), "none");
}

TEST_F(ActionTest, PicturesLoadFromTheAreasFolder)
{
    // The test keeps the pointer so that it can look at the control's Picture after each script,
    // while the script knows the same object as Door.
    auto* control = new vb::HostObject(u"Image");
    objects.emplace_back("Door", vb::Value::object(control));
    control->addValue(u"Picture", vb::Value::string(u"old"));
    link.picture = vb::Value::object(new vb::HostObject(u"Picture"));
    game.write("Areas/Door.bmp", "BM");

    // The picture is found in Areas although the case differs, and the object the game loads
    // replaces the old text value.
    ASSERT_EQ(run("Action.LoadAPicture Door, \"door.BMP\""), 0);
    EXPECT_EQ(vb::TypeName(control->value(u"Picture")), u"Picture");
    // An empty name is a valid request: it gives the control an empty picture instead of leaving
    // the old one.
    ASSERT_EQ(run("Action.LoadAPicture Door, \"\""), 0);
    EXPECT_EQ(vb::TypeName(control->value(u"Picture")), u"EmptyPicture");
    // A missing picture leaves the control's picture as it was, after the lookup's warning.
    ASSERT_EQ(run("Action.LoadAPicture Door, \"Gone.bmp\""), 0);
    EXPECT_EQ(vb::TypeName(control->value(u"Picture")), u"EmptyPicture");
    ASSERT_EQ(link.warnings.size(), 1);
    // The warning is put together from two interface texts around the full path of the file that
    // was looked for. It goes through the game's link, not the message box list.
    EXPECT_EQ(link.warnings[0].text, storage::InterfaceText(33) + "\n" + game.file("Areas/Gone.bmp") + "\n\n"
                                         + storage::InterfaceText(34));
    link.warnings.clear();
    messages.clear();
    // Nothing in place of a control: the member's box.
    ASSERT_EQ(run("Action.LoadAPicture Nothing, \"Door.bmp\""), 0);
    ASSERT_EQ(boxTexts().size(), 1);
    EXPECT_TRUE(boxTexts()[0].contains(" Error loading the following picture:'\n" + game.file("Areas/Door.bmp") + "'."));
    messages.clear();
    link.calls.clear();

    ASSERT_EQ(run("Set p = LoadGraphicFile(\"door.BMP\")\r\nIf TypeName(p) <> \"Picture\" Then Err.Raise 1000\r\n"
                  "Set q = LoadGraphicFile(\"\")\r\nIf TypeName(q) <> \"EmptyPicture\" Then Err.Raise 1001"),
              0);
    // LoadGraphicFile asks the game even for an empty name, passing no path, and gets the empty
    // picture back.
    EXPECT_EQ(link.calls, (QStringList{"LoadPicture(" + game.file("Areas/Door.bmp") + ")", "LoadPicture()"}));

    // A missing file gives no object after the lookup's warning.
    link.calls.clear();
    ASSERT_EQ(run("If Not LoadGraphicFile(\"Gone.bmp\") Is Nothing Then Err.Raise 1000"), 0);
    // The lookup fails first, so the game is never asked to load a missing file. The earlier
    // warnings were cleared, which makes the single one below this call's own.
    EXPECT_TRUE(link.calls.isEmpty());
    EXPECT_EQ(link.warnings.size(), 1);
    EXPECT_TRUE(messages.shown().isEmpty()) << "the game window shows the warning";

    // A file that is no picture: the member's box and no object.
    messages.clear();
    // The file is there but loading it fails, so this time the error's text, "broken", ends up at
    // the end of the member's box.
    link.failing = QStringList{"LoadPicture"};
    ASSERT_EQ(run("If Not LoadGraphicFile(\"Door.bmp\") Is Nothing Then Err.Raise 1000"), 0);
    ASSERT_EQ(boxTexts().size(), 1);
    EXPECT_TRUE(boxTexts()[0].endsWith(" Error loading the following graphic file:'\n" + game.file("Areas/Door.bmp")
                                       + "'.\n\nbroken"));
}

TEST_F(ActionTest, CaptureAndSavePicturesGoThroughTheGame)
{
    // The name has a folder part, so it is taken from the game folder, not External or Areas. The
    // target does not have to exist yet.
    ASSERT_EQ(run("Action.CaptureFrame Action, True\r\nAction.CaptureFrame Action, False\r\n"
                  "Action.SaveAPicture Action, \"Shots\\Last.bmp\""),
              0);
    EXPECT_EQ(link.calls, (QStringList{"CaptureFrame(True)", "CaptureFrame(False)",
                                       "SavePicture(" + game.file("Shots/Last.bmp") + ")"}));
    // An empty name is not handled by the member's box, unlike a name outside the folder: error 52
    // reaches the script.
    EXPECT_EQ(run("Action.SaveAPicture Action, \"\""), 52);
}

TEST_F(ActionTest, EncryptedFileNamesAreThoseThatExist)
{
    const QString plain = "Areas\\Castle.jpg";
    const QString mixed = storage::GetCompiledFileName(plain, false, true);
    // If both names were equal, the checks below could not tell which of them was returned.
    ASSERT_NE(mixed, plain);
    // No file with the compiled name exists yet, so the plain name comes back; once the file is
    // written, the same call gives the compiled name.
    EXPECT_EQ(text("GetEncryptedFileName(\"" + plain + "\")"), plain);
    // The compiled name keeps the backslash of the plain one, so it is turned into a slash to
    // create the file in the Areas folder.
    game.write(QString(mixed).replace('\\', '/'), "x");
    EXPECT_EQ(text("GetEncryptedFileName(\"" + plain + "\")"), mixed);
    EXPECT_EQ(text("GetEncryptedFileName(\"Notes.txt\")"), "Notes.txt");
}
