/*
 * Checks how stored names, written in any letter case and with backslashes, are matched to the
 * entries of a real folder, and how wildcard patterns pick files from it. Apart from the pattern
 * table, the tests fill temporary folders and compare the answers with the spelling on disk.
 * Dotted names, folders, pipes and broken links are set among plain files to show that file
 * queries pass over them. Some folders hold names that differ only in case, so the tests need a
 * case-sensitive file system.
 */
#include "platform/FileLookup.h"
#include "TempFolder.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace platform;

TEST(FileLookup, ResolvesStoredNamesInAnyCaseWithBackslashes)
{
    TempFolder project;
    project.write("Config/General", "x");
    project.write("Frames/Hall.fme", "x");

    EXPECT_EQ(ResolveInFolder(project.path(), "config\\general"), project.file("Config/General"));
    EXPECT_EQ(ResolveInFolder(project.path(), "FRAMES/HALL.FME"), project.file("Frames/Hall.fme"));
    EXPECT_TRUE(FileExists(project.path() + "frames\\hall.FME"));
    EXPECT_EQ(ExistingFileName(project.path() + "FRAMES/hall.fme"), "Hall.fme");
    // A missing name is kept as given after the part that exists.
    EXPECT_EQ(ResolveInFolder(project.path(), "frames/New.fme"), project.file("Frames/New.fme"));
}

TEST(FileLookup, ExactSpellingWinsOverOtherCases)
{
    TempFolder folder;
    folder.write("a.txt", "lower");
    folder.write("A.txt", "upper");
    // Both files exist, so a lookup that took the first match without regard to case would give
    // one of these two the wrong file.
    EXPECT_EQ(ResolvePath(folder.path() + "A.txt"), folder.file("A.txt"));
    EXPECT_EQ(ResolvePath(folder.path() + "a.txt"), folder.file("a.txt"));
}

// A folder whose listing takes several reads: the name is found wherever it stands, and of the
// spellings that differ in case the first in name order answers.
TEST(FileLookup, OtherCasesAreFoundInALongFolder)
{
    TempFolder folder;
    for (int i = 0; i < 600; ++i)
        folder.write(QString("a frame with a long name number %1.fm2").arg(i, 4, 10, QChar('0')), "");
    folder.write("zz Cellar.FM1", "upper");
    folder.write("zz cellar.fm1", "lower");
    // Neither spelling equals the one asked for; 'C' sorts before 'c', so zz Cellar.FM1 answers,
    // whatever order the folder is read in.
    EXPECT_EQ(ResolvePath(folder.path() + "ZZ CELLAR.fm1"), folder.file("zz Cellar.FM1"));
    EXPECT_EQ(ResolvePath(folder.path() + "A FRAME WITH A LONG NAME NUMBER 0599.FM2"),
              folder.file("a frame with a long name number 0599.fm2"));
    EXPECT_EQ(ResolvePath(folder.path() + "A FRAME WITH A LONG NAME NUMBER 0000.FM2"),
              folder.file("a frame with a long name number 0000.fm2"));
    EXPECT_EQ(ExistingFilePath(folder.path() + "zz cellar.mr1"), QString());
}

// ExistingFilePath answers a regular, visible file (or a link to one) by its spelling in the folder,
// and nothing for anything else.
TEST(FileLookup, ExistingFilePathOfEachKindOfEntry)
{
    TempFolder folder;
    folder.write("Hall.fme", "x");
    folder.write(".hidden", "x");
    folder.write("Frames/inner.fme", "x");
    // The three links differ in what they reach: a regular file, a name that is never made, and a
    // folder. Only the first counts as a file.
    ASSERT_TRUE(QFile::link(folder.file("Hall.fme"), folder.file("link.fme")));
    ASSERT_TRUE(QFile::link(folder.file("gone.fme"), folder.file("dangling.fme")));
    ASSERT_TRUE(QFile::link(folder.file("Frames"), folder.file("folder link")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.file("pipe.fme")).constData(), 0600), 0);
    const struct {
        const char* asked;
        const char* answer; // relative to the folder; nullptr for none
    } cases[] = {
        {"Hall.fme", "Hall.fme"},
        {"HALL.FME", "Hall.fme"},
        {"frames\\INNER.fme", "Frames/inner.fme"},
        {"link.fme", "link.fme"},
        {"LINK.fme", "link.fme"},
        {"dangling.fme", nullptr},
        {"folder link", nullptr},
        {"Frames", nullptr},
        {".hidden", nullptr},
        {"pipe.fme", nullptr},
        {"missing.fme", nullptr},
        {"Frames/missing.fme", nullptr},
    };
    // A case without an answer expects an empty string; QString's == takes null and empty as
    // equal, so the check does not tell them apart.
    for (const auto& c : cases)
        EXPECT_EQ(ExistingFilePath(folder.path() + c.asked), c.answer ? folder.file(c.answer) : QString()) << c.asked;
}

TEST(FileLookup, HiddenFilesAndFoldersCountAsMissing)
{
    TempFolder folder;
    folder.write(".secret", "x");
    folder.mkdir("Sub");
    EXPECT_FALSE(FileExists(folder.path() + ".secret"));
    EXPECT_FALSE(FileExists(folder.path() + "sub"));
    EXPECT_TRUE(FolderExists(folder.path() + "SUB"));
    EXPECT_FALSE(FileExists(folder.path() + "missing.txt"));
    EXPECT_FALSE(FileExists(QString()));
    EXPECT_EQ(ExistingFileName(folder.path() + "missing.txt"), QString());
}

