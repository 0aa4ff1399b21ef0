#include "shell/windows/frmMenu.h"

#include "platform/Error.h"
#include "platform/InstanceLock.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "platform/SkinnedMessageBox.h"
#include "platform/Version.h"
#include "scripting/AudioFunctions.h"
#include "scripting/TransitionsModule.h"
#include "shell/EditorPaths.h"
#include "shell/MainMenuState.h"
#include "shell/kit/ClickableLabel.h"
#include "shell/kit/EditorPreferences.h"
#include "shell/kit/SkinPictures.h"
#include "shell/kit/UIModule.h"
#include "shell/kit/VHTitleBarControl.h"
#include "shell/kit/basException.h"
#include "shell/kit/cpvButton.h"
#include "shell/windows/MenuSideWindows.h"
#include "storage/EngineSeams.h"
#include "storage/HelpAndWebLinks.h"
#include "storage/PathHelpers.h"
#include "storage/ProjectOpening.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"
#include "storage/RunningMode.h"
#include "storage/ScreenUnits.h"
#include "storage/windows/FormHelpers.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

namespace shell {
namespace {

const QColor LinkColour(0, 0x40, 0xa0);
const QColor GreyedLinkColour(0xa0, 0xa0, 0xa0);
const QColor HeaderColour(0xe4, 0xe8, 0xf0);

// The panels' background picture: a soft vertical gradient over 900 pixels, of which each panel
// shows the top part. A picture keeps only the rows its panel shows (one a panel height).
QPixmap PanelBackground(int height)
{
    constexpr int GradientHeight = 900;
    static const std::vector<QRgb> rows =
        kit::VerticalGradientRows(GradientHeight, QColor(0xff, 0xff, 0xff), QColor(0xe8, 0xee, 0xf6));
    static QHash<int, QPixmap> pictures;
    height = std::clamp(height, 1, GradientHeight);
    QPixmap& picture = pictures[height];
    if (picture.isNull()) {
        QImage image(frmMenu::PanelWidth, height, QImage::Format_RGB32);
        kit::FillRows(image, rows);
        picture = QPixmap::fromImage(std::move(image));
    }
    return picture;
}

// Where each control of the designs lives: its panel, or -1.
template <typename Holds>
int FirstPanelWhere(Holds holds)
{
    for (const PanelDesign& design : MainMenuPanelDesigns())
        if (holds(design))
            return design.n;
    return -1;
}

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

int PanelOfExternalProgram(const int& index)
{
    return FirstPanelWhere(
        [index](const PanelDesign& design) { return index >= 0 && index < design.externalProgramButtons; });
}

int PanelWithList(const QString& name)
{
    return FirstPanelWhere([&name](const PanelDesign& design) { return design.listName == name; });
}

// The header bar's arrow: a small left-pointing triangle.
QPixmap BackArrow()
{
    QPixmap arrow(12, 12);
    arrow.fill(Qt::transparent);
    QPainter painter(&arrow);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x40, 0x60, 0x90));
    painter.drawPolygon(QPolygon({QPoint(2, 6), QPoint(10, 1), QPoint(10, 11)}));
    return arrow;
}

QFont LinkFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    font.setUnderline(true);
    return font;
}

void SetTextColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    widget->setPalette(palette);
}

// Runs one step of a procedure that ignores errors step by step and reports the last one at its end.
template <typename Step>
void RunStep(QString& lastError, Step step)
{
    try {
        step();
    } catch (const std::exception& error) {
        lastError = platform::ErrorText(error);
    }
}

bool ProjectHasFrames()
{
    const QString frames = storage::ProjectPaths().FramesPath;
    return !frames.isEmpty()
           && !QDir(frames).entryList({QStringLiteral("*.fme")}, QDir::Files | QDir::Hidden).isEmpty();
}

} // namespace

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
    if (!side_) {
        noSide_ = std::make_unique<MenuSideWindows>();
        side_ = noSide_.get();
    }
    setObjectName(QStringLiteral("frmMenu"));
    setWindowTitle(QStringLiteral("Varnholt"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The band between the title bar and the first panel.
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);

    HeaderSize = new QWidget(this);
    HeaderSize->setObjectName(QStringLiteral("HeaderSize"));
    HeaderSize->setToolTip(QStringLiteral("DO NOT RESIZE: size Indicator"));
    HeaderSize->resize(PanelWidth, HeaderPixels);
    HeaderSize->hide();

    MenuTree = new QListWidget(this);
    MenuTree->setObjectName(QStringLiteral("MenuTree"));
    MenuTree->hide();

    TimerDetectWorkAreaChange = new QTimer(this);
    TimerDetectWorkAreaChange->setInterval(1000);
    connect(TimerDetectWorkAreaChange, &QTimer::timeout, this, &frmMenu::DetectWorkAreaChange);

    // The Main Menu panel shows first; the others are built when first reached.
    EnsurePanel(9);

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
    resize(PanelWidth, TitleBand + Menu[9].Menu->height());
    VHTitleBarControl1->ResizeRedraw();
}

