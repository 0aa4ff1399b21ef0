// The frames operations dialog and the item-combination window in the real editor on a private X
// server with a temporary home. On the sample's first frame the author writes a dialogue of two
// questions (the second hidden until the first is asked) and makes one item on another add a
// third; `run`, copied beside the project, then plays both. Merging, resume locations and folder
// assignments set through the dialog, reopened and confirmed unchanged, leave every file as it was.
#include "EditorEndToEndTest.h"
#include "EditorWindows.h"
#include "GameScreen.h"
#include "RunningGame.h"
#include "SampleGameWalkthrough.h"

#include "storage/FrameFolders.h"
#include "storage/FrameMerging.h"
#include "storage/FrameSettingsFile.h"
#include "storage/InventoryFiles.h"
#include "storage/ProjectPaths.h"
#include "storage/SavedGames.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

namespace {

using run_e2e::EditorSession;
using run_e2e::XSession;
using run_e2e::XWindow;

constexpr int WindowTimeoutMs = EditorSession::WindowTimeoutMs;

// The item of the tree's menu (it opens at the pointer) that opens the organizer.
constexpr run_e2e::Target OrganizeFramesItem = run_e2e::MenuItem("Organize Frames...");

// The Project Menu's "Runtime Frames Merging..." and "Set Resume Locations...".
constexpr int MergingLink = 4;
constexpr int ResumeLink = 5;

namespace ops = run_e2e::frames_operations;

namespace ew = run_e2e::event_window;

// The three items, each an icon of one colour; the first frame's script puts the first two in the
// inventory.
struct TestItem {
    const char* name;
    QRgb colour;
};
constexpr TestItem Items[] = {{"Apple", 0xffd02020}, {"Basket", 0xff20b020}, {"Cider", 0xff2040e0}};

sample_game::ProbeColour ColourOf(const TestItem& item)
{
    return {qRed(item.colour), qGreen(item.colour), qBlue(item.colour)};
}

// The dialogue panel is black across the scene's bottom; its top (scene pixels), or -1 when the
// scene's bottom row is not black.
int DialoguePanelTop(const QImage& screen, QPoint scene)
{
    const auto black = [&](int y) {
        const QColor c = screen.pixelColor(scene + QPoint(sample_game::SceneWidth - 10, y));
        return c.red() < 16 && c.green() < 16 && c.blue() < 16;
    };
    int y = sample_game::SceneHeight - 1;
    if (!black(y))
        return -1;
    while (y > 0 && black(y - 1))
        --y;
    return y;
}

// The lines of light text on the dialogue panel: runs of rows holding a bright pixel.
int QuestionLines(const QImage& screen, QPoint scene, int panelTop)
{
    int lines = 0;
    bool inLine = false;
    for (int y = panelTop; y < sample_game::SceneHeight; ++y) {
        bool text = false;
        for (int x = 8; x < 400 && !text; ++x)
            text = qGray(screen.pixel(scene + QPoint(x, y))) > 90;
        if (text && !inLine)
            ++lines;
        inLine = text;
    }
    return lines;
}

// Polls until the dialogue panel shows `lines` questions.
bool PollForQuestionLines(const XSession& x, QPoint scene, int lines, QImage* screen, int* panelTop)
{
    return run_e2e::WaitUntil(
        [&] {
            *screen = x.screenshot();
            *panelTop = DialoguePanelTop(*screen, scene);
            return *panelTop >= 0 && QuestionLines(*screen, scene, *panelTop) == lines;
        },
        run_e2e::EffectTimeoutMs);
}

// The items, the first frame's script and a folder, written into the project the editor copied.
void WriteItemsScriptAndFolder(const QString& project)
{
    storage::SetProjectPaths(project + u'/');
    for (const TestItem& item : Items) {
        QImage icon(32, 32, QImage::Format_ARGB32);
        icon.fill(item.colour);
        const QString name = QString::fromLatin1(item.name);
        ASSERT_TRUE(icon.save(storage::ProjectPaths().AreasPath + name + ".ico", "ICO"));
        storage::SaveItemInformation(storage::ProjectPaths().AreasPath, name, name + ".ico");
    }
    const QString settingsPath = storage::FrameSettingsPath("Courtyard");
    storage::FrameSettings settings = storage::LoadFrameSettingsFile(settingsPath);
    settings.RunScript = true;
    settings.Script = "Action.AddItem |Apple|, True\r\nAction.AddItem |Basket|, True";
    storage::SaveFrameSettingsFile(settingsPath, settings);
    storage::SaveFrameFolders({"Upstairs"});
    storage::ResetProjectPaths();
}

void SaveScreenshot(const XSession& x, const QString& name)
{
    run_e2e::SaveScreenshot(x.screenshot(), "frame-operations-" + name);
}

class FrameOperationsEndToEnd : public run_e2e::EditorEndToEndTest {
protected:
    // Clicks a control of the window and waits for the click's effect (a tab, a box ticked, a
    // list changed) or, where the control may show it already (a row that may be selected), for
    // the window to be still.
    void clickIn(const XWindow& window, const run_e2e::Target& control, bool changes = true) const
    {
        const QPoint at = editor->at(control);
        if (changes) {
            ClickAndWaitForChange(at, window.geometry, "the effect of a click");
        } else {
            x.click(at);
            EXPECT_TRUE(run_e2e::WaitForSteadyScreen(x, "the window after a click", window.geometry));
        }
    }

