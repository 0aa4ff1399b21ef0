#include "shell/windows/PackageTitleScreen.h"

#include "distribution/CompiledProject.h"
#include "kit/JobDialog.h"
#include "player/windows/GameServices.h"
#include "player/windows/frmWelcome.h"
#include "runtime/GameSession.h"
#include "storage/MultiCdPlay.h"
#include "storage/ProjectPaths.h"
#include "storage/windows/GameStartBoxes.h"

namespace shell {

PackageTitleScreen::PackageTitleScreen(std::function<void()> endProgram)
    : endProgram_(std::move(endProgram)), session_(std::make_unique<runtime::GameSession>(runtime::GameSession::Program::Editor))
{
}

PackageTitleScreen::~PackageTitleScreen()
{
    Close();
}

void PackageTitleScreen::StartTitleScreen(const QString& projectPath)
{
    storage::SetUnpackedGamePaths(projectPath);
    storage::InstallMultiCdPlay();
    // A project without its settings file is reported and the package player ends.
    if (!storage::InitializeProjectOrEndRun(projectPath))
        return;

    titleScreen_ = std::make_unique<player::frmWelcome>(
        [this]() -> player::Game& { return session_->NewGameWindow(); });
    gameReturn_ = std::make_unique<runtime::TitleScreenReturn>(*titleScreen_);
    player::GameServices().gameReturn = gameReturn_.get();
    // Queued: the end waits and removes the folder outside the click or key that unloaded it.
    connect(titleScreen_.get(), &player::frmWelcome::unloaded, this, &PackageTitleScreen::TitleScreenUnloaded,
            Qt::QueuedConnection);
    titleScreen_->Form_Load();
}

void PackageTitleScreen::TitleScreenUnloaded()
{
    // The title screen says when it has been up long enough for the folder to go at once.
    distribution::EndCompiledProject(
        platform::AskWithBox(), titleScreen_->NoWaitBeforeRemovingTemp,
        [this] {
            if (titleScreen_)
                titleScreen_->hide();
        },
        kit::JobDialog::ShowJobPointer);
}

void PackageTitleScreen::EndCompiledProject()
{
    distribution::EndCompiledProject(platform::AskWithBox(), false, {}, kit::JobDialog::ShowJobPointer);
}

void PackageTitleScreen::EndProgram()
{
    if (endProgram_)
        endProgram_();
}

void PackageTitleScreen::Close()
{
    session_->Close();
    if (gameReturn_ && player::GameServices().gameReturn == gameReturn_.get())
        player::ResetGameServices();
    gameReturn_.reset();
    titleScreen_.reset();
}

} // namespace shell
