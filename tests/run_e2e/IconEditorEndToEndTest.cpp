// The main menu's "Icon Editor..." starts the icon editor that ships in the application folder:
// its window opens on the editor's display, with no box saying that it cannot be run. Started
// with a file on its command line, the icon editor opens that file.
#include "EditorEndToEndTest.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

using run_e2e::EditorSession;

class IconEditorEndToEnd : public run_e2e::EditorEndToEndTest {};

TEST_F(IconEditorEndToEnd, TheMainMenusButtonStartsTheShippedIconEditor)
{
    const std::optional<QPoint> menu = editor->startOnTheFirstProject(true);
    ASSERT_TRUE(menu.has_value());
    // The Project Menu's "External Programs..." opens the panel with "Icon Editor...", and its tip.
    x.click(editor->at(EditorSession::ProjectMenuLink(6)));
    ASSERT_TRUE(editor->dismissTip(EditorSession::WindowTimeoutMs));
    const QPoint button = editor->at(run_e2e::ControlNamed("frmMenu", "cpvButton17"));
    ASSERT_TRUE(ClickUntil(button, "the icon editor's window",
                           [&] { return !x.visibleWindows("^Icon Editor - Untitled$").isEmpty(); }))
        << Shot("icon-editor-not-started");
    const std::optional<run_e2e::XWindow> window = SteadyWindow("^Icon Editor - Untitled$", "icon-editor");
    ASSERT_TRUE(window.has_value());
    EXPECT_TRUE(x.visibleWindows("^Error$").isEmpty()) << Shot("icon-editor-error-box");
}

TEST_F(IconEditorEndToEnd, OpensTheFileNamedOnItsCommandLine)
{
    QProcess program;
    program.setProgram(QStringLiteral(VH_BINARY_DIR "/apps/Icon Editor"));
    program.setArguments({QStringLiteral(VH_SAMPLES_DIR "/VarnholtKey/Areas/Key.ico")});
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), x.display());
    environment.insert(QStringLiteral("HOME"), temp.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), temp.path());
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    program.setProcessEnvironment(environment);
    program.start();
    ASSERT_TRUE(program.waitForStarted(EditorSession::WindowTimeoutMs)) << program.errorString().toStdString();
    EXPECT_TRUE(WaitForWindow("^Icon Editor - Key.ico$", "icon-editor-command-line").has_value());
    program.kill();
    program.waitForFinished(EditorSession::WindowTimeoutMs);
}

} // namespace
