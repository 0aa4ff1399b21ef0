/*
 * Checks how a media file's name turns into its compiled name, which has a number for an
 * extension, and how a lookup uses both names. ResolveMediaFilePath tries the plain name, then the
 * compiled ones, then the CD lookup, and adds a warning to `problems` when nothing is found. The
 * name and escape tests are plain calls. The MediaNamesTest cases depend on global engine status,
 * lookup hooks, texts and project path, which SetUp prepares and TearDown resets.
 */
#include "platform/MessageBox.h"
#include "storage/EngineStatus.h"
#include "storage/InterfaceTexts.h"
#include "storage/MediaNames.h"
#include "storage/ProjectPaths.h"
#include "TempFolder.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace storage;

namespace {

class MediaNamesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetEngineStatus();
        MediaLookup() = MediaLookupSeams();
        // Warnings are built from texts 33 and 34, so the table has to be filled before a lookup
        // fails.
        SetDefaultTexts(true);
        ProjectPaths().ProjectPath = folder.path(); // media names are looked up inside the game
    }
    void TearDown() override
    {
        ResetEngineStatus();
        ResetInterfaceTexts();
        // A test's hook may capture its local variables by reference, so it must not stay
        // installed once the test has ended.
        MediaLookup() = MediaLookupSeams();
        ResetProjectPaths();
    }
    // The lookup, collecting its warnings as a window would before showing them.
    QString resolve(const QString& path) { return ResolveMediaFilePath(path, problems); }
    TempFolder folder;
    platform::ScopedRecordingMessageBox boxes;
    platform::MessageRequests problems;
};

} // namespace