    // Opens a drop-down of the window and picks the entry that the key starts; the drop-down's
    // list opens before the key and closes after Return.
    void pick(const run_e2e::Target& combo, const QString& key) const
    {
        // The list covers the drop-down's surroundings (a caret blinking elsewhere is no sign).
        const QPoint at = editor->at(combo);
        const QRect around(at - QPoint(80, 30), QSize(160, 80));
        ClickAndWaitForChange(at, around, "the drop-down's list open");
        x.pressKey(key);
        EXPECT_TRUE(
            run_e2e::ActAndWaitForChange(x, "the drop-down's list closed", [&] { x.pressKey("Return"); }, around));
    }

    std::optional<XWindow> waitFor(const QString& title, const QString&) const { return SteadyWindow(title); }

    // Presses the dialog's OK and waits for it to close and the editor to settle.
    bool confirm(const run_e2e::Target& ok, const QString& title) const
    {
        const bool closed = ClickToClose(editor->at(ok), title, "frame-operations-stayed");
        return closed && run_e2e::WaitForSteadyScreen(x, "the editor after " + title + " closed");
    }

    std::optional<XWindow> openMerging(QPoint) const
    {
        x.click(editor->at(EditorSession::ProjectMenuLink(MergingLink)));
        return waitFor("^Runtime Frames Merging$", "frame-operations-no-merging");
    }

    std::optional<XWindow> openResume(QPoint) const
    {
        x.click(editor->at(EditorSession::ProjectMenuLink(ResumeLink)));
        return waitFor("^Resume Locations$", "frame-operations-no-resume");
    }

    std::optional<XWindow> openOrganize(QPoint) const
    {
        const QPoint row = editor->at(run_e2e::frames_window::TreeRow(0));
        EXPECT_TRUE(run_e2e::ActAndWaitForChange(x, "the tree's menu open", [&] {
            editor->xdotool({"mousemove", QString::number(row.x()), QString::number(row.y()), "sleep", "0.1", "click", "3"});
        }));
        x.click(editor->at(OrganizeFramesItem));
        return waitFor("^Organize Frames$", "frame-operations-no-organize");
    }
};

} // namespace

