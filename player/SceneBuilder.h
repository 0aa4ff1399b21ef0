#pragma once
// The scene of the current frame: what opening a frame does once the window has recorded it.
// Reads the frame settings, paints the background (colour, picture or tiled picture), builds the
// text boxes and hotspots (rectangles, pictures, animated GIFs) from the frame's packs, decides
// which hotspots are shown, hands the frame's script to the script host and arms the frame timer.
//
// The appearance pack is read once per frame; the visibility checks that follow use what was
// read, which is dropped when the next frame opens.
#include "player/GameServices.h"
#include "storage/FrameRecords.h"
#include "storage/FrameSettingsFile.h"

#include <QMetaObject>
#include <QPointer>

namespace player {

class SceneBuilder : public SceneService {
public:
    // Installs itself as the scene service; the destructor puts back what was there.
    SceneBuilder();
    ~SceneBuilder() override;
    SceneBuilder(const SceneBuilder&) = delete;
    SceneBuilder& operator=(const SceneBuilder&) = delete;

    void BuildFrame(Game& game, bool withTransition, int transitionNumber, double transitionDuration) override;

    static void ResetFrameTexts(Game& game);
    static void ResetFrameAreas(Game& game);
    void LoadTexts(Game& game);
    void LoadAreas(Game& game);
    void ShowOrNotShowAreas(Game& game);
    // The frame timer's tick.
    void Timer1_Timer(Game& game);

    // Number of the first hotspot / text box that a merged-in frame adds; 1 when none.
    int MergedHotspotIndex = 1;
    int MergedTextIndex = 1;
    // The frame timer's destination (item 8 of the frame settings).
    QString Timer1Tag;

    // The frame's hotspots as the appearance pack gave them (the per-frame cache).
    const storage::FrameHotspots& hotspots() const { return hotspots_; }
    // True when hotspot number (from 1) is shown under the removed-hotspot list and the variables.
    bool HotspotShown(int number) const;

private:
    // The first frame after a reset decides ReferenceAllControlsMode and the script time-out.
    static void DecideReferenceAllControlsMode();
    // False when the picture could not be loaded (the opening stops).
    bool PaintBackground(Game& game);
    void RunFrameScript(Game& game);
    void ArmFrameTimer(Game& game);
    int AniGifNewWithIndex(Game& game, int newIndex, const QString& fileName, int x, int y, int speed);
    void AniGifUpdate(Game& game, int index, const QString& fileName, int speed);

    SceneService* previous_ = nullptr;
    storage::FrameSettings settings_;
    storage::FrameHotspots hotspots_;
    QString frame_;
    QPointer<Game> timerGame_;
    QMetaObject::Connection timerConnection_;
};

} // namespace player