frmMenu::~frmMenu()
{
    storage::OpeningSteps().showPleaseWait = nullptr;
    storage::OpeningSteps().hidePleaseWait = nullptr;
    kit::SetMainMenuHooks(nullptr);
    if (kit::MainMenuWindow() == this)
        kit::SetMainMenuWindow(nullptr);
}

void frmMenu::EnsurePanel(int n)
{
    if (Menu.ifBuilt(n).Menu)
        return;
    const PanelDesign* design = FindPanelDesign(n);
    if (!design)
        return;
    BuildPanel(*design);
    const Panel panel = Menu.ifBuilt(n);
    if (backgroundsFitted_)
        FitPanelBackground(panel);
    if (headersPrepared_)
        PreparePanelHeader(panel, *design);
}

void frmMenu::BuildAllPanels()
{
    for (const PanelDesign& design : MainMenuPanelDesigns())
        EnsurePanel(design.n);
}

void frmMenu::FitPanelBackground(const Panel& panel)
{
    panel.BackgroundImage->move(0, 0);
    storage::FitImageToPicture(panel.BackgroundImage);
}

void frmMenu::PreparePanelHeader(const Panel& panel, const PanelDesign& design)
{
    panel.BackButton->move(0, 0);
    QFont bold = panel.BackToMenu->font();
    bold.setBold(true);
    panel.BackToMenu->setFont(bold);
    panel.BackToMenu->setText(QStringLiteral("Go back to ") + design.header.toLower());
}

