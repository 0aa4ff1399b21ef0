#include "GameEffectsFixture.h"

#include "platform/SettingsStore.h"
#include "storage/ProjectSection.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageWriter>

using namespace scripting;

namespace {

QImage StripedScene()
{
    QImage scene(320, 200, QImage::Format_RGB32);
    for (int y = 0; y < scene.height(); ++y)
        for (int x = 0; x < scene.width(); ++x)
            scene.setPixel(x, y, (x / 4) % 2 ? qRgb(0, 80, 200) : qRgb(240, 240, 240));
    return scene;
}

} // namespace

class GameRipplingWaterTest : public GameEffectsTest {
protected:
    // A lake at (40, 100), 200 x 80: water in its left half.
    void writeLake(const QString& frame)
    {
        QByteArray rwe = "\"RIPPLING WATER EFFECT\"\r\n\"---------------------\"\r\n\"Version 4.7.1\"\r\n0\r\n#FALSE#\r\n\"\"\r\n"
                         "40\r\n100\r\n200\r\n80\r\n6\r\n8\r\n";
        QFile settings(project->file("Frames/" + frame + ".rwe"));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write(rwe);
        settings.close();
        QImage mask(200, 80, QImage::Format_Mono);
        mask.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 200; ++x)
                mask.setPixel(x, y, x < 100 ? 0 : 1);
        ASSERT_TRUE(mask.save(project->file("Frames/" + frame + ".rwm"), "BMP"));
    }
    QImage waterOnScreen()
    {
        return game->grab().toImage().copy(QRect(game->PictureBox->mapTo(game.get(), QPoint(40, 100)), QSize(200, 80)));
    }
};

TEST_F(GameRipplingWaterTest, TheWaterRipplesEvery30MillisecondsAndStopsWhenTheFrameChanges)
{
    player::Game& window = startEffectsGame();
    showScene(StripedScene());
    writeLake("Hall");
    GameRipplingWater& water = effects->water();
    water.LoadWaveEffectIfAny("Hall");
    ASSERT_TRUE(water.RipplingWaterActive);
    EXPECT_EQ(window.TimerRipplingWater->Interval(), 30);
    EXPECT_TRUE(water.PicRipplingWater->isVisible());
    EXPECT_EQ(water.PicRipplingWater->geometry(), QRect(40, 100, 200, 80));

    water.StartIfActive();
    ASSERT_TRUE(window.TimerRipplingWater->Enabled());
    const QImage first = waterOnScreen();
    const QRect wet(0, 0, 100, 80), dry(100, 0, 100, 80);
    QImage later;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (later = waterOnScreen()).copy(wet) != first.copy(wet); }, 30000));
    EXPECT_NE(first.copy(wet), later.copy(wet));
    EXPECT_EQ(later.copy(dry), StripedScene().copy(QRect(140, 100, 100, 80)));

    // Opening another frame stops the water before the new scene is built.
    water.StopRipplingWater();
    EXPECT_FALSE(window.TimerRipplingWater->Enabled());
    EXPECT_FALSE(water.RipplingWaterActive);
    EXPECT_FALSE(water.PicRipplingWater->isVisible());
    const QImage stopped = waterOnScreen();
    QCoreApplication::processEvents(); // with the timer off, nothing that is queued draws a step
    EXPECT_EQ(waterOnScreen(), stopped);
    EXPECT_EQ(stopped, StripedScene().copy(QRect(40, 100, 200, 80)));
}

TEST_F(GameRipplingWaterTest, TheEffectsSwitchHidesAndRestartsTheWater)
{
    player::Game& window = startEffectsGame();
    showScene(StripedScene());
    writeLake("Hall");
    storage::CurrentFrame().CurrentFrameName = "Hall";
    GameRipplingWater& water = effects->water();
    water.LoadWaveEffectIfAny("Hall");
    // The water ripples on screen (its steps drawn) before each switch: the switch does not wait
    // for a step in progress.
    const auto ripples = [&] {
        const QImage before = waterOnScreen();
        return QTest::qWaitFor([&] { return waterOnScreen() != before; }, 30000);
    };
    water.StartIfActive();
    ASSERT_TRUE(ripples());

    window.EnableOrDisableEffects();
    EXPECT_FALSE(water.PicRipplingWater->isVisible());
    EXPECT_FALSE(window.TimerRipplingWater->Enabled());
    EXPECT_EQ(storage::ReadProjectSetting(storage::ProjectSectionKey::DisableEffects), "True");

    window.EnableOrDisableEffects();
    EXPECT_TRUE(water.RipplingWaterActive);
    EXPECT_TRUE(water.PicRipplingWater->isVisible());
    EXPECT_TRUE(window.TimerRipplingWater->Enabled());
    EXPECT_TRUE(ripples());

    // A tiled frame starts nothing.
    window.EnableOrDisableEffects();
    storage::CurrentFrame().FrameTiled = true;
    window.EnableOrDisableEffects();
    EXPECT_FALSE(water.RipplingWaterActive);
}

TEST_F(GameRipplingWaterTest, MissingOrBrokenFilesLeaveTheWaterOffAndGarbledSettingsSayWhy)
{
    startEffectsGame();
    GameRipplingWater& water = effects->water();
    writeLake("Hall");

    QFile::remove(project->file("Frames/Hall.rwm"));
    water.LoadWaveEffectIfAny("Hall");
    EXPECT_FALSE(water.RipplingWaterActive);

    QFile mask(project->file("Frames/Hall.rwm"));
    ASSERT_TRUE(mask.open(QIODevice::WriteOnly));
    mask.write("BM garbage");
    mask.close();
    water.LoadWaveEffectIfAny("Hall");
    EXPECT_FALSE(water.RipplingWaterActive);
    EXPECT_TRUE(boxes.shown().isEmpty());

    writeLake("Hall");
    QFile settings(project->file("Frames/Hall.rwe"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("\"RIPPLING WATER EFFECT\"\r\n1\r\n");
    settings.close();
    water.LoadWaveEffectIfAny("Hall");
    EXPECT_FALSE(water.RipplingWaterActive);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.contains("Error initializing the Rippling Water effect."));
    EXPECT_TRUE(boxes.shown()[0].text.contains("Hall.rwe"));
}
