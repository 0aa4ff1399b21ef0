// The distribution options file: what the writer puts where, and how both readers meet short,
// damaged and older files.
#include "distribution/DistributionOptionsFile.h"

#include "DistributionTestSupport.h"
#include "platform/MessageBox.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace distribution;
using distribution_test::ReadFile;
using distribution_test::WriteFile;

namespace {

QStringList Lines(const QByteArray& bytes)
{
    QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QByteArray Join(const QStringList& lines)
{
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1();
}

DistributionOptions Sample()
{
    DistributionOptions options;
    options.WizardBackColor = QStringLiteral("Navy");
    options.ProgramIcon = QStringLiteral("game.ico");
    options.ReadmeFile = QStringLiteral("Read me.txt");
    options.CreateReadmeIcon = false;
    options.LicenseFile = QStringLiteral("Licence.txt");
    options.NoDlls1 = true;
    options.NoSystemFiles = true;
    options.WizardLanguage = QStringLiteral("French.isl");
    options.FilesToRun = {QStringLiteral("setup.exe"), QStringLiteral("go.com")};
    options.DistributionMode = 1;
    options.SplitSizeMB = 12;
    options.ChangeAudioVideoExtensions = true;
    return options;
}

} // namespace

TEST(DistributionOptionsFile, WritesItemsInTableOrder)
{
    const QStringList lines = Lines(DistributionOptionsBytes(Sample(), QDate(2026, 3, 7)));
    const QStringList expected = {
        "\"\"", "\"\"", "\"\"", "\"Version 4.7.1\"", "\"03/07/2026\"", "#FALSE#", "#FALSE#", "#FALSE#",
        "\"Navy\"", "\"game.ico\"", "\"Read me.txt\"", "#FALSE#", "\"Licence.txt\"", "\"\"", "\"\"",
        "#TRUE#", "#TRUE#", "\"\"", "\"French.isl\"", "\"\"",
        "2", "\"setup.exe\"", "\"go.com\"", "\"\"", "1", "12", "#TRUE#"};
    EXPECT_EQ(lines, expected);
}

TEST(DistributionOptionsFile, PartSizeIsTenOutsideModeOneAndNoFilesGiveZeroAndPlaceholder)
{
    DistributionOptions options;
    options.SplitSizeMB = 25;
    for (qint16 mode : {0, 2, 3}) {
        options.DistributionMode = mode;
        const QStringList lines = Lines(DistributionOptionsBytes(options, QDate(2026, 1, 1)));
        ASSERT_EQ(lines.size(), 25);
        EXPECT_EQ(lines[20], "0");
        EXPECT_EQ(lines[21], "\"\"");
        EXPECT_EQ(lines[23], "10") << mode;
    }
    EXPECT_EQ(PartSizeFromText(QStringLiteral("12MB")), 12);
    EXPECT_EQ(PartSizeFromText(QStringLiteral("MB12")), 0);
    EXPECT_EQ(PartSizeFromText(QStringLiteral("99999")), 0);
}

TEST(DistributionOptionsFile, RoundTripsAndKeepsRetiredItemThroughSaves)
{
    QTemporaryDir dir;
    const QString config = dir.path() + '/';
    platform::MessageRequests problems;
    ASSERT_TRUE(SaveCompileProperties(config, Sample(), problems));
    DistributionOptions loaded;
    ASSERT_TRUE(LoadCompileProperties(config, loaded, problems));
    EXPECT_EQ(loaded, Sample());
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(SaveCompileProperties(config, loaded, problems));
        ASSERT_TRUE(LoadCompileProperties(config, loaded, problems));
    }
    EXPECT_TRUE(loaded.NoDlls1);
    EXPECT_EQ(Lines(ReadFile(config + "Distribution"))[15], "#TRUE#");
    EXPECT_EQ(Lines(ReadFile(DistributionOptionsPath(config)))[15], "#TRUE#");
    ASSERT_TRUE(SaveCompileProperties(config, DistributionOptions{}, problems));
    EXPECT_EQ(Lines(ReadFile(config + "Distribution"))[15], "#FALSE#");
    EXPECT_TRUE(problems.isEmpty());
}

