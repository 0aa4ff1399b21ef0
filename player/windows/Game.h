#pragma once
// The game window: the engine's single instance. It shows the current frame in its scene
// (PictureBox) and owns the run-time state of a game in progress: the variables, the removed
// hotspots, the inventory count, the visited frames, the menus, the message bar and the timers.
// Controls keep their names; control arrays are vectors of child objects. Services of later
// subsystems (scripts, media, effects, inventory, the scene builder, dialogues, saved games) are
// reached through GameServices().
#include "player/windows/GameTimer.h"
#include "player/windows/SceneLabels.h"
#include "player/GameMenuState.h"
#include "player/windows/clsChangeBorder.h"
#include "storage/EngineSeams.h"
#include "storage/ProjectVariables.h"
#include "storage/windows/GameErrorBoxes.h"

#include <QMainWindow>
#include <QRect>
#include <QStringList>
#include <memory>
#include <vector>

class QAction;
class QFrame;
class QGraphicsProxyWidget;
class QGraphicsView;
class QLabel;
class QMenu;

namespace player {

// Module state that the game window sets and other parts of the engine read.
struct GameModuleState {
    // A click or a key asks a running transition to jump to its end.
    bool SkipTransition = false;
    // 0 until the first frame after a reset decides 1 or 2.
    int ReferenceAllControlsMode = 0;
    // The resolution a script asked to apply when a game is loaded; 0 for none.
    int ResolutionOnLoadGame = 0;
    // A transition failure was already reported in this game.
    bool TransitionErrorShown = false;
    // The desktop work area, refreshed by every reset.
    QRect WorkArea;
    // Where the last click or item drop in the scene happened, in pixels; scripts read it.
    qint16 ClickPosX = 0;
    qint16 ClickPosY = 0;
};
GameModuleState& GameModule();

class Game : public QMainWindow, public storage::GameWindowLink {
    Q_OBJECT
public:
    // The window's Load event runs here.
    explicit Game(QWidget* parent = nullptr);
    ~Game() override;

    // Lifecycle.
    void ResetAll(bool bDoNotChangeWindowStyle);
    void StartNewGame();
    void CenterWindowAndPictureBox() override;
    void StartUnloading();
    // The window's QueryUnload: true cancels. A close through the close box is handed to the exit
    // command; a close of any other origin goes through.
    bool QueryUnload(bool fromCloseBox);
    // Form_Unload and the unloading itself; runs once, later calls do nothing.
    void Unload();
    bool isUnloaded() const { return unloaded_; }

    // Frames.
    void OpenFrame(const QString& frame, bool bWithTransition = false, int iTransNumber = 0,
                   double dTransitionDuration = 0);
    void FramesHistoryAdd(const QString& frame);

    // Clicks: the position of a click or drop in the scene, in twips (stored in pixels, halves
    // rounded to even); the hotspots shown or hidden again from the variables and removals.
    void SaveClickPos(double sglLeft, double sglTop);
    void ShowOrNotShowAreas();

    // Menus, keys, pointer and message box.
    void ShowMenus(bool showPopupMenu);
    void HideMenus();
    void HandleShowHideMenus(int button);
    void Form_KeyDown(int keyCode, Qt::KeyboardModifiers shift);
    void mnuExit_Click();
    void ToggleFullScreen();
    void EnableOrDisableTransitions();
    void EnableOrDisableEffects();
    void DisplayTextMessage(const QString& text, bool inTheBar, bool noTimeOut);
    // Hides the message bar at once.
    void TimerMessageBox_Timer();
    void ResetDefaultPointer();
    void SetScreenPointerArrow();
    void SetScreenPointerDefault();

    // storage::GameWindowLink
    void StopActivity() override;
    void HideScene() override;
    void ShowMenuBar() override;

    // Engine state. The variable collections are the project variables' module state, which the
    // storage procedures work on.
    storage::VariablesCollection& Variables = storage::ProjectVariables().Variables;
    storage::VariantCollection& VariablesVariant = storage::ProjectVariables().VariablesVariant;
    storage::VariablesCollection& Disappear = storage::ProjectVariables().Disappear;
    int ObjectsCount = 0;
    bool StopMovie = false;
    QStringList FramesHistory;
    QString ProjectProceduresText;
    bool InventoryMoving = false;
    bool RipplingWaterTickDone = true;
    // The menus' state; the menu bar and the popup menu show what it holds.
    GameMenuState Menus;

