#pragma once
// The main menu's module state: what the panels remember about the open project and the side
// windows, read and written by the panel stack, the commands and the frame editor.
#include <QString>

namespace shell {

struct MainMenuState {
    bool FramesListLoaded = false;      // the Frames window's list holds the open project's frames
    bool ReopenBrowser = false;         // the frame browser shows again when the Project Menu returns
    bool BrowserStopRequested = false;  // a running refresh of the frame browser stops
    bool BrowserFilled = false;         // the browser holds the open project's frames
    bool KeepTempFiles = false;         // a frame reload reuses the unpacked working files
    bool ReloadingFrame = false;        // the frame editor reopens its frame: the panel tip stays hidden
    bool FollowingHotspotLink = false;  // the frame editor follows a hotspot's link
    QString CurrentFrameName;           // the frame open in the frame editor
    qint32 HeaderHeight = 0;            // twips: the height of one panel header bar
    double TutorialTaskId = 0;          // the tutorial program started by the editor; 0 = none
};

MainMenuState& MainMenu();
void ResetMainMenuState();

} // namespace shell
