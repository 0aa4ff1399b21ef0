// The items window in the real editor on a private X server with a temporary home: the three-frame
// game is loaded, Hall opened from the Frames window and the "Manage Inventory Items..." button
// pressed; "Create New Item..." makes the item "Coin" (its name typed, its icon chosen in the Open
// dialog). The item file then names the copied icon for the game's reader, every file the project
// had is as it was, and the restarted editor lists Coin beside the game's Key.
#include "EditorEndToEndTest.h"
#include "GameScreen.h"
#include "RunningGame.h"
#include "ThreeFrameGame.h"

#include "storage/InventoryFiles.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

namespace {

using run_e2e::EditorSession;
using run_e2e::SaveForDiagnosis;
using run_e2e::SaveScreenshot;
using run_e2e::XWindow;

constexpr int WindowTimeoutMs = EditorSession::WindowTimeoutMs;
constexpr run_e2e::Target ManageItemsButton = run_e2e::main_menu::ManageItemsButton;
// Hall, the third row of the Frames window's list.
constexpr run_e2e::Target HallRow = run_e2e::frames_window::ListRow(2);

// The items window stands beside the main menu or beside the frame editor, whichever leaves the
// frame's surface free: its list's first rows, from the window's corner.
constexpr QRect ListRows(3, 23, 100, 140);

QByteArray CoinIcon()
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(QColor(230, 190, 40));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "ICO");
    return bytes;
}

// The rows of the items list that hold dark text: runs of lines with ink.
int ListedRows(const QImage& screen, QPoint itemsWindow)
{
    const QRect area = ListRows.translated(itemsWindow);
    int rows = 0;
    bool inRow = false;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        bool ink = false;
        for (int x = area.left(); x <= area.right() && !ink; ++x)
            ink = qGray(screen.pixel(x, y)) < 100;
        if (ink && !inRow)
            ++rows;
        inRow = ink;
    }
    return rows;
}

class ItemsWindowEndToEnd : public run_e2e::EditorEndToEndTest {
protected:
    // The rows listed in the items window, found where the editor reports it.
    int listedRows()
    {
        const QRect items = editor->windowRect(run_e2e::items_window::Window);
        return items.isEmpty() ? 0 : ListedRows(x.screenshot(), items.topLeft());
    }
    // Opens Hall from the Frames window (its third row, selected, then "Edit Selected Frame...")
    // and then the Manage Items panel, which shows the items window.
    bool openItemsWindow()
    {
        x.click(editor->at(HallRow));
        if (!run_e2e::WaitForSteadyScreen(x, "Hall selected"))
            return false;
        x.click(editor->at(run_e2e::frames_window::EditSelectedFrameButton));
        if (!editor->dismissTip(WindowTimeoutMs)) // "You have entered the Frame Editor."
            return false;
        if (!run_e2e::WaitForSteadyScreen(x, "the frame editor"))
            return false;
        x.click(editor->at(ManageItemsButton));
        // The list shows at least the game's Key.
        if (run_e2e::WaitUntil([&] { return listedRows() > 0; }, run_e2e::EffectTimeoutMs))
            return true;
        ADD_FAILURE() << SaveForDiagnosis(x.screenshot(), "items-no-window").toStdString();
        return false;
    }
};

} // namespace

TEST_F(ItemsWindowEndToEnd, AnItemCreatedInTheItemsWindowIsListedAfterARestart)
{
    std::optional<QPoint> menu = editor->start(true);
    ASSERT_TRUE(menu.has_value());
    const QString projects = editor->documents() + "/Projects";
    ASSERT_TRUE(QDir(editor->sampleFolder()).removeRecursively());
    const QString folder = projects + "/Hall/";
    {
        ProjectFixture project(projects, "Hall");
        three_frame_game::Write(project);
        project.sign();
    }
    const QString icon = temp.filePath("pictures/Coin.ico");
    ASSERT_TRUE(QDir().mkpath(temp.filePath("pictures")));
    {
        QFile file(icon);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(CoinIcon());
    }
    const QMap<QString, QByteArray> before = run_e2e::FolderDigests(folder);
    ASSERT_TRUE(editor->loadFirstProject(*menu));
    editor->showFramesAsDetails();

    ASSERT_TRUE(openItemsWindow());
    SaveScreenshot(x.screenshot(), "items-window");
    EXPECT_EQ(listedRows(), 1) << SaveForDiagnosis(x.screenshot(), "items-key").toStdString();

    x.click(editor->at(run_e2e::items_window::CreateItemButton));
    const std::optional<XWindow> name = x.waitForWindow("^New item$", WindowTimeoutMs);
    ASSERT_TRUE(name) << SaveForDiagnosis(x.screenshot(), "items-no-name-box").toStdString();
    SaveScreenshot(x.screenshot(), "items-name-box");
    editor->type(*name, "Coin");
    x.pressKey(*name, "Return");
    const std::optional<XWindow> notice = x.waitForWindow("^Icon for the new item$", WindowTimeoutMs);
    ASSERT_TRUE(notice) << SaveForDiagnosis(x.screenshot(), "items-no-notice").toStdString();
    SaveScreenshot(x.screenshot(), "items-icon-notice");
    x.pressKey(*notice, "Return");
    const std::optional<XWindow> open = SteadyWindow("^Open$");
    ASSERT_TRUE(open);
    editor->type(*open, icon);
    x.pressKey(*open, "Return");
    ASSERT_TRUE(x.waitForNoWindow("^Open$", WindowTimeoutMs));

    // The item file is written at once; the game's reader finds the copied icon through it.
    ASSERT_TRUE(run_e2e::WaitUntil([&] { return QFile::exists(folder + "Areas/Coin.obj"); }, run_e2e::EffectTimeoutMs))
        << SaveForDiagnosis(x.screenshot(), "items-no-file").toStdString();
    EXPECT_EQ(storage::ReadItemIconName(folder + "Areas/", "Coin"), "Coin.ico");
    QFile copied(folder + "Areas/Coin.ico");
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), CoinIcon());
    run_e2e::WaitUntil([&] { return listedRows() == 2; }, run_e2e::EffectTimeoutMs);
    PictureOnceSteady({}, "items-created");
    EXPECT_EQ(listedRows(), 2) << SaveForDiagnosis(x.screenshot(), "items-not-listed").toStdString();
    // Back on the Project Menu the frame is packed and its working folder emptied.
    x.click(editor->at(run_e2e::main_menu::BackToProjectMenuLink));
    const QDir working(folder + "Temp");
    EXPECT_TRUE(run_e2e::WaitUntil([&] { return working.entryList(QDir::Files).isEmpty(); }, run_e2e::EffectTimeoutMs))
        << SaveForDiagnosis(x.screenshot(), "items-not-packed").toStdString();
    editor->stop();

    // Every file the project had before is as it was.
    const QMap<QString, QByteArray> after = run_e2e::FolderDigests(folder);
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();

    // The restarted editor lists Coin beside Key.
    menu = editor->start(false);
    ASSERT_TRUE(menu.has_value());
    ASSERT_TRUE(editor->loadFirstProject(*menu));
    editor->showFramesAsDetails();
    ASSERT_TRUE(openItemsWindow());
    run_e2e::WaitUntil([&] { return listedRows() == 2; }, run_e2e::EffectTimeoutMs);
    EXPECT_EQ(listedRows(), 2) << SaveForDiagnosis(x.screenshot(), "items-restarted").toStdString();
    SaveScreenshot(x.screenshot(), "items-restarted");
}