void frmMenu::BuildPanel(const PanelDesign& design)
{
    const int n = design.n;
    Panel panel;
    panel.n = n;
    panel.Menu = new QWidget(this);
    panel.Menu->setObjectName(QStringLiteral("Menu(%1)").arg(n));
    panel.Menu->hide();

    panel.BackgroundImage = new QLabel(panel.Menu);
    panel.BackgroundImage->setObjectName(QStringLiteral("BackgroundImage(%1)").arg(n));

    panel.BackButton = new QWidget(panel.Menu);
    panel.BackButton->setObjectName(QStringLiteral("BackButton(%1)").arg(n));
    panel.BackButton->setGeometry(0, 0, PanelWidth, HeaderPixels);
    panel.BackButton->setAutoFillBackground(true);
    QPalette headerPalette = panel.BackButton->palette();
    headerPalette.setColor(QPalette::Window, HeaderColour);
    panel.BackButton->setPalette(headerPalette);
    panel.imgBackArrow = new QLabel(panel.BackButton);
    panel.imgBackArrow->setObjectName(QStringLiteral("imgBackArrow(%1)").arg(n));
    panel.imgBackArrow->setPixmap(BackArrow());
    panel.imgBackArrow->setGeometry(6, (HeaderPixels - 12) / 2, 12, 12);
    panel.BackToMenu = new kit::ClickableLabel(panel.BackButton);
    panel.BackToMenu->setObjectName(QStringLiteral("BackToMenu(%1)").arg(n));
    panel.BackToMenu->setText(design.header);
    panel.BackToMenu->setGeometry(20, 0, PanelWidth - 22, HeaderPixels);
    connect(panel.BackToMenu, &kit::ClickableLabel::clicked, this, [this, n] { GoBackToMenuScreen(n); });

    int y = HeaderPixels + 6;
    panel.lblMenuCaption = new QLabel(design.caption, panel.Menu);
    panel.lblMenuCaption->setObjectName(QStringLiteral("lblMenuCaption(%1)").arg(n));
    QFont captionFont(QStringLiteral("Arial"));
    captionFont.setPointSize(12);
    captionFont.setBold(true);
    panel.lblMenuCaption->setFont(captionFont);
    SetTextColour(panel.lblMenuCaption, QColor(0x20, 0x30, 0x50));
    panel.lblMenuCaption->setGeometry(12, y, PanelWidth - 24, QFontMetrics(captionFont).height() + 4);
    y += panel.lblMenuCaption->height() + 8;

    if (n == 6) {
        // The version in two labels, as the last-project key joins them.
        QFont versionFont(QStringLiteral("Arial"));
        versionFont.setPointSize(9);
        versionFont.setBold(true);
        Version = new QLabel(QStringLiteral("Version ") + platform::VersionMajorMinorText(), panel.Menu);
        Version->setObjectName(QStringLiteral("Version"));
        Version->setFont(versionFont);
        Version->adjustSize();
        Version->move(24, y);
        Revision = new QLabel(QStringLiteral(".%1").arg(platform::VersionRevision), panel.Menu);
        Revision->setObjectName(QStringLiteral("Revision"));
        Revision->setFont(versionFont);
        Revision->adjustSize();
        Revision->move(Version->x() + Version->width(), y);
        y += Version->height() + 10;
    }

    if (!design.listName.isEmpty()) {
        auto* list = new QListWidget(panel.Menu);
        list->setObjectName(design.listName);
        list->setGeometry(12, y, PanelWidth - 24, 96);
        y += list->height() + 8;
        if (design.listName == QLatin1String("EventsList"))
            EventsList = list;
        else if (design.listName == QLatin1String("ItemOnItemList"))
            ItemOnItemList = list;
        else if (design.listName == QLatin1String("PluginsList")) {
            PluginsList = list;
            connect(list, &QListWidget::itemDoubleClicked, this, [this] {
                if (pluginsDoubleClick_)
                    pluginsDoubleClick_();
            });
        }
    }

    for (const PanelButton& design : design.buttons) {
        auto* button = new kit::cpvButton(panel.Menu);
        button->setObjectName(design.name);
        button->setText(design.name == QLatin1String("cpvQuitFullScreen")
                                && !kit::UIBackground().FullScreenButtonCaption.isEmpty()
                            ? kit::UIBackground().FullScreenButtonCaption
                            : design.caption);
        button->move((PanelWidth - button->width()) / 2, y);
        y += button->height() + 6;
        Buttons.insert(design.name, button);
        const QString name = design.name;
        connect(button, &QAbstractButton::clicked, this, [this, name] {
            if (const Action action = buttonActions_.value(name))
                action();
        });
    }

    for (int i = 0; i < design.externalProgramButtons; ++i) {
        auto* button = new QPushButton(QStringLiteral("[Customize...]"), panel.Menu);
        button->setObjectName(QStringLiteral("ExternalProgram(%1)").arg(i));
        button->setCursor(kit::HandCursor());
        button->setGeometry(22, y, PanelWidth - 44, 26);
        button->setContextMenuPolicy(Qt::CustomContextMenu);
        y += button->height() + 4;
        ExternalProgram.insert(i, button);
        connect(button, &QPushButton::clicked, this, [this, i] {
            if (externalClick_)
                externalClick_(i);
        });
        connect(button, &QWidget::customContextMenuRequested, this, [this, i] {
            if (externalRightClick_)
                externalRightClick_(i);
        });
    }

    y += 4;
    kit::ClickableLabel* previous = nullptr;
    for (const PanelLink& design : design.links) {
        auto* link = new kit::ClickableLabel(panel.Menu);
        link->setObjectName(QStringLiteral("lblLink(%1)").arg(design.index));
        link->setFont(LinkFont());
        link->setText(design.caption);
        SetTextColour(link, LinkColour);
        link->adjustSize();
        if (design.besidePrevious && previous) {
            link->move(previous->x() + previous->width() + 10, previous->y());
        } else if (!design.hidden) {
            link->move(18, y);
            y += link->height() + 4;
        }
        link->setVisible(!design.hidden);
        if (!design.hidden)
            previous = link;
        lblLink.insert(design.index, link);
        // A link greyed before its panel was built shows greyed.
        if (!IsLinkEnabled(design.index))
            SetTextColour(link, GreyedLinkColour);
        const int index = design.index;
        connect(link, &kit::ClickableLabel::clicked, this, [this, index] { lblLink_Click(index); });
    }

    for (const PanelNote& note : design.notes) {
        auto* label = new QLabel(note.text, panel.Menu);
        label->setObjectName(note.name);
        label->setWordWrap(true);
        QFont noteFont(QStringLiteral("Arial"));
        noteFont.setPointSize(8);
        label->setFont(noteFont);
        SetTextColour(label, QColor(0x50, 0x50, 0x50));
        y += 4;
        label->setGeometry(14, y, PanelWidth - 28, label->heightForWidth(PanelWidth - 28));
        y += label->height() + 4;
        Notes.insert(note.name, label);
    }

    panel.Menu->resize(PanelWidth, y + 10);
    panel.BackgroundImage->setPixmap(PanelBackground(panel.Menu->height()));
    panel.BackgroundImage->lower();
    Menu.insert(n, panel);
}

