#pragma once
// The services of later subsystems that the shared storage procedures call: the game window
// while one is loaded, the registration of plugin components, the CD index, the end of a played
// package and the end of the program. Each is an interface with a null implementation that does
// nothing, so the engine runs before the subsystem that provides it; that subsystem (or the
// program's main) installs the real one. Nothing here ever loads native code.
#include "platform/MessageBox.h"

#include <QString>

namespace storage {

// What shared procedures ask of the game window while it is loaded.
class GameWindowLink {
public:
    virtual ~GameWindowLink() = default;
    // Lays the window out for the project's play mode and the current screen size.
    virtual void CenterWindowAndPictureBox() = 0;
    // The window's part of stopping a game: the playing video and a running transition end, the
    // frame and message timers stop, timed events pause, the one-time video and every sound
    // channel stop.
    virtual void StopActivity() = 0;
    // Hides the scene (a game stopped by a failure).
    virtual void HideScene() = 0;
    // Shows the menu bar as the game menus show it.
    virtual void ShowMenuBar() = 0;
};

// The loaded game window; nullptr while none is loaded.
GameWindowLink* LoadedGameWindow();
void SetLoadedGameWindow(GameWindowLink* window);

// Registration of the run-time components of plugins. The program provides its components
// itself; a registrar never loads a library from a game's folder.
class ComponentRegistrar {
public:
    virtual ~ComponentRegistrar() = default;
    // True when the component file names a component that the program provides and it is now
    // available to scripts.
    virtual bool RegisterComponent(const QString& filePath) = 0;
};

// The index of files that lie on the game's CDs.
class CdIndexService {
public:
    virtual ~CdIndexService() = default;
    // Reads the CD index when the game runs from CD; a failure's box is added to problems.
    virtual void LoadCDIndex(platform::MessageRequests& problems) = 0;
};

// The ends of a run: the editor's package player and the program itself.
class RunEnd {
public:
    virtual ~RunEnd() = default;
    // After a played package: removes its unpacked folder and ends the program.
    virtual void EndCompiledProject() = 0;
    // Ends the program at once.
    virtual void EndProgram() = 0;
};

// The services in use; the null ones unless another was installed. The setters take a service
// the caller keeps; nullptr goes back to the null one.
ComponentRegistrar& ComponentRegistration();
void SetComponentRegistrar(ComponentRegistrar* registrar);
CdIndexService& CdIndex();
void SetCdIndexService(CdIndexService* service);
RunEnd& RunEnding();
void SetRunEnd(RunEnd* runEnd);

// The null services.
class NullComponentRegistrar : public ComponentRegistrar {
public:
    bool RegisterComponent(const QString&) override { return false; }
};
class NullCdIndexService : public CdIndexService {
public:
    void LoadCDIndex(platform::MessageRequests&) override {}
};
// Ends nothing by itself: the caller sees the end through its result and returns to main.
class NullRunEnd : public RunEnd {
public:
    void EndCompiledProject() override {}
    void EndProgram() override {}
};

} // namespace storage
