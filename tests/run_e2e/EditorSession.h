#pragma once
// The real editor on an XSession with a home of its own: started, its tips answered, a project
// loaded through the Load Project dialog, text typed into its windows. Every wait is bounded.
#include "Controls.h"
#include "EditorWindows.h"
#include "XSession.h"

#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>

namespace run_e2e {

class EditorSession {
public:
    // First use copies the samples and shows its welcome notice: allow for a slow machine.
    static constexpr int FirstStartTimeoutMs = 120000;
    static constexpr int WindowTimeoutMs = 60000;
    // The main menu's controls (EditorWindows.h), by the names the tests know them.
    static constexpr Target RunProjectButton = main_menu::RunProjectButton;
    static constexpr Target LoadProjectButton = main_menu::LoadProjectButton;
    static constexpr Target CreatePackageButton = main_menu::CreatePackageButton;
    static constexpr Target ProjectMenuLink(int n) { return main_menu::ProjectMenuLink(n); }

    // The editor's home is below root (an existing folder); the program is the build's editor.
    EditorSession(const XSession& x, const QString& root);
    ~EditorSession(); // ends the editor if it still runs
    EditorSession(const EditorSession&) = delete;
    EditorSession& operator=(const EditorSession&) = delete;

    // Starts the editor (its welcome notice answered; firstStart allows for first use copying
    // the samples); the main menu's corner on the screen, as the editor reports it, or nothing
    // (with a failure recorded).
    std::optional<QPoint> start(bool firstStart);
    // Loads the only project in the Projects folder, or the first one listed, through the Load
    // Project dialog and answers the Project Menu's tip; false (with a failure recorded) when a
    // step failed.
    bool loadFirstProject(QPoint menu);
    // Both.
    std::optional<QPoint> startOnTheFirstProject(bool firstStart);
    // Starts the program with the arguments (a package to play, for instance) and waits for
    // nothing more.
    void launch(const QStringList& arguments = {});
    void stop();

    // Answers the skinned tip that opens with a panel.
    bool dismissTip(int timeoutMs);
    // Types text into the window with the keyboard.
    void type(const XWindow& window, const QString& text) const;

    QString documents() const; // the editor's documents folder: Projects, Output, ...
    QString sampleFolder() const;
    QProcess& process() { return editor_; }
    const QProcessEnvironment& environment() const { return environment_; }

    // Runs xdotool with these arguments on the session's display (a right click, a press held
    // while the screen is taken); false when it failed or did not end within 30 seconds.
    bool xdotool(const QStringList& arguments) const;

    // Where the editor shows a control now (EditorWindows.h), once it stands still: its centre,
    // or (with a failure recorded) a point off the screen when it does not show.
    QPoint at(const Target& target) const { return controls_.at(target, WindowTimeoutMs); }
    // Its rectangle on the screen, or nothing with a failure recorded.
    std::optional<QRect> rectOf(const Target& target) const { return controls_.rectOf(target, WindowTimeoutMs); }
    // The window's rectangle on the screen; an empty one (with a failure recorded) when it does not show.
    QRect windowRect(const Target& window) const { return rectOf(window).value_or(QRect()); }
    const Controls& controls() const { return controls_; }

    // Shows the Frames window's list in the "Details" style, the last item of the menu that its
    // "Change View Style" link opens.
    void showFramesAsDetails() const;

private:
    const XSession& x_;
    QString root_;
    QProcessEnvironment environment_;
    Controls controls_;
    QProcess editor_;
};

} // namespace run_e2e
