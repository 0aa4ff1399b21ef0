#include "player/windows/Game.h"
#include "player/windows/ScriptControls.h"

#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/Error.h"
#include "platform/FileLookup.h"
#include "platform/IniFile.h"
#include "player/GameLayout.h"
#include "player/InventoryTabPicture.h"
#include "player/windows/GameServices.h"
#include "storage/DisplayModes.h"
#include "storage/EngineStatus.h"
#include "storage/FrameHeader.h"
#include "storage/FrameSettingsFile.h"
#include "storage/windows/GameErrorBoxes.h"
#include "storage/GameFolderConfinement.h"
#include "storage/GameInitialisation.h"
#include "storage/InterfaceTexts.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectProcedures.h"
#include "storage/ProjectSection.h"
#include "storage/ProjectSettings.h"
#include "storage/RunningMode.h"
#include "storage/ScreenUnits.h"
#include "storage/windows/FormHelpers.h"
#include "vbscript/VbNumbers.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QPixmap>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace player {

using player::GameServices;

namespace {

constexpr int MaxVisitedFrames = 20;

QSize ProjectSize()
{
    const storage::ProjectSettingsState& settings = storage::ProjectSettings();
    return QSize(qMax<int>(1, settings.ProjectWidth), qMax<int>(1, settings.ProjectHeight));
}

QRect PrimaryScreenGeometry()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

template <typename Collection>
void RemoveAllLastFirst(Collection& collection)
{
    for (int position = collection.Count(); position >= 1; --position)
        collection.Remove(position);
}

} // namespace

GameModuleState& GameModule()
{
    static GameModuleState state;
    return state;
}

Game::Game(QWidget* parent)
    : QMainWindow(parent)
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    BuildControls();
    BuildMenus();
    qApp->installEventFilter(this);
    Form_Load();
}

Game::~Game()
{
    qApp->removeEventFilter(this);
    if (storage::LoadedGameWindow() == this)
        storage::SetLoadedGameWindow(nullptr);
}

