// The setup compiler and what the installer does with its output: script faults stop with their
// line number and leave no output; a compiled installer installs the files as listed, from one
// file or from parts in separate folders; damage anywhere is refused before a file is written; a
// failure part-way takes back what the install wrote; uninstall removes what it installed.
#include "installer/SetupCompiler.h"
#include "installer/SetupInstaller.h"
#include "installer/SetupPayload.h"
#include "installer/SetupScript.h"
#include "installer/windows/InstallerWizard.h"
#include "platform/FileError.h"
#include "platform/FolderDialog.h"
#include "platform/MessageBox.h"

#include "TempFolder.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace installer;
using namespace platform;

namespace {

// Random bytes barely compress, so a file made here stays about as large in an installer as on
// disk. The same size and seed give the same bytes on each run, so a failure can be repeated.
QByteArray Noise(qsizetype size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(seed);
    for (char& c : bytes)
        c = char(random.bounded(256));
    return bytes;
}

// Lists what lies below the folder, hidden entries included, as paths with the folder's own name
// cut off. Pass the folder without a closing slash, or the entries lose the leading "/" that the
// tests compare with. A folder that does not exist gives an empty list, just as an empty one does.
QStringList Tree(const QString& folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << it.next().mid(folder.size());
    // QDirIterator promises no order, so the list is sorted before it is compared. Capitals sort
    // before small letters: "/Saves" comes before "/play".
    entries.sort();
    return entries;
}

QString Script(const QString& source, const QString& extraSetup = {}, const QString& files = {})
{
    QString text = QStringLiteral("[Setup]\r\nBits=32\r\nAppName=Hall Game\r\nAppVerName=Hall Game\r\nDefaultDirName={pf}\\Hall Game\r\n"
                                  "MinVersion=4,4\r\nAlwaysCreateUninstallIcon=1\r\nSourceDir=%1\r\n")
                       .arg(source);
    text += extraSetup;
    text += QStringLiteral("\r\n[Dirs]\r\nName: \"{app}\\Config\"\r\nName: \"{app}\\Saves\"\r\n\r\n[Files]\r\n");
    // The default list installs Hall.jpg under two names and gives the executable a second copy
    // that uninstalling must leave alone. A caller's own list replaces these entries; it does not
    // add to them.
    text += files.isEmpty() ? QStringLiteral("Source: \"Frames\\*.*\"; DestDir: \"{app}\\Frames\"; DestName: \"\"\r\n"
                                             "Source: \"Root\\*.*\"; DestDir: \"{app}\"\r\n"
                                             "Source: \"Frames\\Hall.jpg\"; DestDir: \"{app}\\Frames\"; DestName: \"Hall.436\"\r\n"
                                             "Source: \"Root\\play\"; DestDir: \"{app}\\CPData\"; DestName: \"cp000000.ocx\"; Flags: sharedfile uninsneveruninstall regserver\r\n")
                            : files;
    // "dirifempty" for {app} makes the game folder itself go when nothing is left in it, and stay
    // when a saved game or a never-uninstalled file remains.
    text += QStringLiteral("\r\n[Icons]\r\nName: \"{group}\\Hall Game\"; Filename: \"{app}\\play\"; WorkingDir: \"{app}\"\r\n"
                           "\r\n[Run]\r\n\r\n[UninstallDelete]\r\nType: files; Name: \"{app}\\Temp001.dat\"\r\nType: dirifempty; Name: \"{app}\"\r\n");
    return text;
}

class SetupCompilerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The default folder's {pf} and the desktop entries both resolve below XDG_DATA_HOME, so
        // this keeps the tests out of the user's real data folder. The variable belongs to the
        // whole process, hence its removal in TearDown.
        qputenv("XDG_DATA_HOME", temp.file("xdg").toUtf8());
        program = temp.write("program/installer", "#!/bin/sh\nexit 0\n" + Noise(5000, 1));
        // Noise of 2,600,000 bytes cannot be squeezed into two files of 1,000,000, so the split
        // tests are sure to get several parts.
        temp.write("project/Frames/Hall.jpg", Noise(2'600'000, 2));
        temp.write("project/Frames/notes.txt", "notes");
        // The wildcard "Frames\*.*" must pass this file over: the installed tree in the
        // single-file test does not list it.
        temp.write("project/Frames/.hidden", "hidden");
        temp.write("project/Root/play", "#!/bin/sh\n");
        // Qt's four hex digits stand for owner, user, group and others, so this is read, write and
        // execute for the owner, and read and execute for group and others. The install must carry
        // the execute bit over to the installed copy.
        QFile::setPermissions(temp.file("project/Root/play"), QFileDevice::Permissions(0x7755));
    }
    void TearDown() override { qunsetenv("XDG_DATA_HOME"); }

    // The compiler puts its output in a folder "Output" beside the script, so with the default
    // name the results land in build/Output. Writing again under the same name replaces the
    // earlier script.
    QString writeScript(const QString& text, const QString& name = QStringLiteral("build/Hall.iss"))
    {
        return temp.write(name, text.toLatin1());
    }
    // Returns the paths of the files written, the setup file first and then its parts in number
    // order. A SetupScriptError passes through to the caller.
    QStringList compile(const QString& script)
    {
        SetupCompileOptions options;
        options.installerProgram = program;
        options.threads = 3;
        return CompileSetupScript(script, options);
    }

    TempFolder temp;
    QString program;
};

} // namespace

