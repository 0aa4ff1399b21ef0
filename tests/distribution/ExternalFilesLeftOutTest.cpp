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

} // namespace
