// The main menu's "Icon Editor..." starts the icon editor that ships in the application folder:
// its window opens on the editor's display, with no box saying that it cannot be run.
#include "EditorEndToEndTest.h"

#include <gtest/gtest.h>

namespace {

using run_e2e::EditorSession;

class IconEditorEndToEnd : public run_e2e::EditorEndToEndTest {};

TEST_F(IconEditorEndToEnd, TheMainMenusButtonStartsTheShippedIconEditor)
{
    const std::optional<QPoint> menu = editor->startOnTheFirstProject(true);
    ASSERT_TRUE(menu.has_value());
    // The Project Menu's "External Programs..." opens the panel with "Icon Editor...".
    x.click(editor->at(EditorSession::ProjectMenuLink(6)));
    const QPoint button = editor->at(run_e2e::ControlNamed("frmMenu", "cpvButton17"));
    ASSERT_TRUE(ClickUntil(button, "the icon editor's window",
                           [&] { return !x.visibleWindows("^Icon Editor - Untitled$").isEmpty(); }))
        << Shot("icon-editor-not-started");
    const std::optional<run_e2e::XWindow> window = SteadyWindow("^Icon Editor - Untitled$", "icon-editor");
    ASSERT_TRUE(window.has_value());
    EXPECT_TRUE(x.visibleWindows("^Error$").isEmpty()) << Shot("icon-editor-error-box");
}

} // namespace
