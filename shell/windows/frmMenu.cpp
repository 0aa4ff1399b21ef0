/*
 * Keeps the editor's menu panels as a stack and brings the windows beside them into line with the
 * panel on top. The hidden MenuTree list is the stack itself: each row holds a panel number as
 * text, the top panel last. AddMenuScreen pushes a panel and GoBackToMenuScreen pops down to one
 * through CloseMenuScreen; both then use ShowMenuScreen, which sets up the side windows. Flags in
 * MainMenu() and RunningMode() carry over between these calls and decide what is loaded, shown or
 * saved. Link clicks are looked up in a table of actions that other code can replace.
 */
#include "shell/windows/frmMenu.h"

#include "platform/Error.h"
#include "platform/InstanceLock.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "platform/SkinnedMessageBox.h"
#include "platform/TextColour.h"
#include "platform/Version.h"
#include "shell/EditorPaths.h"
#include "shell/MainMenuRules.h"
#include "shell/MainMenuState.h"
#include "kit/ClickableLabel.h"
#include "kit/DialogParts.h"
#include "kit/EditorPreferences.h"
#include "kit/SkinPictures.h"
#include "kit/UIModule.h"
#include "kit/VHTitleBarControl.h"
#include "kit/cpvButton.h"
#include "shell/windows/MenuSideWindows.h"
#include "shell/windows/frmMenuParts.h"
#include "storage/EngineSeams.h"
#include "storage/HelpAndWebLinks.h"
#include "storage/PathHelpers.h"
#include "storage/ProjectOpening.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"
#include "storage/RunningMode.h"
#include "storage/ScreenUnits.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <exception>
#include <utility>