void Game::BuildControls()
{
    auto* client = new QWidget(this);
    client->setObjectName("client");
    client->setAutoFillBackground(true);
    client->setPalette(QPalette(Qt::black));
    setCentralWidget(client);

    PictureBox = new QWidget(client);
    PictureBox->setObjectName("PictureBox");
    PictureBox->setAutoFillBackground(true);
    PictureBox->setPalette(QPalette(Qt::black));

    BackImage = new QLabel(PictureBox);
    BackImage->setObjectName("BackImage");
    BackImage->setScaledContents(true);

    const auto hiddenTemplate = [](const char* name, auto* control) {
        control->setObjectName(name);
        control->hide();
        return control;
    };
    Area.push_back(hiddenTemplate("Area", new QLabel(PictureBox)));
    Text.push_back(hiddenTemplate("Text", new QLabel(PictureBox)));
    QFont textFont(QStringLiteral("Arial"));
    textFont.setPointSize(24);
    textFont.setBold(true);
    Text[0]->setFont(textFont);
    AniGif.push_back(hiddenTemplate("AniGif", new QLabel(PictureBox)));
    AniGifBox.push_back(hiddenTemplate("AniGifBox", new QWidget(PictureBox)));
    LoopingVideoContainer.push_back(hiddenTemplate("LoopingVideoContainer", new QWidget(PictureBox)));
    LoopingVideoContainer[0]->setAutoFillBackground(true);
    LoopingVideoContainer[0]->setPalette(QPalette(Qt::black));
    PickedObject.push_back(hiddenTemplate("PickedObject", new QLabel(PictureBox)));
    PickedObject[0]->resize(32, 32);
    BuildScriptControlTemplates(*this);

    Inventory1 = new QWidget(PictureBox);
    Inventory1->setObjectName("Inventory1");
    Inventory1->setAutoFillBackground(true);
    Inventory1->setPalette(QPalette(Qt::black));
    Inventory1->hide();
    Inventory_Background = new QLabel(Inventory1);
    Inventory_Background->setObjectName("Inventory_Background");
    imgShowMenus = new QLabel(Inventory1);
    imgShowMenus->setObjectName("imgShowMenus");
    imgShowMenus->installEventFilter(this);
    Inventory2 = new QLabel(PictureBox);
    Inventory2->setObjectName("Inventory2");
    Inventory2->setPixmap(QPixmap::fromImage(BuiltInInventoryTabPicture()));
    Inventory2->resize(InventoryTabWidth, InventoryTabHeight);
    Inventory2->hide();

    FrameMessageBox = new QFrame(PictureBox);
    FrameMessageBox->setObjectName("FrameMessageBox");
    FrameMessageBox->setFrameShape(QFrame::NoFrame);
    FrameMessageBox->setAutoFillBackground(true);
    FrameMessageBox->setPalette(QPalette(Qt::black));
    FrameMessageBox->hide();
    FrameMessageBox->installEventFilter(this);
    LabelMessageBox = new QLabel(FrameMessageBox);
    LabelMessageBox->setObjectName("LabelMessageBox");
    LabelMessageBox->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont messageFont(QStringLiteral("MS Sans Serif"));
    messageFont.setPointSize(12);
    messageFont.setBold(true);
    LabelMessageBox->setFont(messageFont);
    QPalette white;
    white.setColor(QPalette::WindowText, Qt::white);
    LabelMessageBox->setPalette(white);
    LabelMessageBox->hide();
    LabelMessageBox->installEventFilter(this);

    fmeDialogue = new QFrame(PictureBox);
    fmeDialogue->setObjectName("fmeDialogue");
    fmeDialogue->setAutoFillBackground(true);
    fmeDialogue->setPalette(QPalette(Qt::black));
    fmeDialogue->hide();

    fmeVideoContainer = new QWidget(PictureBox);
    fmeVideoContainer->setObjectName("fmeVideoContainer");
    fmeVideoContainer->setAutoFillBackground(true);
    fmeVideoContainer->setPalette(QPalette(Qt::black));
    fmeVideoContainer->hide();

    picWhere = new QWidget(client);
    picWhere->setObjectName("picWhere");
    picWhere->hide();

    ImageTile = hiddenTemplate("ImageTile", new QLabel(PictureBox));
    picStart = hiddenTemplate("picStart", new QLabel(client));
    picEnd = hiddenTemplate("picEnd", new QLabel(client));
    PicRipplingWater = hiddenTemplate("PicRipplingWater", new QLabel(PictureBox));
    PicMask = hiddenTemplate("PicMask", new QLabel(client));
    PicMasked = hiddenTemplate("PicMasked", new QLabel(client));
    PicOriginal = hiddenTemplate("PicOriginal", new QLabel(client));
    fmeMediaPlayers = hiddenTemplate("Frame1", new QFrame(client));
    fmeMediaPlayers->setWindowTitle(QStringLiteral("Media Players"));

    TimerFrame = new GameTimer(this);
    TimerUnloadMe = new GameTimer(this);
    TimerAudioFade = new GameTimer(this);
    TimerAudioFade->setInterval(100);
    TimerRipplingWater = new GameTimer(this);
    TimerRipplingWater->set(true, 30);
    TimerInventory = new GameTimer(this);
    TimerInventory->setInterval(2000);
    TimerMessageBox = new GameTimer(this);
    connect(TimerUnloadMe, &GameTimer::Timer, this, &Game::TimerUnloadMe_Timer);
    connect(TimerMessageBox, &GameTimer::Timer, this, &Game::MessageBarTimeUp);
}

void Game::Form_Load()
{
    move(0, 0);
    border_.setClient(this);
    GameServices().scriptHost->InitializeScriptControls();
    GameServices().media->InitializeMediaPlayers();
    GameServices().effects->InitTransitionsList();
    ApplyMenuCaptions();
    storage::SetLoadedGameWindow(this);
}

