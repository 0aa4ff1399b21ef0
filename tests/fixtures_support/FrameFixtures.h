#pragma once
// Frame files for test projects, written with the editor's writers: a frame's settings file and
// hotspot count file, and its data packs built record by record as packing builds them.
#include "ProjectFixture.h"
#include "storage/FrameSettingsFile.h"
#include "storage/HotspotAction.h"
#include "storage/HotspotAppearance.h"
#include "storage/TextBoxFile.h"

#include <QColor>
#include <QList>
#include <optional>
#include <utility>

struct FixtureHotspot {
    storage::HotspotAppearance appearance;
    std::optional<storage::HotspotAction> click;              // no click record when empty
    QList<std::pair<QString, storage::HotspotAction>> drops;  // item name, item-drop record
};

// A hotspot at x, y of width by height pixels (stored in twips, 15 a pixel) with the default cursor.
storage::HotspotAppearance HotspotRect(int x, int y, int width, int height);
// A click record that goes to the frame.
storage::HotspotAction GoToAction(const QString& frame);

// A 320 x 200 game that starts on frame with no title screen and no resolution choice: its
// Config/General (titled title, when one is given) and an empty Config/Variables. The frame's own
// files are the caller's.
void WriteGameStartingOn(ProjectFixture& project, const QString& frame, const QString& title = QString());
// Frames/<frame>.fme with all 75 items.
void WriteFrameSettings(ProjectFixture& project, const QString& frame, const storage::FrameSettings& settings);
// Frames/<frame>.fme of ten items, as frame creation writes it.
void WriteNewFrame(ProjectFixture& project, const QString& frame, qint16 style, const QString& background,
                   bool tiled = false);
// Frames/<frame>.lks.
void WriteHotspotCount(ProjectFixture& project, const QString& frame, qint16 count);
// FramesData/<frame>.fm0 to .fm3 for hotspots 1, 2, ... and the text boxes in order; packs without
// records are not written. Also writes the hotspot count file.
void WriteFramePacks(ProjectFixture& project, const QString& frame, const QList<FixtureHotspot>& hotspots,
                     const QList<storage::TextBoxFile>& texts = {});
// Frames/<frame>.fme of a frame on a plain colour whose script runs as it opens, and its packs with
// one hotspot along the bottom (20, 160, 80 x 30) whose click runs hotspotScript.
void WriteScriptedFrame(ProjectFixture& project, const QString& frame, const QColor& colour,
                        const QString& frameScript, const QString& hotspotScript);
