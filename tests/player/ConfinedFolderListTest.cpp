// The file, folder and drive lists' folders: kept to the game's folder and its disc folders, by
// where a path really leads, with names only.
#include "player/ConfinedFolderList.h"
#include "player/ScriptControlKinds.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

void Touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

} // namespace

TEST(ConfinedFolderList, ListsInsideTheGamesFoldersAndRefusesEveryWayOut)
{
    QTemporaryDir base;
    const QString game = base.filePath("Game");
    const QString disc = base.filePath("Disc");
    const QString outside = base.filePath("Outside");
    for (const QString& folder : {game + "/Saves/Old", disc + "/Data", outside})
        ASSERT_TRUE(QDir().mkpath(folder));
    Touch(game + "/Saves/b.SAV");
    Touch(game + "/Saves/a.sav");
    Touch(game + "/Saves/notes.txt");
    Touch(outside + "/secret.sav");
    ASSERT_TRUE(QFile::link(outside, game + "/Saves/Away"));
    ASSERT_TRUE(QFile::link(outside + "/secret.sav", game + "/Saves/c.sav"));

    player::ConfinedFolderList list({game + "/", disc});
    EXPECT_EQ(list.Path(), game);
    EXPECT_EQ(list.Drives(), QStringList({game, disc}));
    EXPECT_EQ(list.Folders(), QStringList({"Saves"}));

    // A relative path with backslashes; links that lead out are not listed.
    ASSERT_TRUE(list.SetPath("Saves\\"));
    list.SetPattern("*.sav");
    EXPECT_EQ(list.Files(), QStringList({"a.sav", "b.SAV"}));
    EXPECT_EQ(list.Folders(), QStringList({"Old"}));
    list.SetPattern("*.txt;*.SAV");
    EXPECT_EQ(list.Files().size(), 3);

    // Each way out is refused and the list then shows nothing.
    for (const QString& way : {QStringLiteral(".."), QStringLiteral("..\\Outside"), outside, QStringLiteral("Saves/Away"),
                               QStringLiteral("Saves/Old/../../../Outside"), QStringLiteral("Missing")}) {
        SCOPED_TRACE(way.toStdString());
        ASSERT_TRUE(list.SetPath(game));
        EXPECT_FALSE(list.SetPath(way));
        EXPECT_TRUE(list.Path().isEmpty());
        EXPECT_TRUE(list.Files().isEmpty());
        EXPECT_TRUE(list.Folders().isEmpty());
        EXPECT_TRUE(list.Drive().isEmpty());
    }
    // An absolute path inside, and the disc folder, are allowed.
    EXPECT_TRUE(list.SetPath(game + "/Saves/Old"));
    EXPECT_TRUE(list.SetPath(disc + "/Data"));
    EXPECT_EQ(list.Drive(), disc);
}

TEST(ConfinedFolderList, HiddenAndReadOnlyFiltersChooseWhichFilesAreListed)
{
    QTemporaryDir game;
    for (const char* name : {"plain.txt", ".hidden.txt", "locked.txt", ".locked.txt"})
        Touch(game.filePath(name));
    // No one may write the locked files.
    for (const char* name : {"locked.txt", ".locked.txt"})
        ASSERT_TRUE(QFile::setPermissions(game.filePath(name), QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));

    struct Row {
        const char* what;
        player::FileAttributeFilter filter;
        const char* listed;
    };
    const Row rows[] = {
        {"the defaults", {}, "locked.txt plain.txt"},
        {"hidden on", {.Hidden = true}, ".hidden.txt .locked.txt locked.txt plain.txt"},
        {"read-only off", {.ReadOnly = false}, "plain.txt"},
        {"hidden on, read-only off", {.Hidden = true, .ReadOnly = false}, ".hidden.txt plain.txt"},
        {"only read-only", {.Archive = false, .Normal = false}, "locked.txt"},
        {"only hidden", {.Archive = false, .Hidden = true, .Normal = false, .ReadOnly = false}, ".hidden.txt"},
        {"only archive", {.Normal = false}, "locked.txt plain.txt"},
        {"only system", {.Archive = false, .Normal = false, .ReadOnly = false, .System = true}, ""},
    };
    player::ConfinedFolderList list({game.path()});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        list.SetAttributes(row.filter);
        EXPECT_EQ(list.Files().join(' ').toStdString(), row.listed);
    }
    // The filters choose files only: the folder list still shows every folder.
    ASSERT_TRUE(QDir(game.path()).mkdir(".cache"));
    EXPECT_EQ(list.Folders(), QStringList({".cache"}));
}

TEST(ScriptControlKinds, EveryKindHasItsOwnMembersAndLacksOthers)
{
    using player::ScriptControlKind;
    struct Row {
        ScriptControlKind kind;
        const char* has;
        const char* lacks;
    };
    const Row rows[] = {
        {ScriptControlKind::CheckBox, "Value", "Text"},       {ScriptControlKind::Line, "X2", "Left"},
        {ScriptControlKind::Shape, "FillColor", "SetFocus"},  {ScriptControlKind::TextBox, "PasswordChar", "Caption"},
        {ScriptControlKind::PictureBox, "Circle", "Stretch"}, {ScriptControlKind::ListBox, "AddItem", "Path"},
        {ScriptControlKind::ImageBox, "Stretch", "Cls"},      {ScriptControlKind::FileBox, "Pattern", "Drive"},
        {ScriptControlKind::DirBox, "Path", "FileName"},      {ScriptControlKind::DriveBox, "Drive", "Path"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(player::InfoOf(row.kind).scriptName);
        EXPECT_TRUE(player::HasScriptControlMember(row.kind, QString::fromLatin1(row.has).toLower()));
        EXPECT_FALSE(player::HasScriptControlMember(row.kind, QString::fromLatin1(row.lacks)));
        EXPECT_TRUE(player::HasScriptControlMember(row.kind, "Visible"));
        EXPECT_TRUE(player::HasScriptControlMember(row.kind, "Tag"));
    }
}