void Game::ResetAll(bool bDoNotChangeWindowStyle)
{
    emit resetting();
    try {
        TimerFrame->set(false, 0);
        TimerRipplingWater->setEnabled(false);
        GameServices().effects->StopRipplingWater();
        GameServices().scriptHost->ResetTimedEvents();
        GameServices().dialogue->HideDialoguePanel();

        RemoveAllLastFirst(Variables);
        RemoveAllLastFirst(VariablesVariant);
        GameServices().scriptHost->ResetComponents();
        RemoveAllLastFirst(Disappear);

        ObjectsCount = 0;
        for (size_t i = PickedObject.size() - 1; i >= 1; --i) {
            delete PickedObject[i];
            PickedObject.pop_back();
        }
        UnloadScriptControls(*this);
        FramesHistory.clear();

        centralWidget()->setPalette(QPalette(Qt::black));
        PictureBox->setPalette(QPalette(Qt::black));

        GameModuleState& module = GameModule();
        module.TransitionErrorShown = false;
        module.ResolutionOnLoadGame = 0;
        module.ReferenceAllControlsMode = 0;

        GameServices().media->StopOneTimeVideoPlayer();
        StopMovie = true;
        module.SkipTransition = true;
        PicRipplingWater->setEnabled(false);
        storage::EngineStatus().GameStopping = false;

        if (QScreen* screen = QGuiApplication::primaryScreen())
            module.WorkArea = screen->availableGeometry();

        if (!bDoNotChangeWindowStyle)
            CenterWindowAndPictureBox();

        const QSize project = ProjectSize();
        BackImage->setGeometry(QRect(QPoint(0, 0), project));

        LabelMessageBox->hide();
        FrameMessageBox->hide();
        ResetDefaultPointer();

        const storage::ProjectSettingsState& settings = storage::ProjectSettings();
        if (settings.UseDropDownInventory) {
            const int height = 2 * settings.InventorySpacingV + 32;
            Inventory1->setGeometry(0, -height, project.width(), height);
            Inventory1->show();
            Inventory2->move(0, 0);
            PickedObject[0]->setParent(Inventory1);
            GameServices().inventory->Load_InventoryBackground();
            Inventory2->setVisible(!settings.InventoryInvisibleWhenEmpty);
        } else {
            PickedObject[0]->setParent(PictureBox);
            Inventory1->hide();
            Inventory2->hide();
        }
        PickedObject[0]->hide();

        LoadDebugFrameMenus();

        const bool desktopTarget = !storage::IsPortableTarget();
        for (QAction* entry : {mnuOptions->menuAction(), mnuPopupOptions->menuAction(), mnuExecuteVBScript,
                               mnuPopupExecuteVBScript, mnuEditProcedures, mnuPopupEditProcedures, mnuInterceptCode,
                               mnuPopupInterceptCode})
            entry->setEnabled(desktopTarget);

        GameServices().scriptHost->LoadPlugins();
        platform::MessageRequests problems;
        storage::LoadVariables(problems);
        ProjectProceduresText = storage::LoadProjectProcedures(problems);
        platform::ShowMessages(problems);
        GameServices().scriptHost->AddCodeToComponentScriptControl(QString());
        GameServices().scriptHost->BuildAllEventsList();

        ReadPerProjectOptions();
        GameServices().media->StopAllSoundChannels();
        ApplyScriptTimeOut();
    } catch (const std::exception& error) {
        storage::ShowGameErrorBox(QStringLiteral(" Unable to initialize the program. ") + platform::ErrorText(error));
    }
}

