#include "platform/MessageBox.h"
#include "storage/EngineStatus.h"
#include "storage/GameErrorBox.h"
#include "storage/InterfaceTexts.h"
#include "storage/windows/GameErrorBoxes.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

class RecordingGameBoxes : public storage::GameBoxHost {
public:
    void ShowGameBox(const platform::MessageRequest& box) override { shown.append(box); }
    platform::MessageRequests shown;
};

class GameErrorBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        storage::ResetEngineStatus();
        storage::SetDefaultTexts(true);
        storage::HeldGameBoxesWithoutHost().held.clear();
    }
    void TearDown() override
    {
        storage::SetGameBoxHost(nullptr);
        storage::ResetEngineStatus();
        storage::HeldGameBoxesWithoutHost().held.clear();
    }

    void expectTheGameBox(const platform::MessageRequest& box, const QString& afterIntroduction)
    {
        EXPECT_EQ(box.title, storage::InterfaceText(29));
        EXPECT_EQ(box.text, storage::InterfaceText(30) + "\n\n" + storage::InterfaceText(31) + afterIntroduction);
        EXPECT_EQ(box.icon, platform::MessageIcon::Critical);
        EXPECT_EQ(box.buttons, platform::MessageButtons::Ok);
    }

    platform::ScopedRecordingMessageBox boxes;
};

} // namespace

TEST_F(GameErrorBoxTest, OnlyAStoppingProcedureLeavesItsBoxOutWhileTheGameStops)
{
    const struct {
        bool skipWhileStopping;
        bool stopping;
        bool shown;
    } cases[] = {{false, false, true}, {false, true, true}, {true, false, true}, {true, true, false}};
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << row.skipWhileStopping << row.stopping);
        storage::EngineStatus().GameStopping = row.stopping;

        // Handed to the game's box host by code without windows.
        RecordingGameBoxes host;
        storage::SetGameBoxHost(&host);
        storage::ReportGameErrorBox(" Error in RuntimeQuestionClick. Broken.", row.skipWhileStopping);
        ASSERT_EQ(host.shown.size(), row.shown ? 1 : 0);
        if (row.shown)
            expectTheGameBox(host.shown[0], " Error in RuntimeQuestionClick. Broken.");
        storage::SetGameBoxHost(nullptr);

        // Shown by a game window itself.
        boxes.clear();
        storage::ShowGameErrorBox(" Unable to load hotspot #2. ", row.skipWhileStopping);
        ASSERT_EQ(boxes.shown().size(), row.shown ? 1 : 0);
        if (row.shown)
            expectTheGameBox(boxes.shown()[0], " Unable to load hotspot #2. ");
    }
}

TEST_F(GameErrorBoxTest, WithoutAHostTheBoxIsHeldNotShownAndNotLost)
{
    ASSERT_EQ(storage::InstalledGameBoxHost(), nullptr);
    storage::ReportGameErrorBox(" Unable to load old sound system information.");
    storage::ReportGameErrorBox(" Error in RuntimeDisplayQuestions. Broken.");
    EXPECT_TRUE(boxes.shown().isEmpty());
    const platform::MessageRequests& held = storage::HeldGameBoxesWithoutHost().held;
    ASSERT_EQ(held.size(), 2);
    expectTheGameBox(held[0], " Unable to load old sound system information.");
    expectTheGameBox(held[1], " Error in RuntimeDisplayQuestions. Broken.");
}

TEST_F(GameErrorBoxTest, TheWindowHostShowsTheBoxesWhileAnyOfItsKeepersLives)
{
    RecordingGameBoxes before;
    storage::SetGameBoxHost(&before);
    auto runMain = std::make_unique<storage::ScopedGameBoxHost>();
    auto gameWindow = std::make_unique<storage::ScopedGameBoxHost>();
    // The keepers need not go in the reverse order of their coming.
    runMain.reset();
    storage::ReportGameErrorBox(" Unable to change display resolution. Mode not supported.");
    ASSERT_EQ(boxes.shown().size(), 1);
    expectTheGameBox(boxes.shown()[0], " Unable to change display resolution. Mode not supported.");

    gameWindow.reset();
    EXPECT_EQ(storage::InstalledGameBoxHost(), &before);
    storage::ReportGameErrorBox(" A program link is broken.");
    EXPECT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(before.shown.size(), 1);
    EXPECT_TRUE(storage::HeldGameBoxesWithoutHost().held.isEmpty());
}