void frmMenu::FillDefaultActions()
{
    const auto goTo = [this](int n) { return [this, n] { GoToMenuScreen(n); }; };
    linkActions_.insert(0, goTo(4));
    linkActions_.insert(1, [this] { QuitProgram(); });
    linkActions_.insert(3, goTo(6));
    linkActions_.insert(11, goTo(8));
    linkActions_.insert(19, goTo(12));
    linkActions_.insert(21, goTo(15));
    linkActions_.insert(23, [this] { ResetProgramSettings(); });
    for (int index : {35, 36, 43})
        linkActions_.insert(index, goTo(2));
    for (int index = 90; index <= 101; ++index)
        linkActions_.insert(index, [] { storage::ShowHelpIndex(); });
}

// ---- load --------------------------------------------------------------------------------------

QString frmMenu::InstanceLockPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return QDir(folder).filePath(QStringLiteral("varnholt-editor.lock"));
}

QString frmMenu::SecondInstanceQuestion()
{
    return QStringLiteral("Varnholt (or a project created with Varnholt) is already runnning. Look for its icon in the "
                          "taskbar to bring it to the front.\n\nDo you want to create a new instance of the program "
                          "(NOT RECOMMENDED)?");
}

QString frmMenu::WelcomeTitle()
{
    return QStringLiteral("Welcome to Varnholt!");
}

QString frmMenu::WelcomeText()
{
    return QStringLiteral(R"(Click "Load Project" to open one of the sample games included in the package.\\\\Click "New Project" to start creating your own software.)");
}