TEST(FileLookup, WildcardPathExistsWhenAnyVisibleFileFits)
{
    TempFolder folder;
    folder.write("one.fme");
    folder.write(".two.ocx");
    EXPECT_TRUE(FileExists(folder.path() + "*.FME"));
    EXPECT_FALSE(FileExists(folder.path() + "*.ocx"));
    EXPECT_TRUE(FileExists(folder.path() + "o?e.fme"));
    EXPECT_EQ(VisibleFiles(folder.path(), "*.*"), QStringList{"one.fme"});
}

TEST(FileLookup, PatternsFollowTheLikeOperator)
{
    struct Case { const char* text; const char* pattern; bool caseSensitive; bool expected; };
    // In these patterns # stands for one digit, ? for exactly one character, and [!a-c] for one
    // character outside the range. A [ that is never closed stands for itself, and an empty
    // pattern does not fit "x".
    const Case cases[] = {
        {"frame1.fme", "*.fme", true, true},
        {"FRAME1.FME", "*.fme", true, false},
        {"FRAME1.FME", "*.fme", false, true},
        {"a.ocx", "*.OCX", true, false},
        {"Text01.lbl", "Text##.lbl", true, true},
        {"TextA1.lbl", "Text##.lbl", true, false},
        {"b", "[abc]", true, true},
        {"d", "[a-c]", true, false},
        {"d", "[!a-c]", true, true},
        {"abc", "a?c", true, true},
        {"ac", "a?c", true, false},
        {"", "*", true, true},
        {"x", "", true, false},
        {"a[", "a[", true, true},
        {"X", "[xyz]", false, true},
        {"X", "[xyz]", true, false},
        {"ÉTÉ", "été", false, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesPattern(c.text, c.pattern, c.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive),
                  c.expected) << c.text << " like " << c.pattern;
}

TEST(FileLookup, VisibleFilesListsNormalFilesSortedWithoutRegardToCase)
{
    TempFolder folder;
    // Several names are near misses for *.fme: fme has no dot, b.fme.bak goes on after the ending,
    // .fme is hidden, and the accented name ends in a letter other than a plain E.
    for (const char* name : {"Hall.FME", "attic.fme", "Cellar.Fme", "Two.Dots.fme", "_under.fme", "zebra.fme", "Zed.fme",
                             "b.fme.bak", "notes.txt", "fme", "Caf\u00e9.FM\u00c9", ".hidden.fme", ".fme"})
        folder.write(QString::fromUtf8(name));
    folder.mkdir("Folder.fme");
    // link.fme is listed by its own name though it leads to notes.txt; the links to a folder and
    // to nothing are left out, as is the pipe.
    ASSERT_TRUE(QFile::link(folder.file("notes.txt"), folder.file("link.fme")));
    ASSERT_TRUE(QFile::link(folder.file("Folder.fme"), folder.file("dirlink.fme")));
    ASSERT_TRUE(QFile::link(folder.file("missing"), folder.file("broken.fme")));
    ASSERT_EQ(mkfifo(QFile::encodeName(folder.file("pipe.fme")).constData(), 0600), 0);

    // The underscore stands first, which fits a comparison in lower case: its code 0x5F lies below
    // 'a' (0x61) but above 'Z' (0x5A), so comparing in upper case would put it last.
    const QStringList fme = {"_under.fme", "attic.fme", "Cellar.Fme", "Hall.FME", "link.fme", "Two.Dots.fme",
                             "zebra.fme", "Zed.fme"};
    const QStringList all = {"_under.fme", "attic.fme", "b.fme.bak", QString::fromUtf8("Caf\u00e9.FM\u00c9"),
                             "Cellar.Fme", "fme", "Hall.FME", "link.fme", "notes.txt", "Two.Dots.fme",
                             "zebra.fme", "Zed.fme"};
    struct Case { QString pattern; QStringList expected; };
    // The pattern *.* means every visible file, so it lists fme, which has no dot, just as * does.
    const Case cases[] = {
        {"*.fme", fme},
        {"*.FmE", fme},
        {"*", all},
        {"*.*", all},
        {"*e", {"_under.fme", "attic.fme", "Cellar.Fme", "fme", "Hall.FME", "link.fme", "Two.Dots.fme", "zebra.fme",
                "Zed.fme"}},
        {"*.bak", {"b.fme.bak"}},
        {"*.dots.*", {"Two.Dots.fme"}},
        {"?ed.fme", {"Zed.fme"}},
        {"t*", {"Two.Dots.fme"}},
        {QString::fromUtf8("*.fm\u00e9"), {QString::fromUtf8("Caf\u00e9.FM\u00c9")}},
        {"*.ocx", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VisibleFiles(folder.path(), c.pattern), c.expected) << c.pattern.toStdString();
}

TEST(FileLookup, VisibleFilesFindsTheFolderInAnyCaseAndOrdersSameNamesAlike)
{
    TempFolder folder;
    folder.write("Sub/same.fme");
    folder.write("Sub/SAME.fme");
    folder.write("Sub/Same.fme");
    // Names equal but for case fall back to character codes: 'A' is below 'a' and 'S' below 's',
    // so the order does not hang on how the folder is read.
    EXPECT_EQ(VisibleFiles(folder.path() + "sub", "*.fme"), (QStringList{"SAME.fme", "Same.fme", "same.fme"}));
    EXPECT_EQ(VisibleFiles(folder.path() + "missing", "*"), QStringList());
}
