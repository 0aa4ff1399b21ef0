// The files of the External folder that a package leaves behind: found in any letter case and in
// subfolders, hidden ones left out, and named in the warning ten at most with a count of all.
#include "distribution/ExternalFilesLeftOut.h"
#include "platform/SkinnedMessageBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void Write(const QTemporaryDir& project, const QString& relative)
{
    const QString path = project.filePath(relative);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << relative.toStdString();
}

using distribution::ExternalFilesLeftOut;
using distribution::ExternalFilesWarningText;

TEST(ExternalFilesLeftOut, ListsTheFilesBelowTheFolderSortedAndLeavesHiddenOnesOut)
{
    QTemporaryDir project;
    EXPECT_TRUE(ExternalFilesLeftOut(project.path()).isEmpty()) << "no External folder";
    QDir().mkpath(project.filePath("external/Empty"));
    EXPECT_TRUE(ExternalFilesLeftOut(project.path()).isEmpty()) << "folders only";

    for (const char* file : {"external/intro.avi", "external/Saves/slot1.txt", "external/Notes.txt", "external/.hidden",
                             "external/.cache/kept.txt", "Areas/door.wav"})
        Write(project, file);
    EXPECT_EQ(ExternalFilesLeftOut(project.path()), (QStringList{"intro.avi", "Notes.txt", "Saves/slot1.txt"}));
}

TEST(ExternalFilesLeftOut, TheWarningNamesTheFirstTenAndCountsTheRest)
{
    EXPECT_TRUE(ExternalFilesWarningText({}).isEmpty());

    const QString one = platform::SkinnedLineBreaks(ExternalFilesWarningText({"intro.avi"}));
    EXPECT_TRUE(one.contains("keeps 1 file in its External folder")) << one.toStdString();
    EXPECT_TRUE(one.contains("\nintro.avi\n")) << one.toStdString();
    EXPECT_FALSE(one.contains("more."));

    QStringList files;
    for (int n = 1; n <= 13; ++n)
        files << QStringLiteral("file%1.txt").arg(n, 2, 10, QLatin1Char('0'));
    const QString text = platform::SkinnedLineBreaks(ExternalFilesWarningText(files));
    EXPECT_TRUE(text.contains("keeps 13 files in its External folder")) << text.toStdString();
    for (int n = 0; n < 13; ++n)
        EXPECT_EQ(text.contains("\n" + files[n] + "\n"), n < distribution::ExternalFilesNamed) << n;
    EXPECT_TRUE(text.contains("\n... and 3 more.\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("Areas, Config, Frames, FramesData and Icons")) << "the folders a package carries";
}

// A backslash is a letter of a file name here: the walk keeps it in its name, and the warning
// shows each such name on a line of its own, as it is, the box reading none of it as a break.
TEST(ExternalFilesLeftOut, ANameHoldingBackslashesStaysOneLineNamedAsItIs)
{
    QTemporaryDir project;
    const QStringList names{"a\\\\b.txt", "ends\\", "Saves/\\starts.txt", "x\\y\\z"};
    for (const QString& name : names)
        Write(project, "External/" + name);
    const QStringList files = ExternalFilesLeftOut(project.path());
    EXPECT_EQ(files.size(), names.size());
    for (const QString& name : names)
        EXPECT_TRUE(files.contains(name)) << name.toStdString();

    const QStringList lines = platform::SkinnedLineBreaks(ExternalFilesWarningText(files)).split(u'\n');
    QStringList shown; // the lines as they appear: the joiners have no width
    for (const QString& line : lines)
        shown << QString(line).remove(QChar(0x2060));
    for (const QString& name : names)
        EXPECT_EQ(shown.count(name), 1) << name.toStdString();
    const QStringList plain = platform::SkinnedLineBreaks(ExternalFilesWarningText({"one.txt", "two.txt"})).split(u'\n');
    EXPECT_EQ(lines.size(), plain.size() + names.size() - 2) << "one line a name";
}

// A large folder reports as it is walked, folders counting as entries, and the walk ends when
// asked to.
TEST(ExternalFilesLeftOut, TheWalkReportsItsCountAndStopsWhenTold)
{
    QTemporaryDir project;
    const int folders = distribution::WalkReportEvery;
    for (int n = 0; n < folders; ++n)
        ASSERT_TRUE(QDir().mkpath(project.filePath(QString("External/empty%1").arg(n))));
    for (int n = 0; n < 2 * distribution::WalkReportEvery; ++n)
        Write(project, QString("External/files/f%1.txt").arg(n));
    QList<qsizetype> reports;
    const QStringList all = ExternalFilesLeftOut(project.path(), [&](qsizetype looked) {
        reports << looked;
        return true;
    });
    EXPECT_EQ(all.size(), 2 * distribution::WalkReportEvery);
    const qsizetype entries = folders + 1 + 2 * distribution::WalkReportEvery;
    ASSERT_EQ(reports.size(), entries / distribution::WalkReportEvery);
    for (int n = 0; n < reports.size(); ++n)
        EXPECT_EQ(reports[n], (n + 1) * distribution::WalkReportEvery);

    int calls = 0;
    const QStringList stopped = ExternalFilesLeftOut(project.path(), [&](qsizetype) { return ++calls < 2; });
    EXPECT_EQ(calls, 2);
    EXPECT_LT(stopped.size(), all.size());
}

} // namespace
