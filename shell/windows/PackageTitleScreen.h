#pragma once
// The game side of a package that the editor plays: makes the unpacked folder the project
// folder, initialises the game from it, and loads the title screen `frmWelcome` on a game session
// with every service, as `run` does. When the title screen unloads, the played package ends
// (EndCompiledProject): the unpacked folder is removed and the program ends.
#include "distribution/PackagePlayJob.h"
#include "storage/EngineSeams.h"

#include <QObject>
#include <functional>
#include <memory>

namespace player {
class frmWelcome;
}
namespace runtime {
class GameSession;
class TitleScreenReturn;
} // namespace runtime

namespace shell {

class PackageTitleScreen : public QObject, public distribution::TitleScreenStarter, public storage::RunEnd {
    Q_OBJECT
public:
    // endProgram ends the program (the application's event loop is told to exit).
    explicit PackageTitleScreen(std::function<void()> endProgram);
    ~PackageTitleScreen() override;

    void StartTitleScreen(const QString& projectPath) override;

    // The run's ends: the project initialiser calls them when the unpacked project lacks its
    // settings file.
    void EndCompiledProject() override;
    void EndProgram() override;

    // The title screen; nullptr until it has been loaded.
    player::frmWelcome* titleScreen() const { return titleScreen_.get(); }
    runtime::GameSession& session() const { return *session_; }

    // Closes the game window and the title screen; the game's services go back to the null ones.
    void Close();

private:
    void TitleScreenUnloaded();

    std::function<void()> endProgram_;
    std::unique_ptr<runtime::GameSession> session_;
    std::unique_ptr<player::frmWelcome> titleScreen_;
    std::unique_ptr<runtime::TitleScreenReturn> gameReturn_;
};

} // namespace shell
