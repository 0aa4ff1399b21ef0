/*
 * Builds the test game in a project: settings and the variable first, then the three frames, the
 * item with its icon, and last each frame's hotspots. The hotspots work together through DoorOpen:
 * dropping Key on the door sets it to 1, the stairs are conditioned on it, and the Attic hotspot
 * sets it back to 0.
 */
#include "ThreeFrameGame.h"

#include "FrameFixtures.h"

#include <QBuffer>
#include <QImage>

namespace three_frame_game {

namespace {

// A stored colour: red + 256 x green + 65536 x blue.
QString StoredColour(const QColor& colour)
{
    // Red is the lowest byte, so green (0, 255, 0) gives 65280 and blue (0, 0, 255) gives
    // 16711680.
    return QString::number(colour.red() + 256 * colour.green() + 65536 * colour.blue());
}

QByteArray KeyIcon()
{
    // A new QImage's pixels are uninitialised, hence the fill before saving.
    QImage icon(32, 32, QImage::Format_ARGB32);
    icon.fill(QColor(255, 215, 0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format is named because a buffer has no file suffix to take it from.
    icon.save(&buffer, "ICO");
    return bytes;
}

} // namespace

void Write(ProjectFixture& project)
{
    // A reference, so the assignments change the project's own settings; they come before
    // writeGeneral().
    storage::ProjectSettingsState& settings = project.settings();
    settings.InitialFrame = QStringLiteral("Hall");
    settings.ProjectWidth = 320;
    settings.ProjectHeight = 200;
    settings.ShowChangeResolutionOption = 0; // plays at the screen's own resolution
    settings.UseDropDownInventory = true;
    settings.InventoryAutoPopUp = false;
    settings.InventoryAppearProgressively = false;
    settings.InventoryDisappearProgressively = false;
    settings.InventoryInvisibleWhenEmpty = false;
    settings.RightClickOpensInventory = false;
    project.writeGeneral();
    project.writeVariables({QStringLiteral("DoorOpen")});

    WriteNewFrame(project, QStringLiteral("Hall"), 0, StoredColour(HallColour));
    WriteNewFrame(project, QStringLiteral("Cellar"), 0, StoredColour(CellarColour));
    WriteNewFrame(project, QStringLiteral("Attic"), 0, StoredColour(AtticColour));

    // The item's name, Key, must stay the same here, in ItemToAdd and in the door's drop entry.
    project.writeLines(QStringLiteral("Areas/Key.obj"), {QStringLiteral("\"Key.ico\"")});
    project.writeFile(QStringLiteral("Areas/Key.ico"), KeyIcon());

    storage::HotspotAction pickKey;
    pickKey.HideHotspot = 1;
    pickKey.AddItem = true;
    pickKey.ItemToAdd = QStringLiteral("Key");

    storage::HotspotAction locked;
    locked.ShowMessage = 1;
    locked.MessageText = QStringLiteral("Locked");
    locked.MessageInBar = 1;

    storage::HotspotAction unlock = GoToAction(QStringLiteral("Cellar"));
    unlock.HideHotspot = 1; // for a drop: the key is used up
    unlock.ChangeVariablesLists = 1;
    unlock.VariablesToOne = {QStringLiteral("DoorOpen")};

    storage::HotspotAppearance stairs = HotspotRect(100, 150, 40, 40);
    stairs.HasVisibilityCondition = 1;
    stairs.VariablesThatMustBe1 = {QStringLiteral("DoorOpen")};

    // The order gives the hotspots their numbers. The door has two actions: locked for a click,
    // unlock for a drop of Key. Moving a rectangle means moving its spot in the header too: the
    // door's centre is (200 + 60 / 2, 100 + 80 / 2) = (230, 140).
    WriteFramePacks(project, QStringLiteral("Hall"),
                    {{HotspotRect(20, 20, 40, 40), pickKey, {}},
                     {HotspotRect(200, 100, 60, 80), locked, {{QStringLiteral("Key"), unlock}}},
                     {stairs, GoToAction(QStringLiteral("Attic")), {}}});

    storage::HotspotAction back;
    back.GoBack = 1;
    WriteFramePacks(project, QStringLiteral("Cellar"), {{HotspotRect(0, 0, 50, 50), back, {}}});

    storage::HotspotAction reset = GoToAction(QStringLiteral("Hall"));
    reset.ChangeVariablesLists = 1;
    reset.VariablesToZero = {QStringLiteral("DoorOpen")};
    // The rectangle fills the 320 x 200 scene.
    WriteFramePacks(project, QStringLiteral("Attic"), {{HotspotRect(0, 0, 320, 200), reset, {}}});
}

} // namespace three_frame_game