void Game::LoadDebugFrameMenus()
{
    for (QAction* entry : mnuFrameName)
        delete entry;
    for (QAction* entry : mnuPopupFrameName)
        delete entry;
    mnuFrameName.assign(1, nullptr);
    mnuPopupFrameName.assign(1, nullptr);

    const QStringList files = platform::VisibleFiles(storage::ProjectPaths().FramesPath, QStringLiteral("*.fme"));
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString& name = files[i];
        if (name.size() <= 4) {
            mnuFrameName.push_back(nullptr);
            mnuPopupFrameName.push_back(nullptr);
            continue;
        }
        // The caption shows the name as it is ("&" is no mnemonic here); the entry keeps the name.
        const QString frame = name.left(name.size() - 4);
        QString caption = frame;
        caption.replace(u'&', QStringLiteral("&&"));
        QAction* entry = mnuGoToFrame->addAction(caption);
        QAction* popupEntry = mnuPopupGoToFrame->addAction(caption);
        entry->setData(frame);
        popupEntry->setData(frame);
        connect(entry, &QAction::triggered, this, [this, entry] { OpenFrame(entry->data().toString()); });
        // The popup entry opens the frame of its menu bar twin.
        connect(popupEntry, &QAction::triggered, this, [this, entry] { OpenFrame(entry->data().toString()); });
        mnuFrameName.push_back(entry);
        mnuPopupFrameName.push_back(popupEntry);
    }
}

void Game::ReadPerProjectOptions()
{
    const bool transitions = storage::ReadDisableTransitions();
    mnuDisableTransitions->setChecked(transitions);
    mnuPopupDisableTransitions->setChecked(transitions);
    const bool effects = storage::ReadDisableEffects();
    mnuDisableEffects->setChecked(effects);
    mnuPopupDisableEffects->setChecked(effects);
}

void Game::ApplyScriptTimeOut()
{
    scriptTimeout_ = 0;
    const QString text = storage::ReadMoreValue(QStringLiteral("ScriptTimeOut"));
    double seconds = 0;
    try {
        seconds = vb::RoundHalfEven(vb::Val(text.toStdU16String()));
    } catch (const vb::VbError&) {
        seconds = 0; // a number too large for a time-out leaves it unchanged
    }
    // A negative time-out other than "none" (-1 ms) is no time-out the script host can take, and a
    // time-out beyond the timer's range is none the player would wait for: both leave it unchanged.
    if (seconds == 0 || seconds * 1000 > std::numeric_limits<int>::max() || seconds < 0)
        return;
    scriptTimeout_ = int(seconds * 1000);
    GameServices().scriptHost->SetScriptTimeout(scriptTimeout_);
}

void Game::StartNewGame()
{
    const QString& testFrame = storage::RunningMode().TestStartFrame;
    storage::CurrentFrame().CurrentFrameName = testFrame.isEmpty() ? storage::ProjectSettings().InitialFrame : testFrame;
    GameServices().scriptHost->ExecuteOnLoadVBScript();
    const QString start = storage::CurrentFrame().CurrentFrameName; // a copy: opening resets the current frame
    OpenFrame(start);
}

void Game::OpenFrame(const QString& frame, bool bWithTransition, int iTransNumber, double dTransitionDuration)
{
    if (frame.isEmpty()) {
        storage::ShowGameErrorBox(QStringLiteral(" A program link is broken."));
        return;
    }
    // A name that leads outside the game's folder ("..\", a link) counts as a missing frame.
    const QString settingsPath = storage::FrameSettingsPath(frame);
    if (!storage::IsInsideGameFolder(settingsPath) || !platform::FileExists(settingsPath)) {
        storage::ShowGameErrorBox(QStringLiteral(" A program link is broken. The frame named \"") + frame
                                  + QStringLiteral("\" could not be found. Verify that the 'Initial Frame' exists and "
                                                   "that the 'Go to another frame' option in the Hotspot Properties "
                                                   "is linked to an existing frame."));
        return;
    }
    TimerFrame->set(false, 0);
    GameServices().scriptHost->ResetTimedEvents();
    storage::ResetCurrentFrame();
    GameServices().scene->ReadFrameHeader(frame);
    if (storage::EngineStatus().GameStopping)
        return;
    FramesHistoryAdd(frame);
    if (storage::EngineStatus().GameStopping)
        return;
    GameServices().scene->BuildFrame(*this, bWithTransition, iTransNumber, dTransitionDuration);
}