TEST_F(FrameOperationsEndToEnd, DialogueAndItemCombinationPlayInRunAndConfirmedModesKeepTheirFiles)
{
    const std::optional<QPoint> menu = editor->start(true);
    ASSERT_TRUE(menu);
    const QString project = editor->sampleFolder();
    WriteItemsScriptAndFolder(project);
    ASSERT_TRUE(editor->loadFirstProject(*menu));

    // The first frame in the frame editor; its dialogue in the wizard.
    x.click(editor->at(run_e2e::frames_window::EditSelectedFrameButton));
    ASSERT_TRUE(editor->dismissTip(WindowTimeoutMs)); // the frame editor's tip
    ASSERT_TRUE(run_e2e::WaitForSteadyScreen(x, "the frame editor"));
    x.click(editor->at(run_e2e::main_menu::DialogueWizardLink));
    const QString wizardTitle = "^Dialogue Wizard v1\\.1$";
    std::optional<XWindow> wizard = waitFor(wizardTitle, "frame-operations-no-wizard");
    ASSERT_TRUE(wizard);

    clickIn(*wizard, ops::CreateNewQuestion);
    std::optional<XWindow> question = waitFor("^Dialogue Question$", "frame-operations-no-question");
    ASSERT_TRUE(question);
    SaveScreenshot(x, "question-general");
    editor->type(*question, "Who goes there?");
    clickIn(*question, ew::Tab("Action"));
    SaveScreenshot(x, "question-action");
    clickIn(*question, ew::Tab("Advanced"));
    SaveScreenshot(x, "question-advanced");
    ASSERT_TRUE(confirm(ew::OkLink, "^Dialogue Question$"));

    clickIn(*wizard, ops::CreateNewQuestion);
    question = waitFor("^Dialogue Question$", "frame-operations-no-second-question");
    ASSERT_TRUE(question);
    editor->type(*question, "Where is the key?");
    clickIn(*question, ew::VisibleAtStart);
    ASSERT_TRUE(confirm(ew::OkLink, "^Dialogue Question$"));

    // The first question shows the second and no longer hides itself.
    clickIn(*wizard, ops::ListRow(0), false);
    clickIn(*wizard, ops::EditSelectedQuestion);
    question = waitFor("^Dialogue Question$", "frame-operations-no-edited-question");
    ASSERT_TRUE(question);
    clickIn(*question, ew::Tab("Hide/Show"));
    pick(ew::QuestionCombo, "w");
    clickIn(*question, ew::AddToShown);
    clickIn(*question, ew::HiddenRow(0), false);
    clickIn(*question, ew::RemoveFromHidden);
    SaveScreenshot(x, "question-hide-show");
    ASSERT_TRUE(confirm(ew::OkLink, "^Dialogue Question$"));
    SaveScreenshot(x, "dialogue-wizard");
    ASSERT_TRUE(confirm(ops::OkLink, wizardTitle));
    ASSERT_TRUE(QFile::exists(project + "/FramesData/Courtyard.dlg"));

    // Apple on Basket adds Cider.
    ASSERT_TRUE(ClickAndWaitForChange(editor->at(run_e2e::main_menu::ManageItemsButton), {}, "the Manage Items panel"));
    ASSERT_TRUE(ClickAndWaitForChange(editor->at(run_e2e::main_menu::ItemOnItemLink), {}, "the Item On Item panel"));
    x.click(editor->at(run_e2e::main_menu::CreateNewEventButton));
    const std::optional<XWindow> event = waitFor("^Item On Item$", "frame-operations-no-item-on-item");
    ASSERT_TRUE(event);
    pick(ew::FirstItemCombo, "a");
    pick(ew::SecondItemCombo, "b");
    clickIn(*event, ew::AddNewItemBox);
    pick(ew::NewItemCombo, "c");
    SaveScreenshot(x, "item-on-item-general");
    clickIn(*event, ew::Tab("Advanced"));
    SaveScreenshot(x, "item-on-item-advanced");
    ASSERT_TRUE(confirm(ew::OkLink, "^Item On Item$"));
    ASSERT_TRUE(QFile::exists(project + "/Areas/Apple_on_Basket.drg"));
    ASSERT_TRUE(ClickAndWaitForChange(editor->at(run_e2e::main_menu::BackToProjectMenuLink), {}, "the Project Menu"));

    // Hall merged with Library, Ending resumes at Courtyard, Hall moved to "Upstairs".
    std::optional<XWindow> dialog = openMerging(*menu);
    ASSERT_TRUE(dialog);
    clickIn(*dialog, ops::ListRow(2), false);
    pick(ops::MergingCombo, "l");
    clickIn(*dialog, ops::MergingAssign);
    ASSERT_TRUE(confirm(ops::OkLink, "^Runtime Frames Merging$"));
    dialog = openResume(*menu);
    ASSERT_TRUE(dialog);
    clickIn(*dialog, ops::ListRow(1), false);
    pick(ops::ResumeCombo, "c");
    clickIn(*dialog, ops::ResumeAssign);
    ASSERT_TRUE(confirm(ops::OkLink, "^Resume Locations$"));
    ASSERT_TRUE(ClickAndWaitForChange(editor->at(run_e2e::frames_window::ShowFoldersLink), {}, "the folders shown"));
    dialog = openOrganize(*menu);
    ASSERT_TRUE(dialog);
    clickIn(*dialog, ops::ListRow(2), false);
    pick(ops::OrganizeCombo, "u");
    clickIn(*dialog, ops::OrganizeMove);
    ASSERT_TRUE(confirm(ops::OkLink, "^Organize Frames$"));

    const QList<storage::MergePair> pairs = storage::ReadMergeList(project + "/Config/Merge").pairs;
    ASSERT_EQ(pairs.size(), 1);
    EXPECT_EQ(pairs[0].frame, "Hall");
    EXPECT_EQ(pairs[0].partner, "Library");
    const QList<std::pair<QString, QString>> resume = storage::ReadResumeList(project + "/Config/Resume").pairs;
    EXPECT_EQ(resume, (QList<std::pair<QString, QString>>{{"Ending", "Courtyard"}}));
    QFile assignments(project + "/Config/Frames");
    ASSERT_TRUE(assignments.open(QIODevice::ReadOnly));
    EXPECT_TRUE(assignments.readAll().contains("\"Hall\"\r\n\"Upstairs\""));

    // Reopened and confirmed unchanged, the three modes leave every file as it was.
    const QMap<QString, QByteArray> before = run_e2e::FolderDigests(project);
    dialog = openMerging(*menu);
    ASSERT_TRUE(dialog);
    SaveScreenshot(x, "merging");
    ASSERT_TRUE(confirm(ops::OkLink, "^Runtime Frames Merging$"));
    dialog = openResume(*menu);
    ASSERT_TRUE(dialog);
    SaveScreenshot(x, "resume");
    ASSERT_TRUE(confirm(ops::OkLink, "^Resume Locations$"));
    dialog = openOrganize(*menu);
    ASSERT_TRUE(dialog);
    SaveScreenshot(x, "organize");
    ASSERT_TRUE(confirm(ops::OkLink, "^Organize Frames$"));
    const QMap<QString, QByteArray> after = run_e2e::FolderDigests(project);
    EXPECT_EQ(after.keys(), before.keys());
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
    editor->stop();

    // The game: the first frame offers the first question; once it is asked, both show.
    run_e2e::RunningGame player(QStringLiteral(VH_RUN_PROGRAM), project, QString::fromLatin1(sample_game::GameTitle));
    ASSERT_TRUE(player.ok()) << player.error().toStdString();
    ASSERT_TRUE(player.start(x.display()));
    const QString started = run_e2e::PlayFromTheTitleScreen(x, player, 0, "FrameOperationsEndToEnd");
    ASSERT_TRUE(started.isEmpty()) << started.toStdString();
    const std::optional<XWindow> game = x.waitForWindow(run_e2e::GameWindowPattern(), run_e2e::EffectTimeoutMs);
    ASSERT_TRUE(game);
    const QPoint scene = run_e2e::SceneOrigin(*game);

    QImage screen;
    int panelTop = -1;
    EXPECT_TRUE(PollForQuestionLines(x, scene, 1, &screen, &panelTop))
        << run_e2e::SaveForDiagnosis(screen, "frame-operations-first-question").toStdString();
    run_e2e::SaveScreenshot(screen, "frame-operations-run-first-question");
    ASSERT_GE(panelTop, 0);
    x.click(scene + QPoint(60, panelTop + 26));
    EXPECT_TRUE(PollForQuestionLines(x, scene, 2, &screen, &panelTop))
        << run_e2e::SaveForDiagnosis(screen, "frame-operations-second-question").toStdString();
    run_e2e::SaveScreenshot(screen, "frame-operations-run-second-question");

    // Apple (first slot) dropped on Basket (second) adds Cider in the third.
    const auto slot = [&](int k) { return scene + QPoint(26 + (k - 1) * 42, 26); };
    ASSERT_TRUE(run_e2e::ColourMatches(screen, slot(1), ColourOf(Items[0])))
        << "no Apple in the inventory: " << run_e2e::ColourText(screen, slot(1)).toStdString();
    x.drag(slot(1), slot(2));
    const bool added = run_e2e::WaitUntil(
        [&] {
            screen = x.screenshot();
            return run_e2e::ColourMatches(screen, slot(3), ColourOf(Items[2]));
        },
        run_e2e::EffectTimeoutMs);
    EXPECT_TRUE(added) << run_e2e::ColourText(screen, slot(3)).toStdString() << "; "
                       << run_e2e::SaveForDiagnosis(screen, "frame-operations-no-cider").toStdString();
    player.killGroup();
}
