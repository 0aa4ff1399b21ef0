#pragma once
// Where the editor's windows keep the controls the end-to-end tests use, each named once for its
// window. The windows have fixed sizes on the session's 1024 x 768 screen; their places are found
// on the screen (the backdrop's corner, a window found by its title), and a control is given from
// its window's corner. Windows that grow with their fonts (the property dialogs, the skinned boxes)
// are measured on the screen instead (PropertyDialogScreen.h, EditorEndToEndTest::BoxButton).
#include <QPoint>

namespace run_e2e {

// The main menu: its corner stands this far from the backdrop's; its buttons from its corner. The
// panel's buttons change with the panel shown.
namespace main_menu {
inline constexpr QPoint FromBackdrop{30, 18};
inline constexpr QPoint NewProjectButton{117, 111};
inline constexpr QPoint RunProjectButton{117, 134};
inline constexpr QPoint LoadProjectButton{117, 164};
// The panel's second button: "Project Properties..." on the Project panel, "Publish" on the
// publishing panel.
inline constexpr QPoint PanelSecondButton{117, 187};
inline constexpr QPoint CreatePackageButton{117, 240}; // "COMPILE for the PSP" for handhelds
inline constexpr QPoint ManageItemsButton{117, 262};   // the Frame Editor panel's
// The Project Menu's links, one every 17 pixels: the n-th (0 "Create executable (.exe)",
// 1 "Create HTML (experimental)", ... 8 "VBS Procedures").
inline constexpr QPoint ProjectMenuLink(int n)
{
    return QPoint(60, 279 + 17 * n);
}
} // namespace main_menu

// The Frames window stands right of the main menu; places in it from its corner.
namespace frames_window {
inline constexpr QPoint FromMenu{256, 0};
// The status bar's links: with the folders hidden, then shown.
inline constexpr QPoint ChangeViewStyleLink{612, 694};
inline constexpr QPoint ShowFoldersLink{347, 694};
inline constexpr QPoint CreateNewFolderLink{282, 694};
// The folder tree's first row (once shown), the list's first row with the folders hidden and
// shown; a row every 18 pixels.
inline constexpr QPoint TreeFirstRow{110, 102};
inline constexpr QPoint ListFirstRow{60, 120};
inline constexpr QPoint ListFirstRowBesideFolders{240, 120};
inline constexpr int RowHeight = 18;
// The n-th row of the list with the folders hidden, from the main menu's corner.
inline constexpr QPoint ListRowFromMenu(int n)
{
    return FromMenu + ListFirstRow + QPoint(0, n * RowHeight);
}
} // namespace frames_window

// The resources window (titled "Resources", also as a file picker), from its corner: the list's
// first row (a row every 18 pixels) and "USE SELECTED FILE".
namespace resources_window {
inline constexpr QPoint FirstRow{359, 120};
inline constexpr int RowHeight = 18;
inline constexpr QPoint UseSelectedFile{257, 52};
} // namespace resources_window

} // namespace run_e2e
