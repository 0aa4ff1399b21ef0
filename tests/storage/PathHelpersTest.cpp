/*
 * Checks the text-only path helpers, which accept both slash and backslash, with emphasis on
 * short, empty and separator-only input.
 */
#include "storage/PathHelpers.h"

#include <gtest/gtest.h>

using namespace storage;

TEST(PathHelpers, FileNameAndFolderPartSplitAtTheLastSeparatorOfEitherKind)
{
    struct Case { const char* path; const char* name; const char* folder; };
    const Case cases[] = {
        {"/games/Hall/Frames/Hall.fme", "Hall.fme", "/games/Hall/Frames/"},
        {"Frames\\Hall.fme", "Hall.fme", "Frames\\"},
        {"a/b\\c.txt", "c.txt", "a/b\\"},
        {"plain.txt", "plain.txt", ""},
        {"/games/Hall/", "", "/games/Hall/"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ExtractFileName(c.path), QString(c.name));
        EXPECT_EQ(GetFileNameOnly(c.path), QString(c.name));
        EXPECT_EQ(GetFolderPart(c.path), QString(c.folder));
    }
}

TEST(PathHelpers, ExtensionHelpersAssumeADotAndThreeLetters)
{
    EXPECT_EQ(GetLowerCaseExtension("a.BMP"), "bmp");
    EXPECT_EQ(GetLowerCaseExtension(".BMP"), "");
    // The last three characters are taken wherever the dot is, so jpeg gives peg; RemoveExtension
    // likewise cuts four characters and leaves the dot.
    EXPECT_EQ(GetLowerCaseExtension("photo.jpeg"), "peg");
    EXPECT_EQ(RemoveExtension("a.bmp"), "a");
    EXPECT_EQ(RemoveExtension(".bmp"), ".bmp");
    EXPECT_EQ(RemoveExtension("photo.jpeg"), "photo.");
}

TEST(PathHelpers, TrailingSeparatorRules)
{
    EXPECT_EQ(RemoveTrailingBackslash("C:\\"), "C:");
    EXPECT_EQ(RemoveTrailingBackslash("a\\"), "a\\");
    EXPECT_EQ(RemoveTrailingBackslash("/tmp/x/"), "/tmp/x");
    EXPECT_EQ(RemoveTrailingBackslash("/"), "/");
    EXPECT_EQ(RemoveTrailingBackslash("/tmp/x"), "/tmp/x");
    EXPECT_EQ(EnsureTrailingBackslash(""), "/");
    EXPECT_EQ(EnsureTrailingBackslash("/tmp"), "/tmp/");
    EXPECT_EQ(EnsureTrailingBackslash("/tmp/"), "/tmp/");
    EXPECT_EQ(EnsureTrailingBackslash("Frames\\"), "Frames\\");
}