TEST(CompiledNames, FollowTheExtensionGroupsAndTheFiveCharacterRule)
{
    // With `plain` set the extension is the bare code in three digits, so 5 becomes .005; without
    // it the mixed form is used. With `media` set sounds and videos are coded as well as pictures.
    struct Case {
        const char* path;
        bool plain;
        bool media;
        const char* expected;
    };
    // The five characters are counted over name and extension together: "a.gif" has five and
    // "ab.c" four. ".webm" also has five but stays as it is, since no name would be left in front
    // of the number.
    const Case cases[] = {
        {"Areas/Hall.jpg", true, false, "Areas/Hall.005"},
        {"Areas/a.gif", true, false, "Areas/a.006"},      // five characters: coded
        {"Areas/ab.c", true, true, "Areas/ab.c"},         // four characters: never
        {"Areas/Step.wav", true, false, "Areas/Step.wav"}, // sound only on request
        {"Areas/Step.wav", true, true, "Areas/Step.009"},
        {"Areas/Intro.mpeg", true, true, "Areas/Intro.mpeg"}, // four-letter extension
        {"Areas/Intro.midi", true, true, "Areas/Intro.midi"},
        {"Areas/Voice.au", true, true, "Areas/Voice.au"},
        {"Areas/HALL.JPG", true, false, "Areas/HALL.005"}, // upper case coded alike, name keeps its case
        {"C:\\Game\\Areas\\x.bmp", true, false, "C:\\Game\\Areas\\x.004"},
        // The videos Linux tools make, coded with the sounds and videos; ".webm" is cut whole.
        {"Frames/Walk.ogv", true, true, "Frames/Walk.045"},
        {"Frames/Walk.WebM", true, true, "Frames/Walk.046"},
        {"Frames/Walk.mp4", true, true, "Frames/Walk.047"},
        {"Frames/Walk.mkv", true, true, "Frames/Walk.048"},
        {"Frames/Walk.webm", true, false, "Frames/Walk.webm"},
        {"Frames/a.webm", true, true, "Frames/a.046"},
        {"Frames/.webm", true, true, "Frames/.webm"}, // no name before the extension
        {"Frames/a.xwebm", true, true, "Frames/a.xwebm"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetCompiledFileName(c.path, c.plain, c.media), QString::fromLatin1(c.expected)) << c.path;
}

TEST(CompiledNames, MixedFormAddsAValueFromTheFirstThreeCharacters)
{
    // .jpg has code 5: 5 + |'h' * (5 mod 3 + 1) - 'a' + 'l' * (5 mod 2 + 1)| = 5 + |312 - 97 + 216| = 436
    EXPECT_EQ(GetCompiledFileName("Areas/Hall.jpg", false, false), "Areas/Hall.436");
    // Letters are lowered before the sum. Taken as capitals they would give 5 + |72 * 3 - 65 + 76
    // * 2| = 308 and the file would not be found under 436.
    EXPECT_EQ(GetCompiledFileName("Areas/HALL.jpg", false, false), "Areas/HALL.436");
    // A name shorter than three characters before the extension mixes in the full stop: "a.g".
    // .gif code 6: 6 + |97 * 1 - 46 + 103 * 1| = 160
    EXPECT_EQ(GetCompiledFileName("a.gif", false, false), "a.160");
    // Characters above 127 take their code-page values: .emf code 8: 8 + |255 * 3 - 97 + 255 * 1| = 931.
    EXPECT_EQ(GetCompiledFileName(QString::fromUtf8("ÿaÿ.emf"), false, false), QString::fromUtf8("ÿaÿ.931"));
    // .webm code 46: 46 + |'a' * (46 mod 3 + 1) - 'b' + '.' * (46 mod 2 + 1)| = 46 + |194 - 98 + 46| = 188
    EXPECT_EQ(GetCompiledFileName("ab.webm", false, true), "ab.188");
}

TEST(CompiledNames, EveryCodedExtensionHasACodeOfItsOwn)
{
    const char* extensions[] = {".ico", ".cur", ".bmp", ".jpg", ".gif", ".wmf", ".emf", ".wav", ".mid",
                                ".mp3", ".avi", ".wma", ".mpg", ".mpe", ".m1v", ".wmv", ".ogg", ".snd",
                                ".rmi", ".mpa", ".mp2", ".asf", ".ogv", ".webm", ".mp4", ".mkv"};
    // Two extensions with one code would give Walk.ogv and Walk.mp4 the same plain compiled name,
    // and one file could then be taken for the other.
    QSet<int> codes;
    for (const char* extension : extensions) {
        // Asked with media on, because the list holds sounds and videos too.
        const int code = CompiledExtensionCode(QLatin1String(extension), true);
        EXPECT_GE(code, 2) << extension;
        EXPECT_FALSE(codes.contains(code)) << extension << " reuses " << code;
        codes.insert(code);
    }
}

TEST_F(MediaNamesTest, ResolvesThePlainNameThenTheCompiledNames)
{
    folder.write("Areas/hall.jpg", "picture");
    // The result carries the spelling found on disk, not the one asked for, so it can be opened
    // where letter case counts.
    EXPECT_EQ(resolve(folder.path() + "Areas/Hall.JPG"), folder.path() + "Areas/hall.jpg");

    const QString mixed = GetCompiledFileName(folder.path() + "Areas/Door.jpg", false, false);
    // write() takes a name relative to the folder, so the folder's path is cut off the front.
    folder.write(mixed.mid(folder.path().size()), "compiled");
    EXPECT_EQ(resolve(folder.path() + "Areas/Door.jpg"), mixed);

    folder.write("Areas/Step.wav", "sound");
    EXPECT_EQ(resolve(folder.path() + "Areas/Step.wav"), folder.path() + "Areas/Step.wav");
    // Built from a relative path, yet it matches the lookup of the full one: the number depends on
    // the file name alone, not on its folders.
    folder.write(GetCompiledFileName("Areas/Bell.wav", false, true), "compiled sound");
    EXPECT_EQ(resolve(folder.path() + "Areas/Bell.wav"),
              folder.path() + GetCompiledFileName("Areas/Bell.wav", false, true));
    folder.write(GetCompiledFileName("Frames/Walk.webm", false, true), "compiled video");
    EXPECT_EQ(resolve(folder.path() + "Frames/Walk.webm"),
              folder.path() + GetCompiledFileName("Frames/Walk.webm", false, true));
    EXPECT_TRUE(problems.isEmpty());
}

TEST_F(MediaNamesTest, MissingFileWarnsWithTheCandidateFromTheCdLookup)
{
    int lookups = 0;
    // The candidate returned here does not exist either. It still becomes the result and is the
    // path named in the warning.
    MediaLookup().locateFileOnCD = [&](const QString& path) {
        ++lookups;
        return path + ".oncd";
    };
    const QString path = folder.path() + "Areas/Gone.jpg";
    EXPECT_EQ(resolve(path), path + ".oncd");
    // One missing file asks the CD lookup once, so a player would not be prompted twice for it.
    EXPECT_EQ(lookups, 1);
    EXPECT_TRUE(boxes.shown().isEmpty()) << "the caller's window shows the warning";
    ASSERT_EQ(problems.size(), 1);
    EXPECT_EQ(problems[0].title, "Error");
    EXPECT_EQ(problems[0].icon, platform::MessageIcon::Warning);
    EXPECT_EQ(problems[0].buttons, platform::MessageButtons::Ok);
    EXPECT_EQ(problems[0].text, InterfaceText(33) + "\n" + path + ".oncd\n\n" + InterfaceText(34));
}

TEST_F(MediaNamesTest, WithoutMultiCdTheLookupReturnsThePathUnchanged)
{
    // No such file exists here, yet the path comes back as it was given and without an error.
    EXPECT_EQ(LocateFileOnCD("Areas/x.jpg"), "Areas/x.jpg");
}

TEST_F(MediaNamesTest, TestRunWarnsAtOnceAndStoppingGameStaysSilent)
{
    // Outside a test run this compiled file would be found, as in the test above; here it shows
    // that the compiled names are skipped.
    folder.write(GetCompiledFileName("Areas/Door.jpg", false, false), "compiled");
    SetRunningFromEditor(true);
    const QString path = folder.path() + "Areas/Door.jpg";
    EXPECT_EQ(resolve(path), path); // no compiled name is tried in a test run
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].text.contains(path));

    EngineStatus().GameStopping = true;
    // `problems` is not cleared in between, so a count still at one means that the second missing
    // file added no warning.
    EXPECT_EQ(resolve(folder.path() + "Areas/Other.jpg"), folder.path() + "Areas/Other.jpg");
    EXPECT_EQ(problems.size(), 1);
}

