// The game window's menus, keys, pointer and in-game message bar.
#include "player/windows/Game.h"

#include "platform/FileLookup.h"
#include "platform/MessageBox.h"
#include "platform/Pointer.h"
#include "player/windows/GameServices.h"
#include "storage/DisplayModes.h"
#include "storage/EngineStatus.h"
#include "storage/InterfaceTexts.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSection.h"
#include "storage/ProjectSettings.h"
#include "storage/ProjectVariables.h"
#include "storage/RunningMode.h"
#include "storage/windows/GameCursor.h"

#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>

namespace player {

using player::GameServices;

namespace {

// Compared without regard to case, and only for texts meant for the bar; a message box shows it as
// ordinary text.
const QString HideText = QStringLiteral("[hide]");

// The message bar's label sits 240 twips inside its frame; the frame is 35 pixels taller.
constexpr int MessageLabelTop = 16;
// At 15 twips to the pixel, 240 twips are 16 pixels. A label 20 pixels high thus gets a frame of
// 55, with 16 pixels above it and 19 below.
constexpr int MessageFrameExtraHeight = 35;

// A menu entry caption from an interface text, when that text is not empty.
void CaptionFromText(QAction* entry, QAction* twin, int textNumber)
{
    // An empty text leaves both twins with the English caption BuildMenus gave them.
    const QString caption = storage::InterfaceText(textNumber);
    if (caption.isEmpty())
        return;
    entry->setText(caption);
    twin->setText(caption);
}

void SavePerProjectOption(const QString& key, bool value)
{
    // A failed write must not escape into the menu handler that called this: the check marks are
    // already changed by then and stay as they are.
    try {
        storage::WriteProjectSetting(key, storage::ProjectSettingBoolean(value));
    } catch (const std::exception&) {
        // the choice holds for this game; it is not remembered
    }
}

// True while a pointer pushed by SetScreenPointerArrow is still in force. It keeps pushes and pops
// in pairs, with at most one push outstanding from here.
bool screenPointerSet = false;

} // namespace

// Builds the menu bar and a pop-up menu with the same entries, then connects both twins of an
// entry to the same action. The other menu methods use these pointers without testing them, so
// this has to run before them.
void Game::BuildMenus()
{
    QMenuBar* bar = menuBar();
    mnuExit = bar->addAction(QStringLiteral("Exit"));
    mnuOptions = bar->addMenu(QStringLiteral("Options"));
    mnuDisableTransitions = mnuOptions->addAction(QStringLiteral("Disable Transitions"));
    mnuDisableEffects = mnuOptions->addAction(QStringLiteral("Disable Real-Time Effects"));
    mnuToggleFullScreen = mnuOptions->addAction(QStringLiteral("Toggle Full-Screen / Windowed Mode"));
    mnuLoadGame = bar->addAction(QStringLiteral("Load game..."));
    mnuSaveGame = bar->addAction(QStringLiteral("Save game..."));
    mnuDebug = bar->addMenu(QStringLiteral("Debug"));
    mnuGoToFrame = mnuDebug->addMenu(QStringLiteral("Go to another frame"));
    mnuCancel = mnuGoToFrame->addAction(QStringLiteral("Cancel"));
    mnuGoToFrame->addSeparator();
    mnuViewVariables = mnuDebug->addAction(QStringLiteral("View variables status..."));
    mnuExecuteVBScript = mnuDebug->addAction(QStringLiteral("Execute VBS code..."));
    mnuEditProcedures = mnuDebug->addAction(QStringLiteral("Edit VBS Procedures..."));
    mnuInterceptCode = mnuDebug->addAction(QStringLiteral("Intercept next code execution"));

    PopupMenu = new QMenu(this);
    mnuPopupExit = PopupMenu->addAction(QStringLiteral("Exit"));
    mnuPopupOptions = PopupMenu->addMenu(QStringLiteral("Options"));
    mnuPopupDisableTransitions = mnuPopupOptions->addAction(QStringLiteral("Disable Transitions"));
    mnuPopupDisableEffects = mnuPopupOptions->addAction(QStringLiteral("Disable Real-Time Effects"));
    mnuPopupToggleFullScreen = mnuPopupOptions->addAction(QStringLiteral("Toggle Full-Screen / Windowed Mode"));
    mnuPopupLoadGame = PopupMenu->addAction(QStringLiteral("Load game..."));
    mnuPopupSaveGame = PopupMenu->addAction(QStringLiteral("Save game..."));
    mnuPopupDebug = PopupMenu->addMenu(QStringLiteral("Debug"));
    mnuPopupGoToFrame = mnuPopupDebug->addMenu(QStringLiteral("Go to another frame..."));
    // Needs no handler, since choosing an entry closes a pop-up menu by itself; the bar's Cancel
    // is connected to HideMenus below.
    mnuPopupGoToFrame->addAction(QStringLiteral("Cancel"));
    mnuPopupGoToFrame->addSeparator();
    mnuPopupViewVariables = mnuPopupDebug->addAction(QStringLiteral("View variables status..."));
    mnuPopupExecuteVBScript = mnuPopupDebug->addAction(QStringLiteral("Execute VBS code..."));
    mnuPopupEditProcedures = mnuPopupDebug->addAction(QStringLiteral("Edit VBS Procedures..."));
    mnuPopupInterceptCode = mnuPopupDebug->addAction(QStringLiteral("Intercept next code execution"));

    // Qt flips the mark of a checkable entry before it emits triggered, and the handlers below
    // count on that.
    for (QAction* entry : {mnuDisableTransitions, mnuPopupDisableTransitions, mnuDisableEffects, mnuPopupDisableEffects,
                           mnuInterceptCode, mnuPopupInterceptCode})
        entry->setCheckable(true);

    for (QAction* exit : {mnuExit, mnuPopupExit})
        connect(exit, &QAction::triggered, this, &Game::mnuExit_Click);
    for (QAction* load : {mnuLoadGame, mnuPopupLoadGame})
        connect(load, &QAction::triggered, this, [] { GameServices().savedGames->ShowLoadGameWindow(false); });
    for (QAction* save : {mnuSaveGame, mnuPopupSaveGame})
        connect(save, &QAction::triggered, this, [] { GameServices().savedGames->ShowSaveGameWindow(); });
    // Only the bar's titles report their opening to Menus; the pop-up's submenus are not
    // connected.
    for (QMenu* title : {mnuOptions, mnuDebug})
        connect(title, &QMenu::aboutToShow, this, [this] { Menus.MenuTitleOpened(GameMenuSettings::Current()); });
    // The check marks are set by the handlers, which keep both twins alike.
    for (QAction* entry : {mnuDisableTransitions, mnuPopupDisableTransitions})
        connect(entry, &QAction::triggered, this, [this, entry] {
            // Undoes Qt's own flip, so that EnableOrDisableTransitions finds the state from before
            // the click. Clicking an unmarked entry goes to marked, back to unmarked here, and
            // then both twins are marked. setChecked emits toggled but not triggered, so the
            // handler does not call itself.
            entry->setChecked(!entry->isChecked());
            EnableOrDisableTransitions();
        });
    for (QAction* entry : {mnuDisableEffects, mnuPopupDisableEffects})
        connect(entry, &QAction::triggered, this, [this, entry] {
            // The same undoing as for the transitions: without it a click on the bar's entry would
            // be turned round twice and change nothing.
            entry->setChecked(!entry->isChecked());
            EnableOrDisableEffects();
        });
    for (QAction* entry : {mnuToggleFullScreen, mnuPopupToggleFullScreen})
        connect(entry, &QAction::triggered, this, &Game::ToggleFullScreen);
    connect(mnuCancel, &QAction::triggered, this, &Game::HideMenus);
    for (QAction* entry : {mnuViewVariables, mnuPopupViewVariables})
        connect(entry, &QAction::triggered, this, [] { platform::ShowMessages(storage::VariablesStatusBoxes()); });
    for (QAction* entry : {mnuExecuteVBScript, mnuPopupExecuteVBScript})
        connect(entry, &QAction::triggered, this, [] { GameServices().scriptHost->ExecuteVBScriptCommand(); });
    for (QAction* entry : {mnuEditProcedures, mnuPopupEditProcedures})
        connect(entry, &QAction::triggered, this, [] { GameServices().scriptHost->EditProceduresCommand(); });
    for (QAction* entry : {mnuInterceptCode, mnuPopupInterceptCode})
        connect(entry, &QAction::triggered, this, [this, entry] {
            const bool intercept = entry->isChecked(); // the triggered entry has flipped its own mark
            mnuInterceptCode->setChecked(intercept);
            mnuPopupInterceptCode->setChecked(intercept);
            GameServices().scriptHost->SetInterceptCode(intercept);
        });

    // Everything is hidden at design: the menus appear when ShowMenus asks for them.
    SyncMenus();
}

// Each number picks an interface text for a pair of twins. The entries of the Debug menu are not
// in this list and keep their built-in captions.
void Game::ApplyMenuCaptions()
{
    CaptionFromText(mnuExit, mnuPopupExit, 12);
    CaptionFromText(mnuOptions->menuAction(), mnuPopupOptions->menuAction(), 49);
    CaptionFromText(mnuDisableTransitions, mnuPopupDisableTransitions, 50);
    CaptionFromText(mnuDisableEffects, mnuPopupDisableEffects, 51);
    CaptionFromText(mnuToggleFullScreen, mnuPopupToggleFullScreen, 52);
    CaptionFromText(mnuLoadGame, mnuPopupLoadGame, 2);
    CaptionFromText(mnuSaveGame, mnuPopupSaveGame, 8);
}

// Copies the visibility flags of Menus to the real entries. Menus only holds the state, so a
// change to it shows on screen after this has run. The entries inside Debug have no flags of their
// own and come and go with their title.
void Game::SyncMenus()
{
    const auto show = [](const MenuEntriesShown& shown, QAction* exit, QMenu* options, QAction* transitions,
                         QAction* effects, QAction* toggle, QAction* load, QAction* save, QMenu* debug) {
        // An invisible action takes no room in its menu. For a submenu it is the menuAction, its
        // title entry, that must be hidden, not the QMenu itself.
        exit->setVisible(shown.Exit);
        options->menuAction()->setVisible(shown.Options);
        transitions->setVisible(shown.DisableTransitions);
        effects->setVisible(shown.DisableEffects);
        toggle->setVisible(shown.ToggleFullScreen);
        load->setVisible(shown.LoadGame);
        save->setVisible(shown.SaveGame);
        debug->menuAction()->setVisible(shown.Debug);
    };
    show(Menus.bar, mnuExit, mnuOptions, mnuDisableTransitions, mnuDisableEffects, mnuToggleFullScreen, mnuLoadGame,
         mnuSaveGame, mnuDebug);
    show(Menus.popup, mnuPopupExit, mnuPopupOptions, mnuPopupDisableTransitions, mnuPopupDisableEffects,
         mnuPopupToggleFullScreen, mnuPopupLoadGame, mnuPopupSaveGame, mnuPopupDebug);
    // A bar without entries takes no room, as a window's menu bar whose titles are all hidden.
    menuBar()->setVisible(Menus.bar.anyTopLevel());
}

// Turns the decision of Menus into actions: the entries are brought up to date first, so the
// pop-up opens with the right ones, and then the project's menu script runs or the pop-up opens at
// the pointer. Other values of shown need only the update.
void Game::CarryOut(GameMenuState::Shown shown)
{
    SyncMenus();
    if (shown == GameMenuState::Shown::MenuScript)
        GameServices().scriptHost->ExecuteVBScriptAndConsequences(storage::ProjectSettings().ScriptOnMenu, true);
    else if (shown == GameMenuState::Shown::Popup)
        PopupMenu->popup(QCursor::pos());
}

void Game::ShowMenus(bool showPopupMenu)
{
    CarryOut(Menus.ShowMenus(showPopupMenu, GameMenuSettings::Current()));
}

void Game::HideMenus()
{
    // Hiding leads to no script and no pop-up, so this updates the entries directly rather than
    // through CarryOut.
    Menus.HideMenus(GameMenuSettings::Current());
    SyncMenus();
}

// Menus decides from the mouse button and the inventory's present state what a click does. The
// menu part is carried out first, then the inventory is shown, hidden or left alone.
void Game::HandleShowHideMenus(int button)
{
    player::InventoryService& inventory = *GameServices().inventory;
    // The inventory's state is read before CarryOut, which may run a script; the decision
    // therefore rests on the state at the moment of the click.
    const GameMenuState::ClickResult result =
        Menus.HandleShowHideMenus(button, inventory.InventoryShown(), GameMenuSettings::Current());
    CarryOut(result.shown);
    if (result.inventory == GameMenuState::Inventory::Hide)
        inventory.HideInventory();
    else if (result.inventory == GameMenuState::Inventory::Show)
        inventory.ShowInventory();
}

void Game::mnuExit_Click()
{
    // A run started at a test frame ends without the question.
    if (!storage::RunningMode().TestStartFrame.isEmpty()) {
        StartUnloading();
        return;
    }
    if (platform::ShowMessage(storage::InterfaceText(10), platform::MessageIcon::Question,
                              storage::ProjectSettings().SoftwareTitle, platform::MessageButtons::YesNo)
        == platform::AnswerYes)
        StartUnloading();
}

void Game::ToggleFullScreen()
{
    storage::ProjectSettingsState& settings = storage::ProjectSettings();
    settings.RunInWindow = !settings.RunInWindow; // for this game only; never saved
    if (settings.RunInWindow) {
        RestoreDisplayResolution();
    } else {
        const storage::DisplayModeState& modes = storage::DisplayModes();
        // Zero in either size means there is no mode to go back to. The switch is also skipped
        // when the desktop already has that size: with a last mode of 800 x 600, a desktop of 1920
        // x 1080 is switched and one of 800 x 600 is not.
        if (modes.LastModeWidth != 0 && modes.LastModeHeight != 0
            && (storage::GetDesktopWidth() != modes.LastModeWidth
                || storage::GetDesktopHeight() != modes.LastModeHeight))
            storage::SetDisplayMode(modes.LastModeWidth, modes.LastModeHeight, false);
    }
    // Runs for both directions, after the resolution has been dealt with, so the centring comes
    // after any change of display mode.
    HideMenus();
    CenterWindowAndPictureBox();
}

void Game::EnableOrDisableTransitions()
{
    // The bar's entry holds the state for both twins; its opposite becomes the new state. Callers
    // must leave its mark as it was before the click.
    const bool disabled = !mnuDisableTransitions->isChecked();
    mnuDisableTransitions->setChecked(disabled);
    mnuPopupDisableTransitions->setChecked(disabled);
    SavePerProjectOption(storage::ProjectSectionKey::DisableTransitions, disabled);
}

void Game::EnableOrDisableEffects()
{
    const bool disabled = !mnuDisableEffects->isChecked();
    mnuDisableEffects->setChecked(disabled);
    mnuPopupDisableEffects->setChecked(disabled);
    SavePerProjectOption(storage::ProjectSectionKey::DisableEffects, disabled);
    // Comes after the marks and the saved option, so the effects service is told once both already
    // agree with the new state.
    GameServices().effects->EffectsDisabledChanged(disabled);
}

// Handles a key for the whole window, in a fixed order: Esc for menus, Esc for skipping, the Ctrl
// shortcuts, then the keys Menus itself knows. eventFilter calls it before the focused control
// gets the key.
void Game::Form_KeyDown(int keyCode, Qt::KeyboardModifiers shift)
{
    const bool escape = keyCode == Qt::Key_Escape;
    // While a one-time video plays or a transition is rendered, Esc only skips. This is tested
    // before the skip flags below are set, so the press that ends a video does not open the menus
    // as well.
    if (escape && !GameServices().media->IsOneTimeVideoPlaying() && !GameServices().effects->RenderingTransition()) {
        ShowMenus(false);
        if (storage::ProjectSettings().NeverDisplayMenus && storage::IsRunningFromEditor()
            && platform::ShowMessage(
                   QStringLiteral(
                       "Warning! This message appears only when running the project from the editor. When the project "
                       "is in the compiled form, the \"Esc\" key will NOT allow you to quit the game. Therefore, it is "
                       "STRONLY recommended that you either uncheck the \"Never display any menus\" option from the "
                       "\"Project Properties\", or that you create an \"Exit\" button in every frame of your project "
                       "(to easily do so, create an \"Exit\" button in one of your frames, and then merge that frame "
                       "with all the other frames by using the \"Runtime Frames Merging\" command from the \"PROJECT "
                       "MENU\").\n\n\nDo you want to quit?"),
                   platform::MessageIcon::Question, QStringLiteral("THIS MESSAGE APPEARS ONLY DURING DEBUG"),
                   platform::MessageButtons::YesNo)
                   == platform::AnswerYes)
            StartUnloading();
    }
    // Set for every Esc, also when the menus were just shown and when the window is disabled,
    // because the isEnabled test comes later.
    if (escape) {
        StopMovie = true;
        GameModule().SkipTransition = true;
    }
    if (!isEnabled())
        return;
    // The keypad flag is masked out, so it does not spoil the comparison. The rest must be exactly
    // Ctrl: Ctrl+Shift+S does not save. Hiding the load or save button also turns off its
    // shortcut, while Ctrl+Q has no such condition.
    if ((shift & ~Qt::KeypadModifier) == Qt::ControlModifier) {
        const storage::ProjectSettingsState& settings = storage::ProjectSettings();
        if (keyCode == Qt::Key_L && !settings.HideLoadButton)
            GameServices().savedGames->ShowLoadGameWindow(false);
        else if (keyCode == Qt::Key_S && !settings.HideSaveButton)
            GameServices().savedGames->ShowSaveGameWindow();
        else if (keyCode == Qt::Key_Q)
            mnuExit_Click();
    }
    // KeyPressed returns true when the entries need updating.
    if (Menus.KeyPressed(keyCode))
        SyncMenus();
}


void Game::mousePressEvent(QMouseEvent* event)
{
    SceneMouseDown(event->button());
    // An accepted press is not passed on to a parent widget.
    event->accept();
}

// A click on the window outside the scene's own controls.
void Game::SceneMouseDown(Qt::MouseButton button)
{
    if (!storage::ProjectSettings().DontSkipVideosOnClick)
        StopMovie = true;
    // Set on every such click; DontSkipVideosOnClick holds back only StopMovie.
    GameModule().SkipTransition = true;
    // During a one-time video the click does not reach the menus or the inventory.
    if (!GameServices().media->IsOneTimeVideoPlaying())
        HandleShowHideMenus(int(button));
}

bool Game::eventFilter(QObject* watched, QEvent* event)
{
    // Key preview: the window sees every key before the control that has the focus.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->window() == this) {
        auto* target = static_cast<QWidget*>(watched);
        // Qt offers a key that a control ignores to its parent, with the same event object, and
        // this filter would see it again. A key ignored by a label in the scene arrives for the
        // label, then for the scene: same event, and the scene is an ancestor of the last target,
        // so it is not handled twice. The ancestor test matters because a later event may reuse
        // the same address.
        const bool travellingUp = event == lastKeyEvent_ && lastKeyTarget_ && lastKeyTarget_ != target
                                  && target->isAncestorOf(lastKeyTarget_);
        lastKeyEvent_ = event;
        lastKeyTarget_ = target;
        if (travellingUp)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        Form_KeyDown(key->key(), key->modifiers());
        // False lets the focused control have the key too.
        return false;
    }
    if (event->type() == QEvent::Paint && watched == FrameMessageBox && !messageBarPainted_) {
        // The bar's time starts when the player can first see it, however long the program was
        // busy between showing it and painting it.
        messageBarPainted_ = true;
        // Switching the timer off and on starts its interval afresh. A timer that is not running
        // is left so, which keeps a message without a time-out on screen.
        if (TimerMessageBox->Enabled()) {
            TimerMessageBox->setEnabled(false);
            TimerMessageBox->setEnabled(true);
        }
    }
    if (event->type() == QEvent::MouseButtonPress) {
        // Returning true ends the press here, so it does not also count as a click on the scene in
        // mousePressEvent.
        if (watched == imgShowMenus) {
            ShowMenus(true);
            return true;
        }
        // A click on the bar or its text closes it at once, whatever time is left.
        if (watched == FrameMessageBox || watched == LabelMessageBox) {
            TimerMessageBox_Timer();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Shows a text in a message box or in the bar along the bottom of the scene. In the bar, the text
// "[hide]" closes it instead.
void Game::DisplayTextMessage(const QString& text, bool inTheBar, bool noTimeOut)
{
    if (!inTheBar) {
        platform::ShowMessage(text, platform::MessageIcon::Information, storage::ProjectSettings().SoftwareTitle);
        return;
    }
    if (text.compare(HideText, Qt::CaseInsensitive) == 0) {
        TimerMessageBox_Timer();
        return;
    }
    const int width = PictureBox->width();
    LabelMessageBox->setText(QString());
    LabelMessageBox->setText(text);
    // The label must take the size of the new text before it is centred. In a scene 800 wide, a
    // label of 300 goes to 400 - 150 = 250.
    LabelMessageBox->adjustSize();
    LabelMessageBox->move(width / 2 - LabelMessageBox->width() / 2, MessageLabelTop);
    // MessageLabelTop cancels out, leaving the label's height plus 35. With a label of 20 and a
    // scene 600 high, the frame is 55 high and starts at 545.
    const int height = MessageLabelTop + LabelMessageBox->height() + MessageFrameExtraHeight - MessageLabelTop;
    FrameMessageBox->setGeometry(0, PictureBox->height() - height, width, height);
    LabelMessageBox->show();
    FrameMessageBox->show();
    FrameMessageBox->raise();
    // Cleared before the repaint is requested, so the next paint counts as the first one of this
    // text and restarts the time, even when the bar was already visible.
    messageBarPainted_ = false;
    FrameMessageBox->update();
    if (!noTimeOut) {
        // No upper limit: the timer accepts the long time-outs of long texts.
        TimerMessageBox->setInterval(int(qMin<qint64>(qint64(text.size()) * 70 + 1000, std::numeric_limits<int>::max())));
        // Restarts a timer still running for an earlier text. A text of 100 characters gets 100 *
        // 70 + 1000 = 8000; the sum is made in 64 bits and cut to what an int holds.
        TimerMessageBox->setEnabled(false);
        TimerMessageBox->setEnabled(true);
    }
}

// Called when the interval ends. Ignoring it is harmless to an unpainted bar, as the first paint
// in eventFilter restarts the timer while it is enabled.
void Game::MessageBarTimeUp()
{
    // A bar not painted yet stays: its time starts again with its first paint.
    if (messageBarPainted_)
        TimerMessageBox_Timer();
}

// Closes the bar and stops its timer, whether the time ran out, the player clicked it or "[hide]"
// was asked for.
void Game::TimerMessageBox_Timer()
{
    FrameMessageBox->hide();
    LabelMessageBox->hide();
    TimerMessageBox->set(false, 0);
}

void Game::ResetDefaultPointer()
{
    // Controls loaded later take the pointer from their template.
    for (QWidget* control : {static_cast<QWidget*>(PictureBox), static_cast<QWidget*>(BackImage),
                             static_cast<QWidget*>(PickedObject[0]), static_cast<QWidget*>(FrameMessageBox),
                             static_cast<QWidget*>(LabelMessageBox), Inventory1, static_cast<QWidget*>(Inventory2),
                             static_cast<QWidget*>(Inventory_Background), picWhere, static_cast<QWidget*>(picStart),
                             static_cast<QWidget*>(picEnd), static_cast<QWidget*>(PicRipplingWater)})
        storage::SetGameCursor(control);
    // Drops a pushed pointer as well, since it would otherwise cover the ones just given to the
    // controls.
    SetScreenPointerDefault();
}

void Game::SetScreenPointerArrow()
{
    // Takes off an earlier push first, so repeated calls leave one pointer to pop and not a stack
    // of them.
    SetScreenPointerDefault();
    // The scene holds the project's pointer since the last reset.
    platform::PushPointer(PictureBox->cursor());
    screenPointerSet = true;
}

void Game::SetScreenPointerDefault()
{
    // Without a push of its own there is nothing to pop, so calling this repeatedly does not take
    // off a pointer pushed elsewhere.
    if (screenPointerSet) {
        platform::PopPointer();
        screenPointerSet = false;
    }
}

} // namespace player