bool frmMenu::Form_Load()
{
    QString lastError;
    // A second editor is asked about before anything is shown.
    instanceLock_ = std::make_unique<platform::InstanceLock>(InstanceLockPath());
    if (instanceLock_->tryLock() == platform::InstanceLock::Result::HeldElsewhere) {
        if (platform::ShowMessage(SecondInstanceQuestion(), platform::MessageIcon::Question, QString(),
                                  platform::MessageButtons::YesNo)
            == platform::AnswerNo) {
            EndProgram();
            return false;
        }
    }
    RunStep(lastError, [this] {
        backgroundsFitted_ = true;
        for (const Panel& panel : Menu)
            FitPanelBackground(panel);
    });
    RunStep(lastError, [] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QCoreApplication::processEvents();
    });
    RunStep(lastError, [] {
        if (QScreen* screen = QGuiApplication::primaryScreen())
            kit::UIBackground().WorkArea = screen->availableGeometry();
    });
    RunStep(lastError, [] { kit::InstallExceptionHandler(); });
    RunStep(lastError, [this] { MainMenu().HeaderHeight = storage::PixelsToTwips(HeaderSize->height()); });
    RunStep(lastError, [] {
        const EditorPathState& paths = EditorPaths();
        for (const QString& folder : {paths.SchemesPath, paths.PresetsPath, paths.InventoryGraphicsPath,
                                      paths.SoftwareIconsPath, paths.MessagesPath, paths.PluginsPath, paths.SharedTempPath})
            if (!folder.isEmpty())
                QDir().mkpath(folder);
    });
    RunStep(lastError, [] {
        scripting::InitTransitionsList();
        scripting::InitSoundActionsList();
    });
    RunStep(lastError, [this] { CDialogInitDir = EditorPaths().TutorialGraphicsPath; });
    RunStep(lastError, [this] { InitializePosition(); });
    RunStep(lastError, [] { storage::ResetProjectInformation(); });
    RunStep(lastError, [this] {
        headersPrepared_ = true;
        for (const Panel& panel : Menu)
            PreparePanelHeader(panel, *FindPanelDesign(panel.n));
    });
    RunStep(lastError, [this] {
        // Opening a project covers the panel while it works.
        storage::OpeningSteps().showPleaseWait = [this] { ShowPleaseWait(); };
        storage::OpeningSteps().hidePleaseWait = [this] { HidePleaseWait(); };
        kit::SetMainMenuWindow(this);
        kit::SetMainMenuHooks(this);
        kit::UIBackground().MainMenuLoading = true;
        kit::Backdrop().installEventFilter(this);
        kit::InitializeFullScreenMode();
    });
    RunStep(lastError, [this] {
        resize(PanelWidth, Menu[9].Menu->height() + TitleBand);
        for (Panel& panel : Menu)
            panel.Menu->move(0, panel.Menu->y());
    });
    RunStep(lastError, [this] {
        VHTitleBarControl1->move(0, 0);
        VHTitleBarControl1->ResizeRedraw();
        VHTitleBarControl1->raise();
    });
    RunStep(lastError, [this] { AddMenuScreen(9); });
    RunStep(lastError, [] {
        QApplication::restoreOverrideCursor();
        QCoreApplication::processEvents();
    });
    RunStep(lastError, [this] {
        kit::UIBackground().MainMenuLoading = false;
        kit::ShowForm(this);
        if (storage::RunningMode().FullScreenEditor)
            kit::Backdrop().show();
        kit::RenderShadows();
    });
    RunStep(lastError, [this] { StartTutorial(); });
    RunStep(lastError, [this] { RegisterOCXFiles(); });
    RunStep(lastError, [] {
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    });
    RunStep(lastError, [] {
        platform::SkinnedMessageRequest welcome;
        welcome.title = WelcomeTitle();
        welcome.text = WelcomeText();
        welcome.buttons = {QStringLiteral("Continue")};
        welcome.icon = platform::SkinnedIcon::Tips;
        welcome.neverDisplayAgainOption = true;
        welcome.placement = platform::SkinnedPlacement::BelowMainTitle;
        platform::ShowMessageBox(welcome);
    });
    if (!lastError.isEmpty())
        platform::ShowMessage(QStringLiteral("An error has occurred while initializing the program.\n\n") + lastError,
                              platform::MessageIcon::Warning);
    return !ended_;
}

void frmMenu::StartTutorial()
{
    if (kit::ReadPreference(QStringLiteral("DoNotShowTutorial")).toDouble() != 0)
        return;
    const QString program = EditorPaths().AppPath + QStringLiteral("Tutorial");
    const QFileInfo file(program);
    if (EditorPaths().AppPath.isEmpty() || !file.isFile() || !file.isExecutable())
        return;
    QCoreApplication::processEvents();
    qint64 pid = 0;
    if (QProcess::startDetached(program, {}, EditorPaths().AppPath, &pid))
        MainMenu().TutorialTaskId = double(pid);
    QCoreApplication::processEvents();
    if (isVisible())
        activateWindow();
    QCoreApplication::processEvents();
}