    // Controls.
    QWidget* PictureBox = nullptr;
    QLabel* BackImage = nullptr;
    QWidget* Inventory1 = nullptr;
    QLabel* imgShowMenus = nullptr;
    QLabel* Inventory_Background = nullptr;
    QLabel* Inventory2 = nullptr;
    // Control arrays: element 0 is the hidden template, run-time elements follow from index 1.
    // Hotspots, texts and animated GIFs are rebuilt for every frame; the others are unloaded on reset.
    std::vector<QLabel*> Area;
    std::vector<QLabel*> Text;
    std::vector<QLabel*> AniGif;
    std::vector<QWidget*> AniGifBox;
    std::vector<QWidget*> LoopingVideoContainer;
    std::vector<QLabel*> PickedObject;
    // The controls that scripts load during play (player/windows/ScriptControls.h); unloaded on reset.
    std::vector<QWidget*> CheckBox;
    std::vector<QWidget*> LineObject;
    std::vector<QWidget*> Shape;
    std::vector<QWidget*> TextBox;
    std::vector<QWidget*> PicBox;
    std::vector<QWidget*> ListBox;
    std::vector<QWidget*> ImgBox;
    std::vector<QWidget*> FileBox;
    std::vector<QWidget*> DirBox;
    std::vector<QWidget*> DriveBox;
    // The hotspot and text labels of closed frames, for the next frames to take again.
    SceneLabels SpareAreas;
    SceneLabels SpareTexts;
    QFrame* FrameMessageBox = nullptr;
    QLabel* LabelMessageBox = nullptr;
    QFrame* fmeDialogue = nullptr;
    QWidget* fmeVideoContainer = nullptr;
    QWidget* picWhere = nullptr;
    QLabel* ImageTile = nullptr;
    // Captures of the old and new scene for transitions, and the rippling-water surfaces.
    QLabel* picStart = nullptr;
    QLabel* picEnd = nullptr;
    QLabel* PicRipplingWater = nullptr;
    QLabel* PicMask = nullptr;
    QLabel* PicMasked = nullptr;
    QLabel* PicOriginal = nullptr;
    // Container of the media players, and the code typed in through the debug menu.
    QFrame* fmeMediaPlayers = nullptr;
    QString txtExecuteVBScript;

    GameTimer* TimerFrame = nullptr;
    GameTimer* TimerUnloadMe = nullptr;
    GameTimer* TimerAudioFade = nullptr;
    GameTimer* TimerRipplingWater = nullptr;
    GameTimer* TimerInventory = nullptr;
    GameTimer* TimerMessageBox = nullptr;

    // Menu bar entries and their popup twins.
    QAction* mnuExit = nullptr;
    QMenu* mnuOptions = nullptr;
    QAction* mnuDisableTransitions = nullptr;
    QAction* mnuDisableEffects = nullptr;
    QAction* mnuToggleFullScreen = nullptr;
    QAction* mnuLoadGame = nullptr;
    QAction* mnuSaveGame = nullptr;
    QMenu* mnuDebug = nullptr;
    QMenu* mnuGoToFrame = nullptr;
    QAction* mnuCancel = nullptr;
    std::vector<QAction*> mnuFrameName; // by frame-file index + 1; nullptr where no entry
    QAction* mnuViewVariables = nullptr;
    QAction* mnuExecuteVBScript = nullptr;
    QAction* mnuEditProcedures = nullptr;
    QAction* mnuInterceptCode = nullptr;

    QMenu* PopupMenu = nullptr;
    QAction* mnuPopupExit = nullptr;
    QMenu* mnuPopupOptions = nullptr;
    QAction* mnuPopupDisableTransitions = nullptr;
    QAction* mnuPopupDisableEffects = nullptr;
    QAction* mnuPopupToggleFullScreen = nullptr;
    QAction* mnuPopupLoadGame = nullptr;
    QAction* mnuPopupSaveGame = nullptr;
    QMenu* mnuPopupDebug = nullptr;
    QMenu* mnuPopupGoToFrame = nullptr;
    std::vector<QAction*> mnuPopupFrameName;
    QAction* mnuPopupViewVariables = nullptr;
    QAction* mnuPopupExecuteVBScript = nullptr;
    QAction* mnuPopupEditProcedures = nullptr;
    QAction* mnuPopupInterceptCode = nullptr;

    // The script time-out that the last reset gave the main script control; 0 when unchanged.
    int ScriptTimeOutMilliseconds() const { return scriptTimeout_; }
    // The view that shows the scene scaled while the display emulates a game mode; nullptr or
    // hidden otherwise.
    QGraphicsView* scaledSceneView() const { return sceneView_; }
    // True while the caption and border are shown.
    bool borderVisible() const { return border_.borderVisible(); }

signals:
    // The window has unloaded; it may be deleted now.
    void unloaded();
    // A game reset begins: run-time state that other parts keep for the game goes.
    void resetting();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void BuildControls();
    void BuildMenus();
    void ApplyMenuCaptions();
    void LoadDebugFrameMenus();
    void ReadPerProjectOptions();
    void ApplyScriptTimeOut();
    void TimerUnloadMe_Timer();
    // The message bar's time is up: it goes, once it has been on the screen.
    void MessageBarTimeUp();
    void Form_Unload();
    bool RestoreDisplayResolution();
    void SceneMouseDown(Qt::MouseButton button);
    // Shows what Menus holds, and carries out what ShowMenus asked for.
    void SyncMenus();
    void CarryOut(GameMenuState::Shown shown);
    // The scene at its own size in the client area, or scaled onto the real screen while the
    // display emulates a game mode.
    void ShowSceneUnscaled(const QPoint& origin);
    void ShowSceneScaled(const QSize& emulated, const QSize& physical, const QPoint& origin);

    // The boxes that the game's code without windows hands over are shown while the window lives.
    storage::ScopedGameBoxHost boxHost_;
    // The key event last handed to Form_KeyDown and the control it went to: an event that travels
    // up from a control to its parents is handled once.
    const QEvent* lastKeyEvent_ = nullptr;
    QPointer<QWidget> lastKeyTarget_;
    QGraphicsView* sceneView_ = nullptr;
    QGraphicsProxyWidget* sceneProxy_ = nullptr;
    clsChangeBorder border_;
    int scriptTimeout_ = 0;
    bool unloaded_ = false;
    // The message bar has been painted since it was last shown; its time counts from that paint.
    bool messageBarPainted_ = false;
    bool unloading_ = false;
};

} // namespace player
