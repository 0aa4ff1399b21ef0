#pragma once
// The fixture of the editor's end-to-end tests: a private X server and the editor in a temporary
// home, with the steps most of those tests take. Every wait is bounded.
#include "EditorSession.h"
#include "GameScreen.h"
#include "ProjectFixture.h"
#include "RunningGame.h"
#include "SampleGameWalkthrough.h"
#include "XSession.h"
#include "Waits.h"
#include "XSessionTest.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPoint>
#include <QString>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

namespace run_e2e {

class EditorEndToEndTest : public XSessionTest {
protected:
    void SetUp() override
    {
        XSessionTest::SetUp();
        if (Ready())
            editor = std::make_unique<EditorSession>(x, temp.path());
    }
    // The editor ends with the test, before the fixture's own members go.
    void TearDown() override
    {
        XSessionTest::TearDown();
        editor.reset();
    }

    // Saves the screen for a look after a failure; its path.
    std::string Shot(const QString& name) const { return SaveForDiagnosis(x.screenshot(), name).toStdString(); }

    // Waits for a window whose title matches the pattern; nothing (with a failure recorded and
    // the screen saved under diagnosis) when none shows.
    std::optional<XWindow> WaitForWindow(const QString& titlePattern, const QString& diagnosis) const
    {
        const std::optional<XWindow> window = x.waitForWindow(titlePattern, EditorSession::WindowTimeoutMs);
        EXPECT_TRUE(window.has_value()) << titlePattern.toStdString() << " did not open; " << Shot(diagnosis);
        return window;
    }

    // Clicks at a place on the screen (a window's OK, say) and waits for the windows whose title
    // matches the pattern to close; false (with a failure recorded and the screen saved under
    // diagnosis) when one stays.
    bool ClickToClose(QPoint at, const QString& titlePattern, const QString& diagnosis) const
    {
        x.click(at);
        const bool closed = x.waitForNoWindow(titlePattern, EditorSession::WindowTimeoutMs);
        EXPECT_TRUE(closed) << titlePattern.toStdString() << " stays open; " << Shot(diagnosis);
        return closed;
    }

    // Waits for a window whose title matches the pattern to show and settle; the window (after a
    // picture of the screen under picture, when named), or nothing with a failure recorded.
    std::optional<XWindow> SteadyWindow(const QString& titlePattern, const QString& picture = {}) const
    {
        XWindow window;
        const ::testing::AssertionResult shown = WaitForSteadyWindow(x, titlePattern, &window);
        EXPECT_TRUE(shown);
        if (!shown)
            return std::nullopt;
        if (!picture.isEmpty())
            SaveScreenshot(x.screenshot(), picture);
        return window;
    }

    // Keeps a picture of the screen once the area (all of it when empty) settled.
    void PictureOnceSteady(const QRect& area, const QString& picture) const
    {
        QImage screen;
        EXPECT_TRUE(WaitForSteadyScreen(x, picture, area, &screen));
        SaveScreenshot(screen, picture);
    }

    // Clicks and waits for the area (all the screen when empty) to show the click's effect (a row
    // selected, a page shown) and settle; false with a failure recorded when nothing changes.
    bool ClickAndWaitForChange(QPoint at, const QRect& area, const QString& what) const
    {
        const ::testing::AssertionResult changed = ActAndWaitForChange(x, what, [&] { x.click(at); }, area);
        EXPECT_TRUE(changed);
        return bool(changed);
    }

    // Clicks at a place once the screen is still, until done() holds: a click while a window is
    // still settling (a panel sliding in) is lost. It is repeated only when nothing came of it
    // while the screen stayed still for a good while.
    bool ClickUntil(QPoint at, const QString& what, const std::function<bool()>& done) const
    {
        constexpr int LostClickMs = 3000;
        QImage previous;
        QElapsedTimer sinceClick;
        const ::testing::AssertionResult happened = WaitFor(
            x, what,
            [&] {
                if (done())
                    return true;
                const QImage now = x.screenshot();
                if (now != previous && sinceClick.isValid())
                    sinceClick.start(); // something moves: the click may still come through
                if (now == previous && (!sinceClick.isValid() || sinceClick.elapsed() > LostClickMs)) {
                    x.click(at);
                    sinceClick.start();
                    previous = QImage();
                    return false;
                }
                previous = now;
                return false;
            },
            EffectTimeoutMs, 250);
        EXPECT_TRUE(happened);
        return bool(happened);
    }

    // The button of the skinned message box shown that has that caption.
    QPoint BoxButton(const char* caption) const { return editor->at(message_box::Button(caption)); }

    // Starts the editor (first use), puts the project that write makes, named name, in place of
    // the sample and loads it; the main menu's corner, or nothing. *folder gets the project's.
    std::optional<QPoint> StartOnProject(const QString& name, const std::function<void(ProjectFixture&)>& write,
                                         QString* folder)
    {
        const std::optional<QPoint> menu = editor->start(true);
        if (!menu || !QDir(editor->sampleFolder()).removeRecursively())
            return std::nullopt;
        const QString projects = editor->documents() + "/Projects";
        {
            ProjectFixture project(projects, name);
            write(project);
        }
        *folder = projects + "/" + name;
        if (!editor->loadFirstProject(*menu))
            return std::nullopt;
        return menu;
    }

    // Starts the game (`run` copied into a copy of the project) and presses Start on its title
    // screen, whose title is the project's name; false (with a failure recorded) when it fails.
    bool StartGame(RunningGame& game, const QString& title)
    {
        EXPECT_TRUE(game.ok()) << game.error().toStdString();
        if (!game.ok() || !game.start(x.display()))
            return false;
        // The title screen takes the click once it stands still.
        XWindow screen;
        const ::testing::AssertionResult shown = WaitForSteadyWindow(x, "^" + title + "$", &screen);
        EXPECT_TRUE(shown) << game.errorOutput().toStdString();
        if (!shown)
            return false;
        PressStart(x, screen);
        return true;
    }

    std::unique_ptr<EditorSession> editor;
};

} // namespace run_e2e