void Game::SaveClickPos(double sglLeft, double sglTop)
{
    const auto pixels = [](double twips) {
        const double value = vb::RoundHalfEven(twips / storage::TwipsPerPixel);
        return qint16(std::isfinite(value) ? std::clamp(value, -32768.0, 32767.0) : 0.0);
    };
    GameModule().ClickPosX = pixels(sglLeft);
    GameModule().ClickPosY = pixels(sglTop);
}

void Game::ShowOrNotShowAreas()
{
    GameServices().scene->ShowOrNotShowAreas(*this);
}

void Game::FramesHistoryAdd(const QString& frame)
{
    // Letter case counts here: "Hall" after "hall" is a new entry.
    if (FramesHistory.isEmpty() || FramesHistory.last() != frame)
        FramesHistory.append(frame);
    while (FramesHistory.size() > MaxVisitedFrames)
        FramesHistory.removeFirst();
}

void Game::CenterWindowAndPictureBox()
{
    const storage::ProjectSettingsState& settings = storage::ProjectSettings();
    const QSize project = ProjectSize();
    PictureBox->resize(project);
    const QRect screen = PrimaryScreenGeometry();
    const QSize desktop = platform::CurrentDisplay().desktopSize().isValid() ? platform::CurrentDisplay().desktopSize()
                                                                             : screen.size();
    if (settings.RunInWindow) {
        setWindowState(Qt::WindowNoState);
        ShowMenus(false);
        setWindowTitle(QStringLiteral(" ") + settings.SoftwareTitle);
        border_.setBorderVisible(true);
        const int menuHeight = menuBar()->isHidden() ? 0 : menuBar()->sizeHint().height();
        const QRect frame = frameGeometry();
        const QRect inner = geometry();
        const QMargins margins = isVisible() ? QMargins(inner.left() - frame.left(), inner.top() - frame.top(),
                                                        frame.right() - inner.right(), frame.bottom() - inner.bottom())
                                             : QMargins();
        const player::WindowedLayout layout = player::ComputeWindowedLayout(project, desktop, margins, menuHeight);
        setFixedSize(layout.client.size());
        setGeometry(QRect(screen.topLeft() + layout.client.topLeft(), layout.client.size()));
        ShowSceneUnscaled(player::CenteredSceneOrigin(
            QSize(layout.client.width(), layout.client.height() - menuHeight), project));
    } else {
        setWindowTitle(settings.SoftwareTitle);
        border_.setBorderVisible(false);
        setFixedSize(screen.size());
        setGeometry(screen);
        // The scene is centred on the whole screen, unscaled. Under a game mode that the display
        // emulates, it is centred on the emulated desktop and that desktop is scaled onto the screen.
        const QPoint origin = player::FullScreenSceneOrigin(desktop, project);
        if (desktop != screen.size())
            ShowSceneScaled(desktop, screen.size(), origin);
        else
            ShowSceneUnscaled(origin);
    }
}

void Game::ShowSceneUnscaled(const QPoint& origin)
{
    if (sceneProxy_) {
        const bool hidden = PictureBox->isHidden();
        sceneProxy_->setWidget(nullptr);
        delete sceneProxy_;
        sceneProxy_ = nullptr;
        PictureBox->setParent(centralWidget());
        PictureBox->setVisible(!hidden);
        sceneView_->hide();
    }
    PictureBox->move(origin);
}