// Files cut at different items: older versions end before the optional groups; damaged ones end
// anywhere else.
TEST(DistributionOptionsFile, ShortAndDamagedFiles)
{
    const QStringList full = Lines(DistributionOptionsBytes(Sample(), QDate(2026, 1, 1)));
    struct Case {
        const char* name;
        QStringList lines;
        bool loads;
        qint16 mode, size;
        bool extensions;
    };
    QStringList badMode = full;
    badMode[24] = "7";
    QStringList badCount = full;
    badCount[20] = "\"two\"";
    QStringList noneReadme = full;
    noneReadme[10] = "\"NONE\"";
    const Case cases[] = {
        {"ends after the list", full.mid(0, 23), true, 0, 10, false},
        {"ends after the part size", full.mid(0, 26), true, 1, 12, false},
        {"whole", full, true, 1, 12, true},
        {"ends before item 21", full.mid(0, 20), false, 0, 0, false},
        {"ends inside the list", full.mid(0, 22), false, 0, 0, false},
        {"mode outside 0 to 3", badMode, false, 0, 0, false},
        {"count not a number", badCount, false, 0, 0, false},
        {"README NONE", noneReadme, true, 1, 12, true},
        {"empty file", {}, false, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString config = dir.path() + '/';
        WriteFile(config + "Distribution", c.lines.isEmpty() ? QByteArray() : Join(c.lines));
        platform::MessageRequests problems;
        DistributionOptions options;
        options.DistributionMode = 2; // a file read earlier must not leak into a short one
        options.ChangeAudioVideoExtensions = true;
        const bool loaded = LoadCompileProperties(config, options, problems);
        EXPECT_EQ(loaded, c.loads);
        if (c.loads) {
            EXPECT_TRUE(problems.isEmpty());
            EXPECT_EQ(options.DistributionMode, c.mode);
            EXPECT_EQ(options.SplitSizeMB, c.size);
            EXPECT_EQ(options.ChangeAudioVideoExtensions, c.extensions);
            EXPECT_EQ(options.FilesToRun.size(), 2);
        } else {
            ASSERT_EQ(problems.size(), 1);
            EXPECT_EQ(problems[0].text, "Error loading distribution options.");
            EXPECT_EQ(problems[0].title, "Error");
            // The builder's reader falls back to every default.
            problems.clear();
            EXPECT_EQ(LoadCompProperties(config, problems), DistributionOptions{});
            EXPECT_EQ(problems.size(), 1);
        }
        if (QString(c.name) == "README NONE") {
            EXPECT_FALSE(IsFileOptionSet(options.ReadmeFile));
        }
    }
}

TEST(DistributionOptionsFile, MissingFileLoadsNothingInWindowAndDefaultsInBuilder)
{
    QTemporaryDir dir;
    const QString config = dir.path() + '/';
    platform::MessageRequests problems;
    DistributionOptions options = Sample();
    EXPECT_FALSE(LoadCompileProperties(config, options, problems));
    EXPECT_EQ(options, Sample());
    EXPECT_TRUE(problems.isEmpty());
    EXPECT_EQ(LoadCompProperties(config, problems), DistributionOptions{});
    ASSERT_EQ(problems.size(), 1);
    EXPECT_EQ(problems[0].title, "File Not Found");
    EXPECT_EQ(problems[0].text, "File Not Found: " + config + "Distribution\r\n\r\nClick 'OK' to use default settings.");
}

TEST(DistributionOptionsFile, SaveIntoMissingFolderShowsError)
{
    platform::MessageRequests problems;
    EXPECT_FALSE(SaveCompileProperties(QStringLiteral("/nonexistent-folder-vh/"), Sample(), problems));
    ASSERT_EQ(problems.size(), 1);
    EXPECT_EQ(problems[0].text, "Unable to save distribution options.");
}
