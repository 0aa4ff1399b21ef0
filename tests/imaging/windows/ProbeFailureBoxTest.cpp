// The box of a picture whose header could not be read, with the words the probe answered.
#include "imaging/cImageInfo.h"
#include "imaging/windows/ProbeFailureBox.h"
#include "platform/SkinnedMessageBox.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ProbeFailureBox, ShowsTheProbesWordsInTheCloseBox)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("cut.bmp");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Two bytes are the signature of a BMP file and nothing more, so the probe finds no header to
    // read. The file has to be closed before the probe so that the bytes are on disk.
    file.write("BM");
    file.close();
    imaging::cImageInfo info;
    const std::optional<platform::Error> problem = info.ReadImageInfo(path);
    ASSERT_TRUE(problem.has_value());

    // The recorder has to exist before the call, so that the box is recorded.
    platform::ScopedRecordingSkinnedMessageBox boxes;
    imaging::ShowProbeFailure(problem->words());
    ASSERT_EQ(boxes.shown().size(), 1);
    const platform::SkinnedMessageRequest& box = boxes.shown().first();
    EXPECT_EQ(box.title, "Image probably too big");
    // Eight backslashes in the source are four in the text, so the box's text holds real
    // backslashes at this place and not line breaks.
    EXPECT_TRUE(box.text.startsWith("Varnholt was unable to read the image information. This usually occurs when the image is too big."
                                    "\\\\\\\\The following error was raised in ReadImageInfo: "));
    EXPECT_TRUE(box.text.endsWith(problem->words()));
    EXPECT_TRUE(box.text.contains(path));
    EXPECT_EQ(box.buttons, QStringList{"Close"});
    EXPECT_EQ(box.icon, platform::SkinnedIcon::Error);
    EXPECT_EQ(box.placement, platform::SkinnedPlacement::ScreenCentre);
    EXPECT_FALSE(box.neverDisplayAgainOption);
    EXPECT_FALSE(box.showOptionList);
    EXPECT_EQ(box.owner, nullptr);
}
