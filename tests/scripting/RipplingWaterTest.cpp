/*
 * Checks the rippling water effect from its settings file to its moving pixels. Some tests write
 * good and broken settings files into the fixture's folder and read them back; others hand a
 * striped scene and a mask, both built in memory, to RipplingWaterPictures. There prepare() has to
 * come first, since it settles the rectangle and the mask that step() then works on with a phase
 * taken from speed, direction and clock.
 */
#include "ScriptingTestSupport.h"

#include "platform/FileError.h"
#include "platform/WaterEffect.h"
#include "scripting/RipplingWater.h"

using namespace scripting;

namespace {

// Six header lines come first, then one line for each value, so six values make a file of twelve
// lines and a direction makes it thirteen.
QByteArray RweFile(const QString& rectangleAndSettings, const QString& direction = QString())
{
    QString text = "\"RIPPLING WATER EFFECT\"\r\n\"---------------------\"\r\n\"Version 4.7.1\"\r\n0\r\n#FALSE#\r\n\"\"\r\n";
    for (const QString& item : rectangleAndSettings.split(' '))
        text += item + "\r\n";
    if (!direction.isEmpty())
        text += direction + "\r\n";
    return text.toLatin1();
}

// A scene of vertical stripes, so that a sideways ripple changes pixels.
QImage StripedScene(QSize size)
{
    QImage scene(size, QImage::Format_RGB32);
    // Stripes are three pixels wide: x 0 to 2 is light, 3 to 5 blue, and light again from 6.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            scene.setPixel(x, y, (x / 3) % 2 ? qRgb(0, 90, 200) : qRgb(250, 250, 250));
    return scene;
}

// Black (water) in the left half, white in the right half.
QImage HalfMask(QSize size)
{
    QImage mask(size, QImage::Format_Mono);
    mask.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            mask.setPixel(x, y, x < size.width() / 2 ? 0 : 1);
    return mask;
}

} // namespace

class RipplingWaterTest : public ScriptingTest {};

TEST_F(RipplingWaterTest, SettingsFilesWithAndWithoutDirection)
{
    const QString twelve = folder.write("Frames/Lake.rwe", RweFile("10.4 20 64 32 5 8"));
    // Two bytes make no readable picture, so the check below can rest only on the file being
    // there.
    folder.write("Frames/Lake.rwm", "BM");
    RipplingWaterSettings settings = ReadRipplingWaterSettings(twelve);
    EXPECT_EQ(settings.rectangle(), QRect(10, 20, 64, 32));
    EXPECT_EQ(settings.size, 5);
    EXPECT_EQ(settings.speed, 8);
    EXPECT_FALSE(settings.up);
    EXPECT_TRUE(HasRipplingWaterEffect("lake"));

    const QString thirteen = folder.write("Frames/Pond.rwe", RweFile("0 0 8 8 2 3", "#TRUE#"));
    EXPECT_TRUE(ReadRipplingWaterSettings(thirteen).up);
    EXPECT_FALSE(HasRipplingWaterEffect("Pond")); // no mask file

    const QByteArray hostile[] = {QByteArray(), RweFile("1 2 3"), RweFile("1 2 99999 4 5 6"), RweFile("a b c d e f"),
                                  QByteArray("\"unterminated")};
    for (const QByteArray& bytes : hostile)
        EXPECT_THROW(ReadRipplingWaterSettings(folder.write("Frames/Bad.rwe", bytes)), platform::FileError);
}