QStringList frmMenu::RegisterOCXFiles()
{
    const QString plugins = EditorPaths().PluginsPath;
    if (plugins.isEmpty())
        return {};
    const QStringList files = QDir(plugins).entryList({QStringLiteral("*.ocx")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    QStringList offered;
    for (const QString& file : files) {
        offered << plugins + file;
        try {
            storage::ComponentRegistration().RegisterComponent(plugins + file);
        } catch (const std::exception&) {
            // A failed registration is not reported and does not stop the others.
        }
    }
    return offered;
}

// ---- position, quitting and resetting ------------------------------------------------------------

void frmMenu::InitializePosition()
{
    const QRect area = kit::UIBackground().WorkArea;
    const auto pixels = [](const QString& value, int fallback) {
        bool ok = false;
        const double twips = value.toDouble(&ok);
        return ok ? storage::TwipsToPixels(twips) : fallback;
    };
    const int left = pixels(kit::ReadPreference(QStringLiteral("frmMenu.Left_DOESNOTEXIST"),
                                                QString::number(storage::PixelsToTwips(area.left() + 30))),
                            area.left() + 30);
    const int top = pixels(kit::ReadPreference(QStringLiteral("frmMenu.Top_DOESNOTEXIST"),
                                               QString::number(storage::PixelsToTwips(area.top() + 18))),
                           area.top() + 18);
    move(left, top);
}

void frmMenu::SavePosition()
{
    kit::SavePreference(QStringLiteral("frmMenu.Left"), QString::number(storage::PixelsToTwips(x())));
    kit::SavePreference(QStringLiteral("frmMenu.Top"), QString::number(storage::PixelsToTwips(y())));
}

void frmMenu::QuitProgram()
{
    if (quitting_)
        return;
    quitting_ = true;
    QString ignored;
    RunStep(ignored, [] { QApplication::setOverrideCursor(Qt::WaitCursor); });
    RunStep(ignored, [this] {
        if (seams_.CloseTutorial)
            seams_.CloseTutorial();
    });
    RunStep(ignored, [this] { SavePosition(); });
    RunStep(ignored, [this] { GoBackToMenuScreen(9); });
    RunStep(ignored, [this] { side_->UnloadFramesWindow(); });
    RunStep(ignored, [this] { side_->UnloadBrowser(); });
    RunStep(ignored, [this] { side_->UnloadItemsWindow(); });
    RunStep(ignored, [] { kit::RemoveExceptionHandler(); });
    RunStep(ignored, [this] {
        TimerDetectWorkAreaChange->stop();
        instanceLock_.reset();
    });
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    EndProgram();
}

void frmMenu::EndProgram()
{
    ended_ = true;
    if (endProgram_)
        endProgram_();
    else
        QCoreApplication::exit(0);
}

void frmMenu::ResetProgramSettings()
{
    if (platform::ShowMessage(QStringLiteral("Warning! You are about to remove all the program settings and "
                                             "preferences (including the windows position and size and the custom "
                                             "External Programs links).\n\nClick 'OK' to continue or 'Cancel' to abort."),
                              platform::MessageIcon::Warning, QStringLiteral("Confirm Reset?"),
                              platform::MessageButtons::OkCancel)
        != platform::AnswerOk)
        return;
    try {
        side_->UnloadFramesWindow();
        platform::SettingsStore store;
        store.DeleteSetting(kit::PreferencesApplication, kit::PreferencesSection);
        store.DeleteSetting(kit::PreferencesApplication, QStringLiteral("NeverDisplayAgain"));
        store.DeleteSetting(kit::PreferencesApplication, QStringLiteral("LastProject"), platform::VersionCaptionText());
        InitializePosition();
        kit::InitializeFullScreenMode();
        GoBackToMenuScreen(9);
        platform::ShowMessage(QStringLiteral("The program settings and preferences have been successfully removed."),
                              platform::MessageIcon::Information);
    } catch (const std::exception& error) {
        platform::ShowMessage(QStringLiteral("Unable to reset program settings.\n\n") + platform::ErrorText(error),
                              platform::MessageIcon::Critical, QStringLiteral("Error Removing Settings"));
    }
}

void frmMenu::DetectWorkAreaChange()
{
    if (!storage::RunningMode().FullScreenEditor)
        return;
    kit::UIBackgroundState& state = kit::UIBackground();
    QScreen* screen = kit::BackdropIfLoaded() && kit::Backdrop().screen() ? kit::Backdrop().screen()
                                                                           : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    state.WorkArea = screen->availableGeometry();
    if (state.WorkArea == state.LastWorkArea)
        return;
    kit::PositionBackground();
}

void frmMenu::SetWorkAreaWatch(bool on)
{
    if (on)
        TimerDetectWorkAreaChange->start();
    else
        TimerDetectWorkAreaChange->stop();
}

void frmMenu::SetFullScreenButtonCaption(const QString& caption)
{
    // A panel built later takes the caption from the window manager's state.
    if (kit::cpvButton* button = Buttons.ifBuilt(QStringLiteral("cpvQuitFullScreen")))
        button->setText(caption);
}

void frmMenu::MinimizeTutorial()
{
    if (seams_.MinimizeTutorial)
        seams_.MinimizeTutorial();
}

void frmMenu::RestoreTutorial()
{
    if (seams_.RestoreTutorial)
        seams_.RestoreTutorial();
}

// ---- the panel stack -----------------------------------------------------------------------------

int frmMenu::GetCurrentMenuScreen() const
{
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
    return storage::PixelsToTwips(Menu.value(n).Menu ? Menu.value(n).Menu->y() : 0);
}

void frmMenu::PlacePanel(int n, int k)
{
    const int headerTwips = MainMenu().HeaderHeight > 0 ? MainMenu().HeaderHeight : storage::PixelsToTwips(HeaderPixels);
    const int topTwips = 420 + (k - 1) * (headerTwips - int(storage::TwipsPerPixel));
    QWidget* panel = Menu[n].Menu;
    panel->move(0, storage::TwipsToPixels(topTwips));
    panel->show();
    panel->raise();
    VHTitleBarControl1->raise();
}

void frmMenu::FitHeightToPanel(int n)
{
    QWidget* panel = Menu[n].Menu;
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
    if (MenuTree->count() > 0)
        Menu[GetCurrentMenuScreen()].BackButton->show();
    MenuTree->addItem(QString::number(n));
    PlacePanel(n, MenuTree->count());
    ShowMenuScreen(n);
    ShowTip(n);
}

QString frmMenu::TipTitle(int n, bool projectHasFrames)
{
    switch (n) {
    case 0:
        return projectHasFrames ? QStringLiteral("How to play the project?") : QStringLiteral("How to create your software?");
    case 3:
        return QStringLiteral("You have entered the Frame Editor.");
    case 8:
        return QStringLiteral("About the external programs");
    case 2:
        return QStringLiteral(R"(About the "Create/Modify Plugins")");
    default:
        return QString();
    }
}

QString frmMenu::TipText(int n, bool projectHasFrames)
{
    switch (n) {
    case 0:
        return projectHasFrames
                   ? QStringLiteral(R"(Click "Run Project (start)..." from the menu on the left to play the project.\\\\A project is made of "frames" (aka "scenes" or "slides"), which are basically pictures containing hotspots and other objects.\\\\The "Frames Management" window below lists all the frames of your project.)")
                   : QStringLiteral(R"(The concept is very simple: you import your pictures (photos, drawings...), you create some hotspots to link the pictures to one another, and you are done!\\\\A project is made of "frames" (aka "scenes" or "slides"), which are basically pictures containing hotspots and other objects.\\\\The "Frames Management" window below lists all the frames of your project.\\\\To import your pictures, simply click "Create New Frames...".\\To add some hotspots, simply double-click on the new frames.)");
    case 3:
        return QStringLiteral(R"(This screen allows you to add hotspots and other objects to your frame.\\\\To create a new hotspot, simply create a rectangle on the frame background, as if you were using a drawing program.\\\\To change the properties of a hotspot, just double-click on it. For other options, right-click on it.\\\\To add text, just right-click on an empty area of the frame.\\\\When you have done, click "Back to Project Menu".)");
    case 8:
        return QStringLiteral(R"(This screen allows you to launch some additional tools that are included in the package of Varnholt.\\\\You can also create shortcuts to your own tools. To do so, just click [customize...]. To remove a shortcut, just right-click on it.)");
    case 2:
        return QStringLiteral(R"(This screen contains a list of all the plugins that are located inside the "Plugins" folder that is inside the Varnholt folder.\\\\To install a plugin, just copy it to that folder.\\\\To use a plugin with a project, you must enable it under the "Plugins" tab of the Project Properties window.)");
    default:
        return QString();
    }
}

void frmMenu::ShowTip(int n)
{
    if (n != 0 && n != 3 && n != 8 && n != 2)
        return;
    // A reload after a hotspot command passes through the panels again; the author did not
    // enter them.
    if (MainMenu().ReloadingFrame)
        return;
    const bool frames = n == 0 && ProjectHasFrames();
    platform::SkinnedMessageRequest tip;
    tip.title = TipTitle(n, frames);
    tip.text = TipText(n, frames);
    tip.buttons = {QStringLiteral("Continue")};
    tip.icon = platform::SkinnedIcon::Tips;
    tip.neverDisplayAgainOption = true;
    tip.placement = platform::SkinnedPlacement::BelowMainTitle;
    platform::ShowMessageBox(tip);
}

QString frmMenu::LastProjectCaption(const QString& folder, const QFont& font, bool* enabled)
{
    if (enabled)
        *enabled = false;
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return QStringLiteral("Reload Last Project");
    QString name = storage::ExtractFileName(folder.left(folder.size() - 1));
    const QFontMetrics metrics(font);
    const int room = metrics.horizontalAdvance(QStringLiteral("______________"));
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
    try {
        VHTitleBarControl1->setTitle(Menu[n].lblMenuCaption->text());
        Menu[n].BackButton->hide();
        FitHeightToPanel(n);
        if (n == 8 && seams_.LoadExternalProgramButtons)
            seams_.LoadExternalProgramButtons();
        if (n == 9)
            UpdateLastProjectButton();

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

        if (n == 3 || n == 11 || n == 12 || n == 15) {
            if (!side_->FrameSurfaceVisible())
                side_->ShowFrameSurface();
            side_->ReduceCoordinatesWindow();
        } else if (n != 2) {
            side_->UnloadAllObjectsAndHideFrameSurface();
        }

        if (n == 11) {
            side_->ListInventoryItems();
            side_->ListFrameItemEvents();
            side_->ShowItemsWindow();
        } else if (side_->ItemsWindowVisible()) {
            side_->HideItemsWindow();
        }

        if (n == 12)
            side_->FillEventsList(EventsList);
        else if (n == 15)
            side_->FillItemOnItemList(ItemOnItemList);
        else if (n == 2)
            side_->RefreshPluginsFileList(PluginsList);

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
        emit menuScreenShown(n);
    } catch (const std::exception& error) {
        platform::ShowMessage(platform::ErrorText(error), platform::MessageIcon::Warning, QStringLiteral("Error"));
    }
}

void frmMenu::GoBackToMenuScreen(int n)
{
    if (GetCurrentMenuScreen() == n || !OpenPanels().contains(n))
        return;
    try {
        for (int i = MenuTree->count() - 1; i >= 0; --i) {
            const int entry = MenuTree->item(i)->text().toInt();
            if (entry == n)
                break;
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
    if (MenuTree->count() > 1)
        GoBackToMenuScreen(MenuTree->item(MenuTree->count() - 2)->text().toInt());
}

void frmMenu::CloseMenuScreen(int n)
{
    QString lastError;
    MainMenuState& state = MainMenu();
    RunStep(lastError, [this, n] { Menu[n].Menu->hide(); });
    if (n == 0) {
        RunStep(lastError, [this] { side_->SaveFramesWindowSettings(); });
        RunStep(lastError, [this] { ClearAllBoxes(); });
        RunStep(lastError, [] { storage::ResetProjectInformation(); });
    } else if (n == 3) {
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
    for (QListWidget* list : {EventsList.ifBuilt(), ItemOnItemList.ifBuilt()})
        if (list)
            list->clear();
    MainMenu().BrowserFilled = false;
    side_->UnloadFramesWindow();
    MainMenu().FramesListLoaded = false;
}

void frmMenu::ShowPleaseWait()
{
    const int top = MenuTree->count() > 0 ? Menu[GetCurrentMenuScreen()].Menu->y() : 0;
    fmePleaseWait->setGeometry(0, top, width(), std::max(height() - top, 0));
    if (auto* caption = fmePleaseWait->findChild<QLabel*>(QStringLiteral("lblPleaseWait")); caption && caption->isHidden()) {
        caption->adjustSize();
        caption->move((PanelWidth - caption->width()) / 2, 40);
        caption->show();
    }
    fmePleaseWait->raise();
    fmePleaseWait->show();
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
    return linkEnabled_.value(index, true);
}

void frmMenu::SetLinkEnabled(int index, bool enabled)
{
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
    if (event->type() == QEvent::Close && watched == kit::BackdropIfLoaded() && !quitting_)
        QuitProgram();
    return QWidget::eventFilter(watched, event);
}

void frmMenu::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Backspace)
        GoBackOneMenuScreen();
    else if (event->key() == Qt::Key_F1)
        storage::ShowHelpIndex();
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
    if (event->buttons() & Qt::LeftButton)
        kit::DragForm(this, event->globalPosition().toPoint());
    QWidget::mouseMoveEvent(event);
}

bool frmMenu::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        kit::BringFormToFront(this);
    return QWidget::event(event);
}

} // namespace shell
