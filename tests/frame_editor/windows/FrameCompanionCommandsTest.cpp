// The questions and boxes around removing a frame's effect and dialogue.
#include "ProjectFixture.h"
#include "TempFolder.h"
#include "frame_editor/FrameCompanions.h"
#include "frame_editor/windows/FrameCompanionCommands.h"
#include "platform/MessageBox.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <optional>

using namespace frame_editor;

namespace {

// Sets up a bare project without any frame. The commands work from the frame's name alone, so each
// test writes just the companion files it needs.
class FrameCompanionCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        project.emplace(folder.path());
        project->writeGeneral();
        project->makeCurrent();
    }
    bool Exists(const QString& relative) const { return QFile::exists(project->file(relative)); }

    TempFolder folder;
    std::optional<ProjectFixture> project;
    platform::ScopedRecordingMessageBox messages;
};

} // namespace

TEST_F(FrameCompanionCommands, RemovalAsksAndActsOnlyOnYes)
{
    // The effect consists of two files beside the frame and the dialogue of one in FramesData. Yes
    // has to remove both effect files.
    project->writeFile("Frames/Lake.rwe", "s").writeFile("Frames/Lake.rwm", "m");
    project->writeFile("FramesData/Lake.dlg", "d");

    // The answer is queued before the call, because the question is asked and answered inside it.
    messages.queueAnswer(platform::AnswerNo);
    RemoveRipplingWaterEffect("Lake");
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].title, "Confirm?");
    EXPECT_EQ(messages.shown()[0].text, "Do you really want to remove the Rippling Water Effect from the frame named \"Lake\"?");
    EXPECT_TRUE(HasRipplingWaterEffect("Lake"));

    messages.queueAnswer(platform::AnswerYes);
    RemoveRipplingWaterEffect("Lake");
    EXPECT_FALSE(Exists("Frames/Lake.rwe"));
    EXPECT_FALSE(Exists("Frames/Lake.rwm"));

    // Starts the record afresh, so that index 0 and the final count of two cover the dialogue
    // questions only.
    messages.clear();
    messages.queueAnswer(platform::AnswerNo);
    RemoveDialogue("Lake");
    EXPECT_EQ(messages.shown()[0].text, "Do you really want to remove the dialogue from the frame named \"Lake\"?");
    EXPECT_TRUE(HasDialogue("Lake"));
    messages.queueAnswer(platform::AnswerYes);
    RemoveDialogue("Lake");
    EXPECT_FALSE(HasDialogue("Lake"));
    EXPECT_EQ(messages.shown().size(), 2);
}

TEST_F(FrameCompanionCommands, AFileThatStaysIsShownWithTheSystemsReason)
{
    // The dialogue's name is taken by a folder that is not empty: it cannot be deleted.
    QDir().mkpath(project->file("FramesData/Lake.dlg/inside"));
    messages.queueAnswer(platform::AnswerYes);
    RemoveDialogue("Lake");
    // The first box is the question and the second the error, which needs no queued answer.
    ASSERT_EQ(messages.shown().size(), 2);
    // Only the start is compared, because the reason after the blank line comes from the system
    // and differs between systems.
    EXPECT_TRUE(messages.shown()[1].text.startsWith("Error removing Dialogue.\n\n")) << messages.shown()[1].text.toStdString();
    EXPECT_EQ(messages.shown()[1].title, "Error");
}