void Game::ShowSceneScaled(const QSize& emulated, const QSize& physical, const QPoint& origin)
{
    if (!sceneView_) {
        sceneView_ = new QGraphicsView(centralWidget());
        sceneView_->setObjectName("ScaledScene");
        sceneView_->setFrameShape(QFrame::NoFrame);
        sceneView_->setBackgroundBrush(Qt::black);
        sceneView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        sceneView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        sceneView_->setScene(new QGraphicsScene(sceneView_));
    }
    if (!sceneProxy_) {
        const bool hidden = PictureBox->isHidden();
        PictureBox->setParent(nullptr);
        sceneProxy_ = sceneView_->scene()->addWidget(PictureBox);
        PictureBox->setVisible(!hidden);
    }
    const QRect drawn = platform::ScaledSceneRect(emulated, physical);
    sceneView_->scene()->setSceneRect(QRectF(QPointF(0, 0), QSizeF(emulated)));
    sceneProxy_->setPos(origin);
    sceneView_->setGeometry(drawn);
    sceneView_->setTransform(QTransform::fromScale(double(drawn.width()) / emulated.width(),
                                                   double(drawn.height()) / emulated.height()));
    sceneView_->centerOn(QPointF(emulated.width() / 2.0, emulated.height() / 2.0));
    sceneView_->show();
}

void Game::StartUnloading()
{
    StopMovie = true;
    GameModule().SkipTransition = true;
    storage::EngineStatus().GameStopping = true;
    GameServices().effects->StopRipplingWater();
    TimerRipplingWater->setEnabled(false);
    TimerUnloadMe->setInterval(500);
    unloading_ = true;
    storage::DisableFormBusy(this);
    TimerUnloadMe->setEnabled(true);
}

void Game::TimerUnloadMe_Timer()
{
    storage::EnableFormIdle(this);
    TimerUnloadMe->setEnabled(false);
    Unload();
}

bool Game::QueryUnload(bool fromCloseBox)
{
    if (fromCloseBox && !unloaded_) {
        mnuExit_Click();
        return true;
    }
    return false;
}

void Game::closeEvent(QCloseEvent* event)
{
    if (QueryUnload(event->spontaneous())) {
        event->ignore();
        return;
    }
    Unload();
    event->accept();
}

void Game::Unload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    Form_Unload();
    emit unloaded();
}

void Game::Form_Unload()
{
    hide();
    platform::LetEventsRun();
    storage::StopGameActivity();
    GameServices().scriptHost->ResetComponents();
    while (AniGif.size() > 1) {
        delete AniGif.back();
        AniGif.pop_back();
    }

    if (RestoreDisplayResolution() && !storage::RunningMode().RunningCompiledGame)
        GameServices().gameReturn->PositionBackground();

    if (!storage::RunningMode().TestStartFrame.isEmpty()) {
        GameServices().gameReturn->ReturnFromTestRun();
    } else if (storage::ProjectSettings().BypassInitialScreen) {
        GameServices().gameReturn->UnloadTitleScreen();
    } else {
        platform::LetEventsRun();
        GameServices().gameReturn->ShowTitleScreen();
    }
    border_.setClient(nullptr);
    if (storage::LoadedGameWindow() == this)
        storage::SetLoadedGameWindow(nullptr);
}

bool Game::RestoreDisplayResolution()
{
    const storage::DisplayModeState& modes = storage::DisplayModes();
    if (storage::GetDesktopWidth() == modes.SavedScreenWidth && storage::GetDesktopHeight() == modes.SavedScreenHeight)
        return false;
    storage::SetDisplayMode(modes.SavedScreenWidth, modes.SavedScreenHeight, true);
    return true;
}

void Game::StopActivity()
{
    StopMovie = true;
    GameModule().SkipTransition = true;
    platform::LetEventsRun();
    TimerFrame->setEnabled(false);
    TimerMessageBox->setEnabled(false);
    GameServices().scriptHost->PauseTimedEvents();
    GameServices().media->StopOneTimeVideoPlayer();
    GameServices().media->StopAllSoundChannels();
}

void Game::HideScene()
{
    PictureBox->hide();
}

void Game::ShowMenuBar()
{
    ShowMenus(false);
}

} // namespace player
