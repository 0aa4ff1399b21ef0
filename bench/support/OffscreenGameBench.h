#pragma once
// What the benchmarks that open a frame in the offscreen game window share: a settings store and
// a display of their own, recorded message boxes, the 800 x 600 JPEG of a squares pattern that
// their frames show, and the main that makes the project, builds the game window, runs the
// benchmarks and prints their ratios.
#include "ProjectFixture.h"
#include "support/RatioReporter.h"

#include "platform/Display.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "player/windows/Game.h"
#include "player/windows/SceneBuilder.h"
#include "storage/GameInitialisation.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>

namespace bench {

class OffscreenGameEnvironment {
public:
    OffscreenGameEnvironment()
    {
        platform::SettingsStore::SetDefaultRootFolder(store_.path());
        platform::SetDisplay(&display_);
        platform::SetMessageBoxService(&boxes);
    }
    ~OffscreenGameEnvironment()
    {
        platform::SetMessageBoxService(nullptr);
        platform::SetDisplay(nullptr);
        platform::SettingsStore::SetDefaultRootFolder(QString());
    }
    OffscreenGameEnvironment(const OffscreenGameEnvironment&) = delete;
    OffscreenGameEnvironment& operator=(const OffscreenGameEnvironment&) = delete;

    // Prints the first box shown, if any: a benchmark that shows one measures an error path.
    void WarnAboutBoxes() const
    {
        if (!boxes.shown().isEmpty())
            std::printf("warning: a box was shown: %s\n", qPrintable(boxes.shown().first().text));
    }

    platform::RecordingMessageBox boxes;

private:
    QTemporaryDir store_;
    platform::FakeDisplay display_;
};

// Saves an 800 x 600 picture of coloured 20-pixel squares as a JPEG of quality 85.
inline void SaveSquaresJpeg(const QString& path)
{
    QImage picture(800, 600, QImage::Format_RGB32);
    QPainter painter(&picture);
    for (int y = 0; y < 600; y += 20)
        for (int x = 0; x < 800; x += 20)
            painter.fillRect(x, y, 20, 20, QColor((x * 7) % 256, (y * 5) % 256, (x + y) % 256));
    painter.end();
    picture.save(path, "JPEG", 85);
}

// The game window while the benchmarks run.
inline player::Game*& OffscreenGame()
{
    static player::Game* game = nullptr;
    return game;
}

struct OffscreenGameBenchSetUp {
    std::function<void(ProjectFixture&)> makeProject;
    // Optional: after the game window is built, before the benchmarks run.
    std::function<void(const ProjectFixture&)> beforeRuns;
    std::function<void(const RatioReporter&)> printRatios;
    // Optional: after the ratios, while the application still runs.
    std::function<void()> afterRuns;
};

// The main of such a benchmark: the offscreen application and environment, the project made and
// initialised as the game does, the game window (OffscreenGame()), the benchmarks, the open
// frame's hotspot and text counts, and the ratios.
inline int RunOffscreenGameBenchmarks(int argc, char** argv, const OffscreenGameBenchSetUp& setUp)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir folder;
    OffscreenGameEnvironment environment;
    ProjectFixture project(folder.path());
    setUp.makeProject(project);
    if (!storage::InitializeProject(project.path()).ready()) {
        std::printf("the project could not be initialised\n");
        return 1;
    }
    {
        player::Game game;
        player::SceneBuilder scene;
        game.ResetAll(false);
        OffscreenGame() = &game;
        if (setUp.beforeRuns)
            setUp.beforeRuns(project);
        benchmark::Initialize(&argc, argv);
        RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        environment.WarnAboutBoxes();
        std::printf("game: hotspots %zu, texts %zu\n\n", game.Area.size() - 1, game.Text.size() - 1);
        setUp.printRatios(reporter);
        benchmark::Shutdown();
        OffscreenGame() = nullptr;
        game.Unload();
    }
    if (setUp.afterRuns)
        setUp.afterRuns();
    return 0;
}

} // namespace bench