namespace shell {
namespace {

using menu_parts::GreyedLinkColour;
using menu_parts::LinkColour;
using menu_parts::RunStep;
using platform::SetTextColour;

// Where each control of the designs lives: its panel, or -1.
template <typename Holds>
int FirstPanelWhere(Holds holds)
{
    // The first design that matches wins, so an entry named in two designs belongs to the earlier
    // one. The -1 for no match is what makes OnDemand::contains() answer false.
    for (const PanelDesign& design : MainMenuPanelDesigns())
        if (holds(design))
            return design.n;
    return -1;
}

// A panel is its own holder, so the number comes back unchanged once a design exists for it. The
// reference parameter is there to fit OnDemand::PanelOf.
int PanelOfPanel(const int& n)
{
    return FindPanelDesign(n) ? n : -1;
}

int PanelOfLink(const int& index)
{
    return FirstPanelWhere([index](const PanelDesign& design) {
        return std::any_of(design.links.begin(), design.links.end(),
                           [index](const PanelLink& link) { return link.index == index; });
    });
}

int PanelOfButton(const QString& name)
{
    return FirstPanelWhere([&name](const PanelDesign& design) {
        return std::any_of(design.buttons.begin(), design.buttons.end(),
                           [&name](const PanelButton& button) { return button.name == name; });
    });
}

// The buttons are numbered from 0 within their panel: a design with 5 of them holds indexes 0 to
// 4, and index 5 or -1 finds no panel there.
int PanelOfExternalProgram(const int& index)
{
    return FirstPanelWhere(
        [index](const PanelDesign& design) { return index >= 0 && index < design.externalProgramButtons; });
}

int PanelWithList(const QString& name)
{
    return FirstPanelWhere([&name](const PanelDesign& design) { return design.listName == name; });
}

} // namespace

// The tables and list holders take this window and a way to find the panel, but build nothing yet.
// The list holders look their panel number up here, once; the tables look theirs up at each
// access.
frmMenu::frmMenu(MenuSideWindows* side, std::function<void()> endProgram)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      Menu(this, PanelOfPanel),
      lblLink(this, PanelOfLink),
      Buttons(this, PanelOfButton),
      ExternalProgram(this, PanelOfExternalProgram),
      EventsList(this, PanelWithList(QStringLiteral("EventsList"))),
      ItemOnItemList(this, PanelWithList(QStringLiteral("ItemOnItemList"))),
      PluginsList(this, PanelWithList(QStringLiteral("PluginsList"))),
      side_(side),
      endProgram_(std::move(endProgram))
{
    // Without side windows from the caller, the menu owns a plain MenuSideWindows, so the rest of
    // the code can call side_ without testing for null.
    if (!side_) {
        noSide_ = std::make_unique<MenuSideWindows>();
        side_ = noSide_.get();
    }
    setObjectName(QStringLiteral("frmMenu"));
    setWindowTitle(QStringLiteral("Varnholt"));
    // Closing leaves the object alive; whoever created the window deletes it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The band between the title bar and the first panel.
    kit::PaintWindowWhite(this);
    setFocusPolicy(Qt::StrongFocus);

    HeaderSize = new QWidget(this);
    HeaderSize->setObjectName(QStringLiteral("HeaderSize"));
    HeaderSize->setToolTip(QStringLiteral("DO NOT RESIZE: size Indicator"));
    HeaderSize->resize(PanelWidth, HeaderPixels);
    HeaderSize->hide();

    MenuTree = new QListWidget(this);
    MenuTree->setObjectName(QStringLiteral("MenuTree"));
    MenuTree->hide();

    // The watch is set to one tick a second but not started here.
    TimerDetectWorkAreaChange = new QTimer(this);
    TimerDetectWorkAreaChange->setInterval(1000);
    connect(TimerDetectWorkAreaChange, &QTimer::timeout, this, &frmMenu::DetectWorkAreaChange);

    // The Main Menu panel shows first; the others are built when first reached.
    EnsurePanel(9);

    // Created after panel 9, the title bar lies above it among the window's children. PlacePanel
    // raises it again for later panels.
    VHTitleBarControl1 = new kit::VHTitleBarControl(this);
    VHTitleBarControl1->setObjectName(QStringLiteral("VHTitleBarControl1"));
    VHTitleBarControl1->ButtonMinimize1->setToolTip(QStringLiteral("Minimize Varnholt"));
    VHTitleBarControl1->ButtonClose1->setToolTip(QStringLiteral("Quit Varnholt"));
    connect(VHTitleBarControl1, &kit::VHTitleBarControl::ClickClose, this,
            [this] { kit::UnloadForm(this, QStringLiteral("frmMenu")); });
    connect(VHTitleBarControl1, &kit::VHTitleBarControl::ClickMinimize, this, [] { kit::MinimizeEditor(); });

    fmePleaseWait = new QWidget(this);
    fmePleaseWait->setObjectName(QStringLiteral("fmePleaseWait"));
    fmePleaseWait->setAutoFillBackground(true);
    auto* pleaseWait = new QLabel(QStringLiteral("Please wait..."), fmePleaseWait);
    pleaseWait->setObjectName(QStringLiteral("lblPleaseWait"));
    QFont waitFont(QStringLiteral("Arial"));
    waitFont.setPointSize(10);
    waitFont.setBold(true);
    pleaseWait->setFont(waitFont);
    // Its font is loaded, and the caption sized, when the cover first shows.
    pleaseWait->hide();
    fmePleaseWait->hide();

    FillDefaultActions();
    // The first height is the title band plus panel 9: a panel 300 pixels high gives a window of
    // 328.
    resize(PanelWidth, TitleBand + Menu[9].Menu->height());
    VHTitleBarControl1->ResizeRedraw();
}

frmMenu::~frmMenu()
{
    // These callbacks and hooks live outside the window, so they are taken back before it goes; a
    // later call would otherwise reach a destroyed object. The main window entry is cleared just
    // when it still names this one.
    storage::OpeningSteps().showPleaseWait = nullptr;
    storage::OpeningSteps().hidePleaseWait = nullptr;
    kit::SetMainMenuHooks(nullptr);
    if (kit::MainMenuWindow() == this)
        kit::SetMainMenuWindow(nullptr);
}

void frmMenu::FillDefaultActions()
{
    // goTo makes an action that opens panel n. It holds n by value, because the action runs long
    // after this method has returned.
    const auto goTo = [this](int n) { return [this, n] { GoToMenuScreen(n); }; };
    linkActions_.insert(0, goTo(4));
    linkActions_.insert(1, [this] { QuitProgram(); });
    linkActions_.insert(3, goTo(6));
    linkActions_.insert(11, goTo(8));
    linkActions_.insert(19, goTo(12));
    linkActions_.insert(21, goTo(15));
    linkActions_.insert(23, [this] { ResetProgramSettings(); });
    // Three links lead to the same panel 2, which is why ShowMenuScreen treats that panel as a
    // visit that leaves the frame windows alone.
    for (int index : {35, 36, 43})
        linkActions_.insert(index, goTo(2));
    for (int index = 90; index <= 101; ++index)
        linkActions_.insert(index, [] { platform::ShowMessages(storage::OpenHelpIndex()); });
}

// ---- the panel stack -----------------------------------------------------------------------------

int frmMenu::GetCurrentMenuScreen() const
{
    // The -1 for an empty stack is not a panel, so callers test the count before they use the
    // result as a key.
    return MenuTree->count() == 0 ? -1 : MenuTree->item(MenuTree->count() - 1)->text().toInt();
}

QList<int> frmMenu::OpenPanels() const
{
    QList<int> open;
    for (int i = 0; i < MenuTree->count(); ++i)
        open << MenuTree->item(i)->text().toInt();
    return open;
}

int frmMenu::PanelTopTwips(int n) const
{
    // Asking for the position builds the panel if it has a design. A number without one gives an
    // empty entry, and so 0.
    return storage::PixelsToTwips(Menu.value(n).Menu ? Menu.value(n).Menu->y() : 0);
}

void frmMenu::PlacePanel(int n, int k)
{
    // A header height stored in the menu state goes before the built-in one; zero or less counts
    // as not set.
    const int headerTwips = MainMenu().HeaderHeight > 0 ? MainMenu().HeaderHeight : storage::PixelsToTwips(HeaderPixels);
    const int topTwips = StackedPanelTopTwips(k, headerTwips);
    QWidget* panel = Menu[n].Menu;
    // k is the panel's place in the stack counted from 1, since AddMenuScreen passes the count
    // after adding the row. The title bar is raised last so that the new panel cannot cover it.
    panel->move(0, storage::TwipsToPixels(topTwips));
    panel->show();
    panel->raise();
    VHTitleBarControl1->raise();
}

void frmMenu::FitHeightToPanel(int n)
{
    QWidget* panel = Menu[n].Menu;
    // The window ends at the bottom edge of the top panel: a panel at 52 that is 300 high gives
    // 352. The panel must already be in its place.
    resize(width(), panel->y() + panel->height());
}

void frmMenu::GoToMenuScreen(int n)
{
    AddMenuScreen(n);
}

void frmMenu::AddMenuScreen(int n)
{
    if (!Menu.contains(n))
        return;
    // The panel being covered gets its Back button while it is still the last row; after the new
    // row is added, GetCurrentMenuScreen would name the new panel instead.
    if (MenuTree->count() > 0)
        Menu[GetCurrentMenuScreen()].BackButton->show();
    // The row comes first because its count gives the panel's place, and the place must be set
    // before ShowMenuScreen fits the window's height. The tip waits until the panel is on screen.
    MenuTree->addItem(QString::number(n));
    PlacePanel(n, MenuTree->count());
    ShowMenuScreen(n);
    ShowTip(n);
}

void frmMenu::ShowTip(int n)
{
    if (!PanelHasTip(n))
        return;
    // A reload after a hotspot command passes through the panels again; the author did not
    // enter them.
    if (MainMenu().ReloadingFrame)
        return;
    // The frames folder is looked at for panel 0 alone; for other panels the tip is chosen with
    // false.
    const bool frames = n == 0 && FolderHasFrames(storage::ProjectPaths().FramesPath);
    platform::SkinnedMessageRequest tip;
    tip.title = PanelTipTitle(n, frames);
    tip.text = PanelTipText(n, frames);
    tip.buttons = {QStringLiteral("Continue")};
    tip.icon = platform::SkinnedIcon::Tips;
    tip.neverDisplayAgainOption = true;
    tip.placement = platform::SkinnedPlacement::BelowMainTitle;
    platform::ShowMessageBox(tip);
}

QString frmMenu::LastProjectCaption(const QString& folder, const QFont& font, bool* enabled)
{
    // Set to false first, so the early return for a missing project leaves the button disabled.
    if (enabled)
        *enabled = false;
    QString name = LastProjectName(folder);
    if (name.isEmpty())
        return QStringLiteral("Reload Last Project");
    const QFontMetrics metrics(font);
    const int room = metrics.horizontalAdvance(QStringLiteral("______________"));
    // A name that fits is kept whole. Otherwise characters go from its end until name and dots fit
    // together: in a fixed-width font with room for 14 characters, a name of 20 keeps 11 and gains
    // three dots.
    if (metrics.horizontalAdvance(name) > room) {
        while (!name.isEmpty() && metrics.horizontalAdvance(name + QStringLiteral("...")) > room)
            name.chop(1);
        name += QStringLiteral("...");
    }
    if (enabled)
        *enabled = true;
    return QStringLiteral("  Reload \"") + name + u'"';
}

void frmMenu::UpdateLastProjectButton()
{
    kit::cpvButton* button = Buttons.value(QStringLiteral("btnLastProject"));
    // The stored folder is read afresh each time panel 9 is shown, so the caption follows a
    // project opened since.
    const QString folder = platform::SettingsStore().GetSetting(kit::PreferencesApplication, QStringLiteral("LastProject"),
                                                                platform::VersionCaptionText());
    bool enabled = false;
    button->setText(LastProjectCaption(folder, font(), &enabled));
    button->setEnabled(enabled);
}

void frmMenu::ShowMenuScreen(int n)
{
    if (!Menu.contains(n))
        return;
    MainMenuState& state = MainMenu();
    const storage::RunningModeState& mode = storage::RunningMode();
    // An exception in one step skips the steps after it, including the menuScreenShown signal, and
    // ends in a message box. The panel stays on the stack.
    try {
        VHTitleBarControl1->setTitle(Menu[n].lblMenuCaption->text());
        Menu[n].BackButton->hide();
        FitHeightToPanel(n);
        if (n == 8 && seams_.LoadExternalProgramButtons)
            seams_.LoadExternalProgramButtons();
        if (n == 9)
            UpdateLastProjectButton();

        // The frames list is loaded on the first visit to one of these panels and kept until
        // ClearAllBoxes resets the flag. Showing the window is a separate choice: a test started
        // from the menu, kept temporary files or a followed hotspot link skip it.
        if (n == 0 || n == 8 || n == 10) {
            if (!state.FramesListLoaded) {
                side_->LoadFramesWindowSettings();
                side_->ListFramesOfSelectedFolder();
                state.FramesListLoaded = true;
            }
            if (!mode.TestStartedFromMenu && !state.KeepTempFiles && !state.FollowingHotspotLink)
                side_->ShowFramesWindow();
        } else if (n != 2) {
            side_->HideFramesWindow();
        }

        // These panels work on the open frame, so moving among them keeps its surface. Other
        // panels unload its objects, except panel 2: going from 3 to 2 and back finds the frame
        // still loaded.
        if (n == 3 || n == 11 || n == 12 || n == 15) {
            if (!side_->FrameSurfaceVisible())
                side_->ShowFrameSurface();
            side_->ReduceCoordinatesWindow();
        } else if (n != 2) {
            side_->UnloadAllObjectsAndHideFrameSurface();
        }

        // Both lists are filled before the window appears. Unlike the frame surface, the items
        // window is also hidden on a visit to panel 2.
        if (n == 11) {
            side_->ListInventoryItems();
            side_->ListFrameItemEvents();
            side_->ShowItemsWindow();
        } else if (side_->ItemsWindowVisible()) {
            side_->HideItemsWindow();
        }

        // The lists are filled again at each showing, also on the way back from a panel above.
        if (n == 12)
            side_->FillEventsList(EventsList);
        else if (n == 15)
            side_->FillItemOnItemList(ItemOnItemList);
        else if (n == 2)
            side_->RefreshPluginsFileList(PluginsList);

        // Leaving for a panel other than 0 or 10 asks the browser to stop before hiding it. Panel
        // 10 leaves it as it is, and panel 0 reopens it once per request, as the flag is cleared
        // afterwards.
        if (n != 0 && n != 10) {
            state.BrowserStopRequested = true;
            side_->HideBrowser();
        } else if (n == 0 && state.ReopenBrowser) {
            side_->ShowBrowser();
            state.ReopenBrowser = false;
        }

        if (n == 3) {
            side_->UpdateRipplingWaterLink();
            side_->UpdateDialogueLink();
        }
        if (n == 0 && seams_.ShowHidePortable)
            seams_.ShowHidePortable(storage::IsPortableTarget());
        kit::RenderShadows();
        // Sent last, so that receivers find the panel and its side windows already in their final
        // state.
        emit menuScreenShown(n);
    } catch (const std::exception& error) {
        platform::ShowMessage(platform::ErrorText(error), platform::MessageIcon::Warning, QStringLiteral("Error"));
    }
}

void frmMenu::GoBackToMenuScreen(int n)
{
    // A panel that is not open must be turned away here: the loop below stops at n, and without it
    // would close the whole stack.
    if (GetCurrentMenuScreen() == n || !OpenPanels().contains(n))
        return;
    try {
        // Panels close from the top down: with 9, 4, 3, 11 open, going back to 4 closes 11, then
        // 3. Panel 4 keeps the place it was given when added, so it is not placed again.
        for (int i = MenuTree->count() - 1; i >= 0; --i) {
            const int entry = MenuTree->item(i)->text().toInt();
            if (entry == n)
                break;
            // The row is removed after the close, because closing panel 3 shows the wait cover,
            // which takes its position from the top row. takeItem hands the row over, hence the
            // delete.
            CloseMenuScreen(entry);
            delete MenuTree->takeItem(i);
        }
        ShowMenuScreen(n);
    } catch (const std::exception&) {
        // The stack stays as far as it got.
    }
}

void frmMenu::GoBackOneMenuScreen()
{
    // With one panel left there is nothing to go back to, so the bottom panel stays open.
    if (MenuTree->count() > 1)
        GoBackToMenuScreen(MenuTree->item(MenuTree->count() - 2)->text().toInt());
}

void frmMenu::CloseMenuScreen(int n)
{
    // The steps share this text and one box reports it after the last of them. The row in MenuTree
    // is left for the caller to remove.
    QString lastError;
    MainMenuState& state = MainMenu();
    RunStep(lastError, [this, n] { Menu[n].Menu->hide(); });
    if (n == 0) {
        // The settings are saved before ClearAllBoxes unloads the Frames window, and the project's
        // information is reset last.
        RunStep(lastError, [this] { side_->SaveFramesWindowSettings(); });
        RunStep(lastError, [this] { ClearAllBoxes(); });
        RunStep(lastError, [] { storage::ResetProjectInformation(); });
    } else if (n == 3) {
        // Leaving the frame packs it and renews its thumbnail under the wait cover. Kept temporary
        // files skip both; a test started from the menu skips just the thumbnail.
        RunStep(lastError, [this] { side_->CancelAreaResize(); });
        RunStep(lastError, [this] { ShowPleaseWait(); });
        if (!state.KeepTempFiles)
            RunStep(lastError, [this, &state] { side_->PackAndMergeFrame(state.CurrentFrameName); });
        if (!storage::RunningMode().TestStartedFromMenu && !state.KeepTempFiles)
            RunStep(lastError, [this, &state] { side_->UpdateOneThumbnail(state.CurrentFrameName); });
        RunStep(lastError, [this] { HidePleaseWait(); });
    }
    if (!lastError.isEmpty())
        platform::ShowMessage(lastError, platform::MessageIcon::Critical, QStringLiteral("Error"));
}

void frmMenu::ClearAllBoxes()
{
    // ifBuilt keeps this from building a panel merely to empty its list.
    for (QListWidget* list : {EventsList.ifBuilt(), ItemOnItemList.ifBuilt()})
        if (list)
            list->clear();
    MainMenu().BrowserFilled = false;
    side_->UnloadFramesWindow();
    // The next visit to panel 0, 8 or 10 then loads the window's settings and list again.
    MainMenu().FramesListLoaded = false;
}

void frmMenu::ShowPleaseWait()
{
    const int top = MenuTree->count() > 0 ? Menu[GetCurrentMenuScreen()].Menu->y() : 0;
    // The cover runs from the top panel's upper edge to the window's bottom, leaving the title bar
    // and the headers above in view. The height is held at zero or more.
    fmePleaseWait->setGeometry(0, top, width(), std::max(height() - top, 0));
    // isHidden tells whether the caption itself was hidden, not its parent, so this is done on the
    // first showing alone. A caption 96 pixels wide lands at (236 - 96) / 2 = 70.
    if (auto* caption = fmePleaseWait->findChild<QLabel*>(QStringLiteral("lblPleaseWait")); caption && caption->isHidden()) {
        caption->adjustSize();
        caption->move((PanelWidth - caption->width()) / 2, 40);
        caption->show();
    }
    fmePleaseWait->raise();
    fmePleaseWait->show();
    // Paints at once, since the caller goes on to long work without returning to the event loop.
    repaint();
}

void frmMenu::HidePleaseWait()
{
    fmePleaseWait->hide();
    repaint();
}

// ---- commands ------------------------------------------------------------------------------------

void frmMenu::lblLink_Click(int index)
{
    if (index != 44 && !IsLinkEnabled(index))
        return;
    // An index without an action gives an empty function, and the click does nothing. The action
    // is copied out, so it may replace its own table entry while it runs.
    if (const Action action = linkActions_.value(index))
        action();
}

void frmMenu::SetLinkAction(int index, Action action)
{
    linkActions_.insert(index, std::move(action));
}

void frmMenu::SetButtonAction(const QString& controlName, Action action)
{
    buttonActions_.insert(controlName, std::move(action));
}

void frmMenu::SetExternalProgramActions(std::function<void(int)> click, std::function<void(int)> rightClick)
{
    externalClick_ = std::move(click);
    externalRightClick_ = std::move(rightClick);
}

void frmMenu::SetPluginsListDoubleClickAction(Action action)
{
    pluginsDoubleClick_ = std::move(action);
}

bool frmMenu::IsLinkEnabled(int index) const
{
    // Links start out enabled: the map holds just those whose state has been set.
    return linkEnabled_.value(index, true);
}

void frmMenu::SetLinkEnabled(int index, bool enabled)
{
    // The state is stored even when the link's panel is not built, and setting it does not build
    // the panel.
    linkEnabled_.insert(index, enabled);
    if (kit::ClickableLabel* link = lblLink.ifBuilt(index))
        SetTextColour(link, enabled ? LinkColour : GreyedLinkColour);
}

// ---- events --------------------------------------------------------------------------------------

void frmMenu::closeEvent(QCloseEvent* event)
{
    QuitProgram();
    event->accept();
}

bool frmMenu::eventFilter(QObject* watched, QEvent* event)
{
    // The quitting_ test keeps a backdrop that closes during the quit from starting it a second
    // time. The event is passed on, so the backdrop still closes.
    if (event->type() == QEvent::Close && watched == kit::BackdropIfLoaded() && !quitting_)
        QuitProgram();
    return QWidget::eventFilter(watched, event);
}

void frmMenu::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Backspace)
        GoBackOneMenuScreen();
    else if (event->key() == Qt::Key_F1)
        platform::ShowMessages(storage::OpenHelpIndex());
    else
        QWidget::keyPressEvent(event);
}

void frmMenu::mousePressEvent(QMouseEvent* event)
{
    kit::BringFormToFront(this);
    QWidget::mousePressEvent(event);
}

void frmMenu::mouseMoveEvent(QMouseEvent* event)
{
    // The frameless window has no system title bar to drag, so its own surface serves. A move
    // event carries the held buttons in buttons(), and the screen position stays valid while the
    // window moves under the pointer.
    if (event->buttons() & Qt::LeftButton)
        kit::DragForm(this, event->globalPosition().toPoint());
    QWidget::mouseMoveEvent(event);
}

bool frmMenu::event(QEvent* event)
{
    // Covers activation without a click on the window, such as from the taskbar or keyboard.
    if (event->type() == QEvent::WindowActivate)
        kit::BringFormToFront(this);
    return QWidget::event(event);
}

} // namespace shell
