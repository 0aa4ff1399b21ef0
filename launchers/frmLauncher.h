#pragma once
// The launchers' one window: a borderless splash with a drop shadow that, 1.5 seconds after it
// loads, finds the editor and starts it with the launcher's arguments, and unloads itself at the
// latest 9 seconds after loading. The player launcher and the editor launcher differ only in
// what LauncherKind decides.
#include "launchers/DropShadow.h"
#include "launchers/LauncherSearch.h"
#include "platform/SettingsStore.h"

#include <QTimer>
#include <QWidget>

namespace launchers {

class frmLauncher : public QWidget {
    Q_OBJECT
public:
    frmLauncher(LauncherKind kind, QStringList arguments, QString ownFolder, platform::SettingsStore store,
                ProgramStarter& starter);

    // The load of the window: false when it unloads at once (the player launcher given nothing to
    // play); otherwise it is centred, gets its shadow and starts both timers, and may be shown.
    bool Form_Load();

    // The search and start (TimerSearch) and the final unload (TimerUnload).
    void TimerSearch_Timer();
    void TimerUnload_Timer();

    // Starts the system's own move of the window, as dragging its title bar would.
    static void MoveForm(QWidget* frmRef);

    bool isUnloaded() const { return unloaded_; }
    const LaunchResult& launchResult() const { return result_; }

    QTimer TimerSearch;
    QTimer TimerUnload;
    DropShadow dropShadow;

signals:
    // The window is unloaded and no message is open: the program may end.
    void Ended();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void Unload();

    LauncherKind kind_;
    QStringList arguments_;
    QString ownFolder_;
    platform::SettingsStore store_;
    ProgramStarter& starter_;
    LaunchResult result_;
    bool unloaded_ = false;
    bool messageOpen_ = false;
};

// The whole program of a launcher: reads its arguments, shows its window and runs until it ends.
int RunLauncher(LauncherKind kind, int argc, char** argv);

} // namespace launchers
