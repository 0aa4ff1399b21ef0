/*
 * Builds a three-frame game as project files for the export tests. Write() fills the settings,
 * then writes variables, pictures, frame settings and the Hall's hotspots through the fixture, and
 * finally makes the project current. Pictures are encoded in memory, and the plain frames share
 * one helper for their colour and timer.
 */
#include "WebGame.h"

#include <QBuffer>
#include <QImage>

namespace web_game {

// Quality 95 keeps a JPG close to the colour asked for, but the format is lossy, so compare its
// pixels with a tolerance.
QByteArray Picture(const QColor& colour, int width, int height, const char* format)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 95);
    return bytes;
}

namespace {

// The colour is a decimal number as text with red in the lowest byte: "255" is pure red, and
// "8421504" is 0x808080, a mid grey. Style 0 goes with a colour, while the Hall uses style 1 with
// a picture file.
storage::FrameSettings ColourFrame(const QString& colour, const QString& timerSeconds, const QString& destination)
{
    storage::FrameSettings settings;
    settings.FrameStyle = 0;
    settings.FrameBackground = colour;
    settings.TimerEnabled = true;
    settings.TimerSeconds = timerSeconds;
    settings.TimerDestination = destination;
    return settings;
}

} // namespace

QList<FixtureHotspot> HallHotspots()
{
    FixtureHotspot toVault{HotspotRect(10, 20, 100, 50), GoToAction("Vault"), {}};
    toVault.click->ChangeVariablesLists = 1;
    toVault.click->VariablesToOne = {"Key"};

    FixtureHotspot message{HotspotRect(150, 20, 64, 64), storage::HotspotAction(), {}};
    message.appearance.HasPicture = true;
    message.appearance.PictureFile = "door.jpg";
    message.click->ShowMessage = 1;
    // The accent, the line break and the tag are characters that a web page must encode or escape
    // to show them as written.
    message.click->MessageText = QString::fromUtf8("Le café\r\n<b>est</b> froid");

    FixtureHotspot lamp{HotspotRect(150, 120, 64, 64), storage::HotspotAction(), {}};
    lamp.appearance.HasPicture = true;
    lamp.appearance.PictureFile = "door.jpg";
    lamp.appearance.HasVisibilityCondition = 1;
    lamp.appearance.VariablesThatMustBe1 = {"Key"};
    lamp.click->ChangeVariablesLists = 1;
    lamp.click->VariablesToInvert = {"Lamp"};
    return {toVault, message, lamp};
}

void Write(ProjectFixture& project)
{
    // A reference into the fixture, so the fields have to be set before writeGeneral() is called.
    storage::ProjectSettingsState& settings = project.settings();
    settings.SoftwareTitle = "Web Game";
    settings.InitialFrame = "Hall";
    settings.FrameSize = 3;
    settings.ProjectWidth = 320;
    settings.ProjectHeight = 240;
    project.writeGeneral();
    project.writeVariables({"Key", "Lamp"}, {"Mood"});
    project.writeFile("Areas/door.jpg", Picture(DoorColour, 64, 64, "JPG"));
    project.writeFile("Frames/hall.jpg", Picture(HallColour, 320, 240, "JPG"));

    WriteFrameSettings(project, "Attic", ColourFrame("8421504", "2.5", "Hall"));
    storage::FrameSettings hall;
    hall.FrameStyle = 1;
    hall.FrameBackground = "hall.jpg";
    WriteFrameSettings(project, "Hall", hall);
    WriteFramePacks(project, "Hall", HallHotspots());
    WriteFrameSettings(project, "Vault", ColourFrame("255", "0.1", "Hall"));
    project.makeCurrent();
    // Gives the global settings the same values as the fixture's, for code that reads them from
    // there.
    storage::ProjectSettings() = settings;
}

} // namespace web_game
