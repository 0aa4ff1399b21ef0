#pragma once
// The scene of the current frame: what opening a frame does once the window has recorded it.
// Reads the frame settings, plays the frame's sounds and videos, paints the background (colour,
// picture or tiled picture), builds the text boxes and hotspots (rectangles, pictures, animated
// GIFs, looping videos) from the frame's packs, decides which hotspots are shown, hands the
// frame's script to the script host, finishes the transition or starts the sound fades, starts
// the rippling water and arms the frame timer.
//
// Every file is read once per opening: the settings file when the header is read (the rest of
// the opening takes what was read), the appearance pack when the hotspots are built (the
// visibility checks that follow use it; it is dropped when the next frame opens).
#include "player/windows/GameServices.h"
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

    // Reads the frame's settings file whole: the header now, the rest for BuildFrame.
    void ReadFrameHeader(const QString& frame) override;
    void BuildFrame(Game& game, bool withTransition, int transitionNumber, double transitionDuration) override;

    static void ResetFrameTexts(Game& game);
    static void ResetFrameAreas(Game& game);
    void LoadTexts(Game& game);
    void LoadAreas(Game& game);
    void ShowOrNotShowAreas(Game& game) override;
    // The frame timer's tick.
    void TimerFrame_Timer(Game& game);

    // Number of the first hotspot / text box that a merged-in frame adds; 1 when none.
    int MergedHotspotIndex = 1;
    int MergedTextIndex = 1;
    // The frame timer's destination (item 8 of the frame settings).
    QString TimerFrameTag;
    // The frame timer's transition (items 24 to 26 of the frame settings): on, milliseconds, number.
    bool FrameTimerTransition = false;
    double FrameTimerTransitionDuration = 0;
    int FrameTimerTransitionNumber = 1;

    // The frame's hotspots as the appearance pack gave them (the per-frame cache).
    const storage::FrameHotspots& hotspots() const { return hotspots_; }
    // True when hotspot number (from 1) is shown under the removed-hotspot list and the variables.
    bool HotspotShown(int number) const;

private:
    // The steps from the settings on; false when the opening stopped (a quit or a failure).
    bool BuildSteps(Game& game, bool withTransition, int transitionNumber, double transitionDuration);
    // The first frame after a reset decides ReferenceAllControlsMode and the script time-out.
    static void DecideReferenceAllControlsMode();
    // Sounds and videos of the opening (SceneBuilderMedia.cpp).
    void TakeFrameSettings();
    void PlayVideoBeforeFrame(Game& game, bool withTransition);
    void StopAndPlayOldSounds();
    void PlayOldChannelsAndMusic();
    void PlayFrameVideo(Game& game);
    bool VideoAfterFrame(bool withTransition) const;
    void WaitForFrameVideo(Game& game);
    void StartLoopingVideos(Game& game);
    // A looping-video hotspot: its container and player beside Area(number).
    void BuildLoopingVideo(Game& game, int number, const storage::HotspotAppearance& look);
    void ShowOrHideLoopingVideo(Game& game, int number, bool shown);
    // The box of a failed opening; not shown while the game stops.
    static void ShowFrameLoadBox(const QString& frame, const QString& description);
    // False when the picture could not be loaded (the opening stops).
    bool PaintBackground(Game& game);
    // Runs the on-frame code; false when the script asked the game to stop (the opening ends).
    bool RunFrameScript(Game& game);
    void ArmFrameTimer(Game& game);
    int AniGifNewWithIndex(Game& game, int newIndex, const QString& fileName, int x, int y, int speed);
    void AniGifUpdate(Game& game, int index, const QString& fileName, int speed);

    SceneService* previous_ = nullptr;
    // The settings file as ReadFrameHeader read it: for which frame, and why it failed.
    QString settingsFrame_;
    QString settingsError_;
    storage::FrameSettings settings_;
    // A transition was begun by the caller and not yet finished.
    bool transitionPending_ = false;
    storage::FrameHotspots hotspots_;
    QString frame_;
    QPointer<Game> timerGame_;
    QMetaObject::Connection timerConnection_;
};

} // namespace player
