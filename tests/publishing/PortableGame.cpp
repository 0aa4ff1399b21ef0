/*
 * Builds a two-frame game on disk and makes it the current project, so that an export can be run
 * on it without further arguments. Write stores the settings, variables and pictures first and
 * then, for each frame, its settings and the hotspot packs made from the lists that the other
 * functions return. Those functions touch no files, so a test can also use the expected hotspots
 * by themselves. File names and variable names in the hotspots must match what Write stores.
 */
#include "PortableGame.h"

#include "WebGame.h"

namespace portable_game {

QList<FixtureHotspot> HallHotspots()
{
    FixtureHotspot toVault{HotspotRect(10, 20, 100, 50), GoToAction("Vault"), {}};
    toVault.appearance.Cursor = "hand.cur";
    // The switch and the list go together: this turns the variable changes on, and the next line
    // says which variable they set.
    toVault.click->ChangeVariablesLists = 1;
    toVault.click->VariablesToOne = {"Key"};

    FixtureHotspot message{HotspotRect(150, 20, 64, 64), storage::HotspotAction(), {}};
    message.appearance.HasPicture = true;
    message.appearance.PictureFile = "door.jpg";
    message.appearance.Cursor = "Default";
    message.click->ShowMessage = 1;
    message.click->MessageText = "Don't go <b>now</b>";

    FixtureHotspot lamp{HotspotRect(300, 120, 64, 64), storage::HotspotAction(), {}};
    lamp.appearance.HasPicture = true;
    lamp.appearance.PictureFile = "door.jpg";
    lamp.appearance.Cursor = "hand.cur";
    // The condition needs this switch as well as the list. Key starts unset, so the lamp stays
    // hidden until hotspot 1 or Vault's link has set it.
    lamp.appearance.HasVisibilityCondition = 1;
    lamp.appearance.VariablesThatMustBe1 = {"Key"};
    lamp.click->RestartAnimation = true;
    lamp.click->ChangeVariablesLists = 1;
    lamp.click->VariablesToInvert = {"Lamp"};
    return {toVault, message, lamp};
}

QList<FixtureHotspot> VaultHotspots()
{
    FixtureHotspot toHall{HotspotRect(200, 100, 80, 80), GoToAction("Hall"), {}};
    toHall.appearance.Cursor = "hand.cur";
    toHall.click->ChangeVariablesLists = 1;
    toHall.click->VariablesToOne = {"Key"};
    return {toHall};
}

// An empty string gives a frame without a timer; "1" gives one that fires after a second. The
// destination is filled in either way.
storage::FrameSettings VaultSettings(const QString& timerSeconds)
{
    storage::FrameSettings settings;
    settings.FrameStyle = 0;
    settings.FrameBackground = "255";
    settings.TimerEnabled = !timerSeconds.isEmpty();
    settings.TimerSeconds = timerSeconds;
    settings.TimerDestination = "Hall";
    return settings;
}

void Write(ProjectFixture& project)
{
    storage::ProjectSettingsState& settings = project.settings();
    settings.SoftwareTitle = "Quest";
    settings.InitialFrame = "Hall";
    settings.TargetPlatform = 1;
    settings.FrameSize = 3;
    settings.ProjectWidth = 480;
    settings.ProjectHeight = 272;
    project.writeGeneral();
    project.writeVariables({"Key", "Lamp"}, {"Mood"});
    project.writeFile("Areas/door.jpg", web_game::Picture(DoorColour, 64, 64, "JPG"));
    project.writeFile("Frames/hall.jpg", web_game::Picture(HallColour, 480, 272, "JPG"));
    // The .cur file holds only the word "cursor" and can't be drawn. The player's picture of the
    // pointer comes from the PNG of the same name, so both must exist.
    project.writeFile("Icons/hand.cur", QByteArray("cursor"));
    project.writeFile("Icons/hand.png", web_game::Picture(HandColour, 32, 32, "PNG"));

    storage::FrameSettings hall;
    hall.FrameStyle = 1;
    hall.FrameBackground = "hall.jpg";
    WriteFrameSettings(project, "Hall", hall);
    WriteFramePacks(project, "Hall", HallHotspots());
    WriteFrameSettings(project, "Vault", VaultSettings("1"));
    WriteFramePacks(project, "Vault", VaultHotspots());
    project.makeCurrent();
    // The export functions take no project, so they find this one through the global state. The
    // copy comes last, when the project's own settings are complete.
    storage::ProjectSettings() = settings;
}

} // namespace portable_game
