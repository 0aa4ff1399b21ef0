#include "scripting/windows/GameRipplingWater.h"

#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/FileError.h"
#include "platform/RegularFile.h"
#include "platform/WaterEffect.h"
#include "player/windows/Game.h"
#include "storage/EngineStatus.h"
#include "storage/FrameSettingsFile.h"
#include "storage/windows/GameErrorBoxes.h"

#include <QAction>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <exception>

namespace scripting {

namespace {
constexpr int StepMilliseconds = 30;
constexpr int StepWaitMilliseconds = 5000;
} // namespace

GameRipplingWater::GameRipplingWater(player::Game& game) : QObject(&game), game_(game)
{
    PicRipplingWater = new TransitionBox(game.PictureBox, Qt::black, QStringLiteral("PicRipplingWater"));
    connect(game.TimerRipplingWater, &player::GameTimer::Timer, this, &GameRipplingWater::TimerRipplingWater_Timer);
}

QImage GameRipplingWater::sceneBackground() const
{
    QImage scene(game_.PictureBox->size(), QImage::Format_RGB32);
    scene.fill(Qt::black);
    if (game_.BackImage && !game_.BackImage->pixmap().isNull()) {
        QPainter painter(&scene);
        painter.drawPixmap(game_.BackImage->geometry(), game_.BackImage->pixmap());
    }
    return scene;
}

void GameRipplingWater::drawStep()
{
    pictures_.step(RipplingWaterPhase(settings_.speed, settings_.up, platform::FoxTime(0)));
    PicRipplingWater->Drawing = pictures_.water();
    PicRipplingWater->repaint();
}

void GameRipplingWater::LoadWaveEffectIfAny(const QString& sFrameName)
{
    RipplingWaterActive = false;
    settings_.up = false;
    if (!HasRipplingWaterEffect(sFrameName))
        return;
    try {
        settings_ = ReadRipplingWaterSettings(RipplingWaterSettingsPath(sFrameName));
        const QString maskPath = RipplingWaterMaskPath(sFrameName);
        const QImage mask = platform::IsRegularFile(maskPath) ? QImageReader(maskPath).read() : QImage();
        if (mask.isNull())
            return;
        PicRipplingWater->hide();
        pictures_.prepare(sceneBackground(), settings_, mask);
        PicRipplingWater->setGeometry(pictures_.placement());
        platform::FoxTime(1);
        drawStep();
        RipplingWaterActive = true;
        PicRipplingWater->show();
        PicRipplingWater->raise();
        game_.TimerRipplingWater->setInterval(StepMilliseconds);
    } catch (const std::exception& error) {
        game_.TimerRipplingWater->setEnabled(false);
        storage::ShowGameErrorBox(QStringLiteral(" Error initializing the Rippling Water effect. ")
                                  + platform::ErrorText(error));
    }
}

void GameRipplingWater::TimerRipplingWater_Timer()
{
    if (storage::EngineStatus().GameStopping) {
        game_.TimerRipplingWater->setEnabled(false);
        return;
    }
    try {
        if (game_.TimerRipplingWater->Enabled() && RipplingWaterActive) {
            RipplingWaterStepDone = false;
            drawStep();
            game_.unsetCursor();
        }
        if (!RipplingWaterActive)
            game_.TimerRipplingWater->setEnabled(false);
    } catch (const std::exception& error) {
        RipplingWaterActive = false;
        game_.TimerRipplingWater->setEnabled(false);
        storage::ShowGameErrorBox(QStringLiteral(" Error rendering rippling water. ") + platform::ErrorText(error));
    }
    RipplingWaterStepDone = true;
}

void GameRipplingWater::StopRipplingWater()
{
    if (game_.TimerRipplingWater->Enabled()) {
        game_.TimerRipplingWater->setEnabled(false);
        platform::Wait(StepWaitMilliseconds, [this] { return RipplingWaterStepDone; });
    }
    RipplingWaterActive = false;
    PicRipplingWater->hide();
}

void GameRipplingWater::StartIfActive()
{
    if (!RipplingWaterActive || game_.mnuDisableEffects->isChecked())
        return;
    platform::FoxTime(1);
    game_.TimerRipplingWater->setEnabled(true);
}

void GameRipplingWater::EffectsDisabledChanged(bool disabled)
{
    try {
        if (disabled) {
            StopRipplingWater();
            return;
        }
        const storage::CurrentFrameState& frame = storage::CurrentFrame();
        if (frame.FrameStyle == 1 && !frame.FrameTiled)
            LoadWaveEffectIfAny(frame.CurrentFrameName);
        if (RipplingWaterActive) {
            platform::FoxTime(1);
            game_.TimerRipplingWater->setEnabled(true);
        }
    } catch (const std::exception&) {
        // The switch ignores every failure: the option itself is already saved.
    }
}

} // namespace scripting