TEST(TextEscapes, EachEscapeTurnsOnlyItsOwnCharacters)
{
    const QString thorn = QString(QChar(0xFE));
    // The tilde and character 0xFE both stand for a double quote here, while the bar is left for
    // BarsToQuotes.
    EXPECT_EQ(DecodeQuotes("a~b" + thorn + "c|d"), "a\"b\"c|d");
    EXPECT_EQ(BarsToQuotes("a~b|c"), "a~b\"c");
    EXPECT_EQ(EncodeQuotes("say \"hi\""), "say ~hi~");
    EXPECT_EQ(QuotesToBars("MsgBox \"hi\""), "MsgBox |hi|");
    // The round trip holds because the script has no bars of its own; one would come back as a
    // double quote.
    EXPECT_EQ(BarsToQuotes(QuotesToBars("x = \"a\" & \"b\"")), "x = \"a\" & \"b\"");
}

TEST_F(MediaNamesTest, ANameLeadingOutsideTheGameCountsAsMissingAndOpensNothing)
{
    TempFolder outside;
    outside.write("decoy.jpg", "decoy");
    // Areas inside the game is a link to the other folder, so a path that looks local ends at the
    // decoy.
    QFile::link(outside.path(), folder.file("Areas"));
    const QString frames = folder.mkdir("Frames");
    // The second way out climbs from Frames with "..", written with backslashes to show that they
    // count as separators too.
    const QString climbing = frames + QDir(frames).relativeFilePath(outside.file("decoy.jpg")).replace('/', '\\');
    for (const QString& path : {folder.path() + "Areas/decoy.jpg", climbing}) {
        problems.clear();
        // The decoy exists, so only its place outside the game makes it missing. The result is
        // empty, unlike the path returned for an ordinary missing file, which leaves the caller
        // nothing to open.
        EXPECT_EQ(resolve(path), QString()) << qPrintable(path);
        ASSERT_EQ(problems.size(), 1);
        EXPECT_EQ(problems[0].text, InterfaceText(33) + "\n" + path + "\n\n" + InterfaceText(34));
    }
}
