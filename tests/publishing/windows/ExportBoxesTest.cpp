/*
 * Checks the words, buttons and answers of the boxes that ExportBoxes shows when an export fails
 * or has warnings. Each test first sets up a recording message box, which takes the place of the
 * real one while it is in scope, then calls ExportBoxes and reads back the recorded requests.
 * Where a box asks a question, the answers are queued beforehand and used up in order.
 */
#include "platform/SkinnedMessageBox.h"
#include "publishing/windows/ExportBoxes.h"

#include <gtest/gtest.h>

using namespace publishing;

namespace {

TEST(ExportBoxes, CheckFailureShowsTheConsistencyBox)
{
    platform::ScopedRecordingSkinnedMessageBox boxes;
    ExportBoxes(ExportKind::Portable).failed(ExportFailure(ExportFailure::ConsistencyCheck, "Invalid key"));
    // An assertion that ends the test, since the lines below index the first box and must not run
    // on an empty list.
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "Unable to check consistency");
    EXPECT_EQ(boxes.shown()[0].text,
              "Error in CheckProjectIntegrity(). One of the hyperlinks or references in the project may be broken, or a file may "
              "be missing. Invalid key");
    EXPECT_EQ(boxes.shown()[0].buttons, QStringList({"Close"}));
}

TEST(ExportBoxes, ReadingFailuresNameTheirBuilder)
{
    // Each row holds the builder's name, the title and the full text. The failure's own message,
    // "Gone", is expected at the end of the text.
    const char* cases[][3] = {
        {"CreateCollectionWithFiles", "Unable to list project files", "Error in CreateCollectionWithFiles(...). Gone"},
        {"CreateCollectionWithVariables", "Unable to read integer variables", "Error in CreateCollectionWithVariables(...). Gone"},
        {"CreateCollectionWithFrames", "Unable to read the project frames", "Error in CreateCollectionWithFrames(). Gone"},
        {"CreateCollectionWithHotspots", "Unable to read the frame hotspots", "Error in CreateCollectionWithHotspots(...). Gone"},
    };
    for (const auto& [builder, title, text] : cases) {
        SCOPED_TRACE(builder);
        // A fresh recorder for every row, so that the count of one box below isn't raised by the
        // rows before it.
        platform::ScopedRecordingSkinnedMessageBox boxes;
        ExportBoxes(ExportKind::WebPages).failed(ExportFailure(ExportFailure::ProjectNotRead, "Gone", QString(), builder));
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].title, title);
        EXPECT_EQ(boxes.shown()[0].text, text);
        EXPECT_EQ(boxes.shown()[0].buttons, QStringList({"Close"}));
        EXPECT_EQ(boxes.shown()[0].icon, platform::SkinnedIcon::Error);
        EXPECT_EQ(boxes.shown()[0].placement, platform::SkinnedPlacement::ScreenCentre);
    }
}

TEST(ExportBoxes, AnUnreadablePictureShowsTheProbeBox)
{
    platform::ScopedRecordingSkinnedMessageBox boxes;
    // The path is passed on its own as well as inside the message, but the expected text has it
    // once, from the message.
    ExportBoxes(ExportKind::Portable).failed(ExportFailure(ExportFailure::PictureNotProbed, "Input past end of file: /f/a.bmp", "/f/a.bmp"));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "Image probably too big");
    // The eight backslashes in the source are four in the text itself.
    EXPECT_EQ(boxes.shown()[0].text, "Varnholt was unable to read the image information. This usually occurs when the image is "
                                     "too big.\\\\\\\\The following error was raised in ReadImageInfo: Input past end of file: /f/a.bmp");
    EXPECT_EQ(boxes.shown()[0].buttons, QStringList({"Close"}));
    EXPECT_EQ(boxes.shown()[0].icon, platform::SkinnedIcon::Error);
    EXPECT_EQ(boxes.shown()[0].placement, platform::SkinnedPlacement::ScreenCentre);
}

TEST(ExportBoxes, WarningsQuestionShowsFiveTextsAndAsks)
{
    platform::ScopedRecordingSkinnedMessageBox boxes;
    ExportBoxes questions(ExportKind::WebPages);
    // Without problems the export goes on unasked: the result is true and no box is recorded, so
    // no answer is needed in the queue yet.
    EXPECT_TRUE(questions.continueDespiteWarnings({}));
    EXPECT_TRUE(boxes.shown().isEmpty());

    const QStringList problems = {"- 1", "- 2", "- 3", "- 4", "- 5", "- 6"};
    // One answer for each of the three calls below. Only "continue anyway" gives true; closing the
    // box counts as a refusal, just like "cancel".
    boxes.queueAnswer("continue anyway");
    boxes.queueAnswer("cancel");
    boxes.queueAnswer("close");
    EXPECT_TRUE(questions.continueDespiteWarnings(problems));
    EXPECT_FALSE(questions.continueDespiteWarnings(problems));
    EXPECT_FALSE(questions.continueDespiteWarnings(problems.mid(0, 2)));
    ASSERT_EQ(boxes.shown().size(), 3);
    const platform::SkinnedMessageRequest& box = boxes.shown()[0];
    EXPECT_EQ(box.title, "The project has some warnings:");
    // Six problems go in: the first five are listed and "[...]" stands for the sixth.
    EXPECT_EQ(box.text, "- 1\r\n- 2\r\n- 3\r\n- 4\r\n- 5\r\n[...]\r\n\r\nDo you wish to continue anyway?");
    EXPECT_EQ(box.buttons, QStringList({"Continue anyway", "Cancel"}));
    EXPECT_EQ(box.icon, platform::SkinnedIcon::Warning);
    EXPECT_FALSE(box.neverDisplayAgainOption);
    EXPECT_FALSE(box.showOptionList);
    // The third call passed two problems, so both are listed and there is no "[...]" line.
    EXPECT_EQ(boxes.shown()[2].text, "- 1\r\n- 2\r\n\r\nDo you wish to continue anyway?");
}

} // namespace