TEST_F(RipplingWaterTest, TheWrittenFileIsTheReadersAndTheWizardsLayout)
{
    RipplingWaterSettings settings;
    settings.left = 10;
    settings.top = 20;
    settings.width = 100;
    settings.height = 50;
    settings.size = 1;
    settings.speed = 8;
    const QByteArray bytes = RipplingWaterSettingsBytes(settings);
    // The direction line is written even when it is false, so a written file has thirteen lines.
    EXPECT_EQ(bytes, RweFile("10 20 100 50 1 8", "#FALSE#"));
    settings.up = true;
    const RipplingWaterSettings back = ReadRipplingWaterSettings(folder.write("Frames/Lake.rwe", RipplingWaterSettingsBytes(settings)));
    EXPECT_EQ(back.rectangle(), QRect(10, 20, 100, 50));
    EXPECT_EQ(back.size, 1);
    EXPECT_EQ(back.speed, 8);
    EXPECT_TRUE(back.up);
}

TEST(RipplingWaterPhase, SpeedEightIsOneThreeHundredthOfTheClock)
{
    EXPECT_FLOAT_EQ(RipplingWaterPhase(8, false, 3000), 10.0f);
    EXPECT_FLOAT_EQ(RipplingWaterPhase(8, true, 3000), -10.0f);
    // 0.5 to the fourth is 0.0625, so 1600 on the clock gives a phase of about 0.333.
    EXPECT_FLOAT_EQ(RipplingWaterPhase(3, false, 1600), float(std::pow(0.5, 4) / 300 * 1600));
}

TEST_F(RipplingWaterTest, OnlyTheWaterMovesAndItMovesWithTheClock)
{
    const QImage scene = StripedScene(QSize(120, 80));
    RipplingWaterSettings settings;
    settings.left = 20;
    settings.top = 10;
    settings.width = 60;
    settings.height = 40;
    settings.size = 6;
    settings.speed = 8;
    RipplingWaterPictures pictures;
    pictures.prepare(scene, settings, HalfMask(QSize(60, 40)));

    EXPECT_EQ(pictures.placement(), QRect(20, 10, 60, 40));
    // The light stripes are 250, not 255, so this white cannot be scene left as it was.
    EXPECT_EQ(pictures.masked().pixel(5, 5), qRgb(255, 255, 255)); // water turned white
    // 45, 5 in the rectangle is 65, 15 in the scene; 65 / 3 is 21, which is odd, so a blue stripe
    // is expected.
    EXPECT_EQ(pictures.masked().pixel(45, 5), scene.pixel(65, 15)); // the rest keeps the scene

    platform::FoxTime(1);
    clock.advance(450);
    pictures.step(RipplingWaterPhase(settings.speed, settings.up, platform::FoxTime(0)));
    const QImage first = pictures.water();
    clock.advance(450);
    pictures.step(RipplingWaterPhase(settings.speed, settings.up, platform::FoxTime(0)));
    const QImage second = pictures.water();

    // Counted from the rectangle's corner, not the scene's: the mask is white from x 30 on.
    const QRect dry(30, 0, 30, 40);
    EXPECT_EQ(first.copy(dry), pictures.original().copy(dry));
    EXPECT_EQ(second.copy(dry), pictures.original().copy(dry));
    const QRect wet(0, 0, 30, 40);
    EXPECT_NE(first.copy(wet), pictures.original().copy(wet));
    EXPECT_NE(first.copy(wet), second.copy(wet));
}

TEST_F(RipplingWaterTest, ARectangleOffThePictureIsCutOrRefused)
{
    const QImage scene = StripedScene(QSize(50, 50));
    RipplingWaterSettings settings;
    settings.left = 40;
    settings.top = -5;
    settings.width = 30;
    settings.height = 20;
    RipplingWaterPictures pictures;
    pictures.prepare(scene, settings, QImage());
    // 40 + 30 runs past the scene's 50, which leaves 10 columns; -5 to 15 loses the five rows
    // above the top, which leaves 15.
    EXPECT_EQ(pictures.placement(), QRect(40, 0, 10, 15));
    EXPECT_EQ(pictures.mask().size(), QSize(10, 15));
    pictures.step(1.0f);

    // Wholly outside a scene 50 wide, so there is nothing left to cut to.
    settings.left = 500;
    EXPECT_THROW(pictures.prepare(scene, settings, QImage()), std::runtime_error);
}