TEST_F(SetupCompilerTest, ScriptFaultsStopWithTheirLineAndLeaveNoOutput)
{
    const QString source = temp.file("project/");
    struct Case {
        const char* name;
        QString extraSetup;
        QString files;
        // Counted from 1 in the text that Script() builds: 9 for a fault in extraSetup, 15 for one
        // in the first file entry.
        int line;
        const char* what;
    };
    // Each case has one fault, in either extraSetup or the file list, so the expected line is
    // plain. A plain name that is missing and a wildcard that matches nothing give different
    // messages, and "{pf}\Other" is refused although {pf} is where the default folder lies.
    const Case cases[] = {
        {"unknown directive", "Compression=lzma\r\n", {}, 9, "unknown directive \"Compression\""},
        {"missing source", {}, "Source: \"Frames\\gone.jpg\"; DestDir: \"{app}\"\r\n", 15, "was not found"},
        {"parent folder in source", {}, "Source: \"..\\secret\"; DestDir: \"{app}\"\r\n", 15, "\"..\""},
        {"parent folder in DestDir", {}, "Source: \"Root\\play\"; DestDir: \"{app}\\..\\x\"\r\n", 15, "\"..\""},
        {"system folder", {}, "Source: \"Root\\play\"; DestDir: \"{sys}\"\r\n", 15, "{sys}"},
        {"outside the game folder", {}, "Source: \"Root\\play\"; DestDir: \"{pf}\\Other\"\r\n", 15, "must lie in \"{app}\""},
        {"unknown flag", {}, "Source: \"Root\\play\"; DestDir: \"{app}\"; Flags: deleteafterinstall\r\n", 15, "unknown flag"},
        {"unknown parameter", {}, "Source: \"Root\\play\"; DestDir: \"{app}\"; Permissions: everyone-full\r\n", 15, "unknown parameter"},
        {"unclosed quote", {}, "Source: \"Root\\play; DestDir: {app}\r\n", 15, "not closed"},
        {"missing licence", "LicenseFile=/nowhere/licence.txt\r\n", {}, 9, "was not found"},
        {"unknown colour", "BackColor=clPlaid\r\n", {}, 9, "unknown colour"},
        {"nothing matches", {}, "Source: \"Frames\\*.wav\"; DestDir: \"{app}\"\r\n", 15, "no source file matches"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString script = writeScript(Script(source, c.extraSetup, c.files));
        try {
            compile(script);
            // ADD_FAILURE does not leave the test, so the cases after a wrongly compiled script
            // still run.
            ADD_FAILURE() << "compiled";
        } catch (const SetupScriptError& error) {
            EXPECT_EQ(error.line(), c.line) << error.message().toStdString();
            // The whole message begins with the script's path and line, as in "Hall.iss:9: ",
            // while the description is searched for the reason.
            EXPECT_TRUE(error.message().startsWith(script + QStringLiteral(":%1: ").arg(c.line))) << error.message().toStdString();
            EXPECT_TRUE(error.description().contains(QString::fromUtf8(c.what))) << error.description().toStdString();
        }
        // Checked after each case, so a file left by one fault is reported under that case's name.
        EXPECT_TRUE(Tree(temp.file("build/Output")).isEmpty());
    }
}

TEST_F(SetupCompilerTest, SingleFileInstallsTheListedLayoutAndUninstalls)
{
    const QString script = writeScript(Script(temp.file("project/")));
    const QStringList written = compile(script);
    ASSERT_EQ(written, QStringList{temp.file("build/Output/Setup")});
    // A single-file installer has no parts to look for, so no function to find them is passed.
    const OpenedSetup setup = OpenSetup(written[0], {});
    const QString target = temp.file("xdg/Hall Game");
    EXPECT_EQ(ExpandDefaultDir(setup.manifest.defaultDirName), target);
    InstallSetup(setup, target);
    // "/unins000" and "/unins000.dat" come from the installer itself, not from the script. CPData
    // is missing from [Dirs], so it is made for the file that goes into it, while Config and Saves
    // are made although no file does.
    EXPECT_EQ(Tree(target), (QStringList{"/CPData", "/CPData/cp000000.ocx", "/Config", "/Frames", "/Frames/Hall.436", "/Frames/Hall.jpg",
                                         "/Frames/notes.txt", "/Saves", "/play", "/unins000", "/unins000.dat"}));
    EXPECT_EQ(temp.read("xdg/Hall Game/Frames/Hall.jpg"), temp.read("project/Frames/Hall.jpg"));
    EXPECT_EQ(temp.read("xdg/Hall Game/Frames/Hall.436"), temp.read("project/Frames/Hall.jpg"));
    EXPECT_TRUE(QFileInfo(target + "/play").permissions() & QFileDevice::ExeOwner);
    EXPECT_FALSE(QFileInfo(target + "/Frames/notes.txt").permissions() & QFileDevice::ExeOwner);
    // The uninstaller is byte for byte the program given to the compiler, without the game's files
    // attached.
    EXPECT_EQ(temp.read("xdg/Hall Game/unins000"), temp.read("program/installer"));
    const QStringList entries = Tree(temp.file("xdg/applications"));
    // One entry comes from [Icons], the other from AlwaysCreateUninstallIcon=1. Spaces in the
    // names become underscores.
    ASSERT_EQ(entries, (QStringList{"/vh-Hall_Game-Hall_Game.desktop", "/vh-Hall_Game-uninstall.desktop"}));
    const QByteArray entry = temp.read("xdg/applications/vh-Hall_Game-Hall_Game.desktop");
    // The target path holds a space, so the command has to stand in quotes to be read as one
    // program.
    EXPECT_TRUE(entry.contains("Exec=\"" + target.toUtf8() + "/play\"\n")) << entry.constData();
    EXPECT_TRUE(entry.contains("Categories=Game;\n"));

    // A saved game the player added stays with its folder; the never-uninstalled file stays too.
    temp.write("xdg/Hall Game/Saves/slot1.sav", "saved");
    UninstallGame(target);
    // Config was empty and is gone, while Saves stays because of the slot. The game folder is
    // therefore not empty and stays as well.
    EXPECT_EQ(Tree(target), (QStringList{"/CPData", "/CPData/cp000000.ocx", "/Saves", "/Saves/slot1.sav"}));
    EXPECT_TRUE(Tree(temp.file("xdg/applications")).isEmpty());
}

TEST_F(SetupCompilerTest, SplitInstallerKeepsEveryPartWithinDiskSizeAndInstallsFromDiskFolders)
{
    const QString script = writeScript(Script(temp.file("project/"), "DiskSpanning=1\r\nDiskSize=1000000\r\n"));
    const QStringList written = compile(script);
    // An assertion that stops the test, because the code below indexes written[1] and written[2].
    ASSERT_GE(written.size(), 4);
    EXPECT_EQ(QFileInfo(written[0]).fileName(), "SETUP");
    for (qsizetype i = 0; i < written.size(); ++i) {
        // The limit holds for SETUP too, with the program inside it, not just for the numbered
        // parts.
        EXPECT_LE(QFileInfo(written[i]).size(), 1000000) << written[i].toStdString();
        if (i > 0) {
            EXPECT_EQ(QFileInfo(written[i]).fileName(), QStringLiteral("SETUP.%1").arg(i));
        }
    }
    // Each part on a disk of its own.
    QStringList disks;
    for (qsizetype i = 1; i < written.size(); ++i) {
        disks << temp.mkdir(QStringLiteral("disk%1").arg(i));
        // disks[0] holds SETUP.1, disks[1] holds SETUP.2 and so on, while disk0 gets SETUP alone.
        // No part lies beside SETUP, so opening it depends on findPart.
        QFile::copy(written[i], disks.last() + "/" + QFileInfo(written[i]).fileName());
    }
    const QString setupPath = temp.file("disk0/SETUP");
    QDir().mkpath(temp.file("disk0"));
    QFile::copy(written[0], setupPath);
    // An empty string tells OpenSetup that the part was not found. The disks are searched anew on
    // each call, so removing a file later takes effect at once.
    auto findPart = [&](const QString& name) {
        for (const QString& disk : disks) {
            if (QFileInfo::exists(disk + "/" + name))
                return disk + "/" + name;
        }
        return QString();
    };
    const OpenedSetup setup = OpenSetup(setupPath, findPart);
    InstallSetup(setup, temp.file("game"));
    EXPECT_EQ(temp.read("game/Frames/Hall.jpg"), temp.read("project/Frames/Hall.jpg"));

    // The installer program asks for the folder of a part it cannot find, as the next disk.
    {
        platform::ScopedRecordingMessageBox boxes;
        platform::ScopedScriptedFolderDialog folders;
        QStringList searched{temp.file("disk0")};
        const QString part = QFileInfo(written[1]).fileName();
        // With the last argument false, the search stays within the listed folders and no dialog
        // may appear.
        EXPECT_EQ(FindSetupPart(searched, part, false), QString());
        EXPECT_TRUE(folders.asked().isEmpty());
        // The first answer does not hold the part, so the user is asked again. The second dialog
        // starts from that first answer, not from disk0, and each dialog comes with its own
        // message box.
        folders.queueAnswer(temp.file("nowhere"));
        folders.queueAnswer(disks[0]);
        const QString found = FindSetupPart(searched, part, true);
        EXPECT_FALSE(found.isEmpty());
        // The two paths may differ in doubled slashes, so their canonical forms are compared.
        EXPECT_EQ(QFileInfo(found).canonicalFilePath(), QFileInfo(disks[0] + "/" + part).canonicalFilePath());
        ASSERT_EQ(folders.asked().size(), 2);
        EXPECT_EQ(folders.asked()[0].title, "Setup Needs the Next Disk");
        EXPECT_EQ(folders.asked()[0].start, temp.file("disk0"));
        EXPECT_EQ(folders.asked()[1].start, temp.file("nowhere"));
        ASSERT_EQ(boxes.shown().size(), 2);
        EXPECT_EQ(boxes.shown()[0].text, "Please choose the folder that holds the file \"" + part + "\".");
        EXPECT_EQ(FindSetupPart(searched, QFileInfo(written[2]).fileName(), true), QString()); // cancelled
    }

    // A missing part is named.
    QFile::remove(disks.last() + "/" + QFileInfo(written.last()).fileName());
    try {
        // The missing part must be noticed on opening, before an install could begin.
        OpenSetup(setupPath, findPart);
        ADD_FAILURE() << "opened without its last part";
    } catch (const SetupPayloadError& error) {
        EXPECT_TRUE(error.message().contains(QFileInfo(written.last()).fileName()));
    }
}

TEST_F(SetupCompilerTest, CutOrFlippedInstallersAreRefusedBeforeAnyFileIsWritten)
{
    const QString script = writeScript(Script(temp.file("project/"), "DiskSpanning=1\r\nDiskSize=1000000\r\n"));
    const QStringList written = compile(script);
    QList<QByteArray> originals;
    for (const QString& file : written)
        originals << temp.read("build/Output/" + QFileInfo(file).fileName());
    // Captured by reference in refused(), so giving it another path below points the same check at
    // another SETUP.
    QString setupPath = written[0];
    // Either opening or installing may throw, but the game folder must not exist afterwards. A
    // folder left by one case would fail the later ones too, so look at the first failure.
    auto refused = [&](const QString& why) {
        try {
            const OpenedSetup setup = OpenSetup(setupPath, [&](const QString& name) { return temp.file("build/Output/" + name); });
            InstallSetup(setup, temp.file("game"));
            ADD_FAILURE() << "installed: " << why.toStdString();
        } catch (const SetupPayloadError&) {
        }
        EXPECT_FALSE(QFileInfo::exists(temp.file("game"))) << why.toStdString();
    };
    QRandomGenerator random(9);
    for (qsizetype part = 0; part < written.size(); ++part) {
        const QByteArray& original = originals[part];
        // The fixed places are the edges of the file and around the sizes of the trailer and the
        // part header. With the 12 random places that makes 19 offsets, each flipped and cut, plus
        // one added byte: 39 damaged forms of each file.
        QList<qsizetype> offsets{0, 1, original.size() - 1, original.size() - SetupTrailerSize, original.size() - SetupTrailerSize + 9,
                                 SetupPartHeaderSize - 1, SetupPartHeaderSize + 1};
        for (int i = 0; i < 12; ++i)
            offsets << qsizetype(random.bounded(quint32(original.size())));
        for (const qsizetype at : offsets) {
            QByteArray flipped = original;
            // XOR with a set bit changes the byte whatever its value, so no case leaves the file
            // as it was.
            flipped[at] = char(flipped[at] ^ 0x10);
            temp.write("build/Output/" + QFileInfo(written[part]).fileName(), flipped);
            refused(QStringLiteral("part %1 flipped at %2").arg(part).arg(at));
            temp.write("build/Output/" + QFileInfo(written[part]).fileName(), original.left(at));
            refused(QStringLiteral("part %1 cut at %2").arg(part).arg(at));
        }
        temp.write("build/Output/" + QFileInfo(written[part]).fileName(), original + "x");
        refused(QStringLiteral("part %1 with a byte added").arg(part));
        // Puts the whole file back, so each round damages a single file and the last check starts
        // from sound ones.
        temp.write("build/Output/" + QFileInfo(written[part]).fileName(), original);
    }
    // Parts of another build of the same script do not fit this one.
    const QString second = temp.mkdir("second");
    // The older SETUP is copied away first, because compiling again writes to the same names.
    // refused() still finds the parts in build/Output, where they now belong to the new build.
    QFile::copy(written[0], second + "SETUP");
    compile(script);
    setupPath = second + "SETUP";
    refused(QStringLiteral("fresh parts under an older SETUP"));
}

TEST_F(SetupCompilerTest, FailurePartWayTakesBackWhatTheInstallWrote)
{
    const QString script = writeScript(Script(temp.file("project/")));
    const OpenedSetup setup = OpenSetup(compile(script)[0], {});
    // mkdir's path ends in a slash, which is cut off so that Tree's entries keep theirs.
    const QString target = temp.mkdir("game").chopped(1);
    temp.write("game/notes-of-the-user.txt", "mine");
    // The install has a file for this path as well, so the user's text must be there again after
    // the failure.
    temp.write("game/Frames/notes.txt", "older notes");
    // A folder where the installer wants a file: the install fails after writing others.
    QDir().mkpath(target + "/play");
    try {
        InstallSetup(setup, target);
        ADD_FAILURE() << "installed over a folder";
    } catch (const FileError& error) {
        EXPECT_TRUE(error.file().endsWith("/play")) << error.file().toStdString();
    }
    // The Frames files are listed before Root, so the install has work to undo when it meets
    // "/play". What was there before stays, including the folder in the way.
    EXPECT_EQ(Tree(target), (QStringList{"/Frames", "/Frames/notes.txt", "/notes-of-the-user.txt", "/play"}));
    EXPECT_EQ(temp.read("game/Frames/notes.txt"), "older notes");
    EXPECT_FALSE(QFileInfo::exists(temp.file("xdg/applications/vh-Hall_Game-Hall_Game.desktop")));
}

TEST_F(SetupCompilerTest, HostileUninstallLogTouchesNothingOutsideTheGame)
{
    const QString game = temp.mkdir("game");
    temp.write("outside.txt", "keep");
    // Seen from the game folder, "../outside.txt" is the file written above, so following that
    // entry would show in the next check. The first line is a valid heading, so the log is read
    // and its entries are passed over without an exception.
    temp.write("game/unins000.dat", "VHUNINSTALL 1\nfile\t../outside.txt\nfile\t/etc/hostname\nentry\t../../outside.txt\n"
                                    "dir\t..\ndelete-files\t../outside.txt\n");
    UninstallGame(game);
    EXPECT_EQ(temp.read("outside.txt"), "keep");
    temp.write("game/unins000.dat", "not a log");
    // A log without the expected heading is an error, not an empty list of things to remove.
    EXPECT_THROW(UninstallGame(game), FileError);
}

// "onlyifdoesntexist" keeps a file that is there; "alwaysskipifsameorolder" keeps an equal file
// and replaces a different one.
TEST_F(SetupCompilerTest, CopyModesKeepOrReplaceFilesThatAreThere)
{
    temp.write("project/Root/shared.ocx", "new control");
    temp.write("project/Root/same.ocx", "same");
    temp.write("project/Root/other.ocx", "newer");
    const QString script = writeScript(Script(temp.file("project/"), {},
        "Source: \"Root\\shared.ocx\"; DestDir: \"{app}\"; CopyMode: onlyifdoesntexist; Flags: sharedfile uninsneveruninstall regserver\r\n"
        "Source: \"Root\\same.ocx\"; DestDir: \"{app}\"; CopyMode: alwaysskipifsameorolder\r\n"
        "Source: \"Root\\other.ocx\"; DestDir: \"{app}\"; CopyMode: alwaysskipifsameorolder\r\n"
        "Source: \"Root\\play\"; DestDir: \"{app}\"\r\n"));
    const OpenedSetup setup = OpenSetup(compile(script)[0], {});
    // Written after compiling, so these are the files the install finds in place, not the ones it
    // carries.
    temp.write("game/shared.ocx", "old control");
    temp.write("game/same.ocx", "same");
    temp.write("game/other.ocx", "older");
    InstallSetup(setup, temp.file("game"));
    EXPECT_EQ(temp.read("game/shared.ocx"), "old control");
    EXPECT_EQ(temp.read("game/same.ocx"), "same");
    EXPECT_EQ(temp.read("game/other.ocx"), "newer");
    // A replaced file must leave no backup behind once the install has succeeded.
    EXPECT_FALSE(QFileInfo::exists(temp.file("game/other.ocx.vhbackup")));
}

// The program icon that the distribution options name is an ".ico", which desktops do not show:
// the installed entry names a PNG of it, which the uninstaller removes with the game. An icon
// that cannot be read leaves the entry naming the file as it is, and the install goes on.
TEST_F(SetupCompilerTest, TheDesktopEntryNamesAPngOfTheProgramIcon)
{
    QImage picture(48, 48, QImage::Format_ARGB32);
    picture.fill(QColor(200, 30, 40));
    ASSERT_TRUE(picture.save(temp.file("project/Root/game.ico"), "ICO"));
    // The length is given because the text starts with a zero byte, at which a plain C string
    // would end.
    temp.write("project/Root/broken.ico", QByteArray("\0\0\1\0\1\0", 6) + Noise(40, 3));
    const QString files = QStringLiteral("Source: \"Root\\*.*\"; DestDir: \"{app}\"\r\n");
    for (const char* icon : {"game.ico", "broken.ico"}) {
        SCOPED_TRACE(icon);
        QString text = Script(temp.file("project/"), {}, files);
        // Changes the [Icons] line alone, since "Filename:" with this value occurs nowhere else in
        // the script.
        text.replace(QStringLiteral("Filename: \"{app}\\play\";"), QStringLiteral("Filename: \"{app}\\play\"; IconFilename: \"{app}\\%1\";").arg(icon));
        const QStringList written = compile(writeScript(text));
        ASSERT_EQ(written.size(), 1);
        const QString target = temp.file("xdg/Hall Game");
        InstallSetup(OpenSetup(written[0], {}), target);
        const QByteArray entry = temp.read("xdg/applications/vh-Hall_Game-Hall_Game.desktop");
        if (QByteArray(icon) == "game.ico") {
            EXPECT_TRUE(entry.contains("\nIcon=" + target.toUtf8() + "/game.ico.png\n")) << entry.constData();
            QImageReader reader(target + "/game.ico.png");
            EXPECT_EQ(reader.format(), "png");
            const QImage installed = reader.read();
            ASSERT_FALSE(installed.isNull());
            EXPECT_EQ(installed.size(), QSize(48, 48));
            // A pixel from the middle shows that the picture itself was converted, not just a file
            // of the right size made.
            EXPECT_EQ(installed.pixelColor(24, 24), QColor(200, 30, 40));
        } else {
            EXPECT_TRUE(entry.contains("\nIcon=" + target.toUtf8() + "/broken.ico\n")) << entry.constData();
            EXPECT_FALSE(QFileInfo::exists(target + "/broken.ico.png"));
        }
        UninstallGame(target);
        // The folder goes only when it is empty, so this also shows that the PNG was removed. It
        // gives the second icon a clean start too.
        EXPECT_FALSE(QFileInfo::exists(target)) << Tree(target).join(' ').toStdString();
    }
}
