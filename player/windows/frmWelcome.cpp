#include "player/windows/frmWelcome.h"

#include "platform/Error.h"
#include "platform/FileError.h"
#include "platform/MessageBox.h"
#include "platform/RegularFile.h"
#include "platform/SequentialFile.h"
#include "platform/TextColour.h"
#include "player/windows/Game.h"
#include "player/windows/GameLoadTarget.h"
#include "player/windows/SavedGameLinks.h"
#include "player/windows/frmLoadGame.h"
#include "storage/DisplayModes.h"
#include "storage/EngineStatus.h"
#include "storage/InterfaceTexts.h"
#include "storage/ProjectPaths.h"
#include "storage/SafeNames.h"
#include "storage/ProjectSection.h"
#include "storage/ProjectSettings.h"
#include "storage/RunningMode.h"
#include "storage/SchemeFile.h"
#include "storage/ScreenUnits.h"
#include "storage/StoredColour.h"
#include "storage/windows/FrameDrawing.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace player {

namespace {

// The window is laid out in twips at 15 twips per pixel.

constexpr int WindowWidth = 4800;
constexpr int FirstLineTop = 3000;
constexpr int LineHeight = 255;
constexpr int ButtonTops[3] = {1080, 1560, 2040};

QLabel* MakeLabel(QWidget* parent, double points, const QColor& colour, Qt::Alignment align)
{
    auto* label = new QLabel(parent);
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSizeF(points);
    label->setFont(font);
    label->setAlignment(align | Qt::AlignVCenter);
    platform::SetTextColour(label, colour);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

// The gap in pixels kept between a caption and the value beside it.
constexpr int CaptionGap = 4;

// Widens a one-line label to its text at its font; a label never gets narrower than designed.
void FitWidthToText(QLabel* label)
{
    const int needed = label->sizeHint().width();
    if (label->width() < needed)
        label->resize(needed, label->height());
}

// The built-in picture of a picture button: white words on a black strip of 250 x 30 pixels.
QPixmap BuiltInButtonPicture(const QString& words)
{
    QPixmap picture(250, 30);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    painter.setPen(Qt::white);
    painter.drawText(picture.rect(), Qt::AlignCenter, words);
    return picture;
}

QString ErrorLead()
{
    return storage::InterfaceText(30) + "\r\n\r\n" + storage::InterfaceText(31);
}

void ShowError(const QString& text)
{
    platform::ShowMessage(text, platform::MessageIcon::Critical, storage::InterfaceText(29));
}

} // namespace

std::function<void(const QUrl&)>& frmWelcome::UrlOpener()
{
    static std::function<void(const QUrl&)> opener = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    return opener;
}

frmWelcome::frmWelcome(std::function<Game&()> newGameWindow, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint), newGameWindow_(std::move(newGameWindow))
{
    setObjectName(QStringLiteral("frmWelcome"));
    setAutoFillBackground(false);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);

    TimerNoWaitBeforeRemovingTemp = new QTimer(this);
    TimerNoWaitBeforeRemovingTemp->setInterval(6000);
    connect(TimerNoWaitBeforeRemovingTemp, &QTimer::timeout, this, [this] { NoWaitBeforeRemovingTemp = true; });

    txtTavrinName = MakeLabel(this, 26.4, Qt::white, Qt::AlignHCenter);
    txtTavrinName->setGeometry(storage::TwipsToWholePixels(-120), storage::TwipsToWholePixels(240), storage::TwipsToWholePixels(4995), storage::TwipsToWholePixels(735));
    static const char* const captions[3] = {"Start", "Load", "Exit"};
    for (int i = 0; i < 3; ++i) {
        lblButton[i] = MakeLabel(this, 15.6, QColor(0xC0, 0xC0, 0xC0), Qt::AlignHCenter);
        lblButton[i]->setText(QString::fromLatin1(captions[i]));
        lblButton[i]->setGeometry(0, storage::TwipsToWholePixels(ButtonTops[i]), storage::TwipsToWholePixels(4785), storage::TwipsToWholePixels(300));
        lblButton[i]->setCursor(Qt::PointingHandCursor);
        Img[i] = new QLabel(this);
        Img[i]->setScaledContents(true);
        Img[i]->setGeometry(0, storage::TwipsToWholePixels(ButtonTops[i]), 250, 30);
        Img[i]->setCursor(Qt::PointingHandCursor);
        Img[i]->hide();
    }
    Img[3] = new QLabel(this);
    Img[3]->hide();

    const QColor grey(0x80, 0x80, 0x80);
    auto info = [&](int left, int width) {
        QLabel* label = MakeLabel(this, 11.4, grey, Qt::AlignLeft);
        label->setGeometry(storage::TwipsToWholePixels(left), 0, storage::TwipsToWholePixels(width), storage::TwipsToWholePixels(LineHeight));
        label->hide();
        return label;
    };
    txtVersion = info(240, 4515);
    lblAuthor = info(240, 1140);
    txtAuthor = info(1380, 3375);
    lblEmail = info(240, 1140);
    txtEmail = info(1380, 3375);
    lblHomepage = info(240, 1140);
    txtHomepage = info(1380, 3375);
    txtEmail->setCursor(Qt::PointingHandCursor);
    txtHomepage->setCursor(Qt::PointingHandCursor);
    chkResolution = new QCheckBox(this);
    chkResolution->setGeometry(storage::TwipsToWholePixels(240), 0, storage::TwipsToWholePixels(195), storage::TwipsToWholePixels(195));
    chkResolution->setChecked(true);
    chkResolution->hide();
    lblResolution = info(525, 4305);
    lblResolution->resize(storage::TwipsToWholePixels(4305), storage::TwipsToWholePixels(315));

    for (QWidget* element : {static_cast<QWidget*>(txtTavrinName), static_cast<QWidget*>(txtVersion),
                             static_cast<QWidget*>(txtAuthor), static_cast<QWidget*>(lblAuthor),
                             static_cast<QWidget*>(lblEmail), static_cast<QWidget*>(lblHomepage),
                             static_cast<QWidget*>(txtEmail), static_cast<QWidget*>(txtHomepage),
                             static_cast<QWidget*>(lblResolution)})
        element->installEventFilter(this);
    for (int i = 0; i < 3; ++i) {
        lblButton[i]->installEventFilter(this);
        Img[i]->installEventFilter(this);
    }

    SavedGameLinks& links = SavedGamePlayerLinks();
    links.titleResolutionChosen = [this] {
        return !chkResolution->isHidden() && chkResolution->isChecked();
    };
    links.hideTitleScreen = [this] { hide(); };
}

frmWelcome::~frmWelcome()
{
    SavedGameLinks& links = SavedGamePlayerLinks();
    links.titleResolutionChosen = nullptr;
    links.hideTitleScreen = nullptr;
}

void frmWelcome::Centre()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    move(area.center().x() - width() / 2, area.center().y() - height() / 2);
}

void frmWelcome::Form_Load()
{
    const bool testRun = storage::IsRunningFromEditor();
    const storage::ProjectSettingsState& settings = storage::ProjectSettings();
    bool failed = false;

    TimerNoWaitBeforeRemovingTemp->start();
    border.setClient(this);
    resize(storage::TwipsToWholePixels(WindowWidth), height());
    Centre();

    if (!storage::ProjectSectionName().isEmpty()) {
        try {
            storage::WriteProjectSetting(storage::ProjectSectionKey::Path, storage::ProjectPaths().ProjectPath);
        } catch (const platform::FileError&) {
            failed = true;
        }
    }

    if (settings.BypassInitialScreen) {
        hide();
        ClickButton(0);
    } else {
        setWindowTitle(settings.SoftwareTitle);
        border.setBorderVisible(false);
        if (!settings.ProjectName.isEmpty())
            chkResolution->setChecked(storage::ReadChangeResolution() != 0);

        int top = FirstLineTop;
        auto placeLine = [&top](std::initializer_list<QWidget*> widgets) {
            for (QWidget* widget : widgets) {
                widget->move(widget->x(), storage::TwipsToWholePixels(top));
                widget->show();
            }
            top += LineHeight;
        };
        txtTavrinName->setText(settings.SoftwareTitle);
        if (!settings.SoftwareVersion.isEmpty()) {
            txtVersion->setText(settings.SoftwareVersion);
            placeLine({txtVersion});
        } else {
            txtVersion->setText(QString());
            txtVersion->hide();
        }
        const std::array<std::pair<QString, std::pair<QLabel*, QLabel*>>, 3> lines{{
            {settings.AuthorName, {txtAuthor, lblAuthor}},
            {settings.AuthorEmail, {txtEmail, lblEmail}},
            {settings.AuthorHomepage, {txtHomepage, lblHomepage}},
        }};
        for (const auto& [value, labels] : lines) {
            if (value.isEmpty())
                continue;
            labels.first->setText(value);
            labels.first->adjustSize();
            labels.first->resize(labels.first->width(), storage::TwipsToWholePixels(LineHeight));
            placeLine({labels.first, labels.second});
        }
        if (!storage::IsScreenAtProjectResolution() && settings.ShowChangeResolutionOption == 1) {
            chkResolution->move(chkResolution->x(), storage::TwipsToWholePixels(top + 30));
            chkResolution->show();
            placeLine({lblResolution});
        } else {
            chkResolution->hide();
            lblResolution->hide();
        }
        // The window has no caption bar or border here, so the border allowance is nothing.
        setFixedSize(storage::TwipsToWholePixels(WindowWidth), storage::TwipsToWholePixels(top + 150));
        Centre();

        UseScheme(settings.SchemeName);
        lblAuthor->setText(storage::InterfaceText(4));
        lblEmail->setText(storage::InterfaceText(5));
        lblHomepage->setText(storage::InterfaceText(6));
        lblResolution->setText(ResolutionCaption(storage::InterfaceText(7), settings.DisplayResolution));
        // The captions are the author's texts: each is as wide as its text at the font in use,
        // and the value beside it moves right when a long caption would run into it.
        for (const auto& [caption, value] : {std::pair{lblAuthor, txtAuthor}, std::pair{lblEmail, txtEmail},
                                            std::pair{lblHomepage, txtHomepage}}) {
            FitWidthToText(caption);
            const int captionEnd = caption->x() + caption->width() + CaptionGap;
            if (value->x() < captionEnd)
                value->move(captionEnd, value->y());
        }
        FitWidthToText(lblResolution);

        if (settings.HideLoadButton) {
            Img[1]->hide();
            lblButton[1]->hide();
            lblButton[2]->move(lblButton[2]->x(), storage::TwipsToWholePixels(ButtonTops[1]));
            Img[2]->move(Img[2]->x(), storage::TwipsToWholePixels(ButtonTops[1]));
        }
        if (lblButton[1]->text().isEmpty()) {
            lblButton[1]->hide();
            lblButton[2]->move(lblButton[2]->x(), storage::TwipsToWholePixels(ButtonTops[1]));
            Img[2]->move(Img[2]->x(), storage::TwipsToWholePixels(ButtonTops[1]));
        }
        show();
    }
    if (failed && !testRun)
        ShowError(ErrorLead() + " Error loading project information.");
}

void frmWelcome::ShowButtonText(int index)
{
    lblButton[index]->setText(storage::InterfaceText(index + 1));
    lblButton[index]->show();
}

void frmWelcome::MakeBuiltInPictures()
{
    if (builtInPicturesMade_)
        return;
    builtInPicturesMade_ = true;
    static const char* const builtIn[3] = {"Start New Game", "Load Game...", "Exit"};
    for (int i = 0; i < 3; ++i)
        Img[i]->setPixmap(BuiltInButtonPicture(QString::fromLatin1(builtIn[i])));
}

void frmWelcome::UseScheme(const QString& SchemeName)
{
    MakeBuiltInPictures();
    const QString schemesPath = storage::ApplicationPaths().SchemesPath;
    const QString folder = storage::IsPlainName(SchemeName) ? storage::ProjectSubfolder(schemesPath, SchemeName) : QString();
    const QString file = folder.isEmpty() ? QString() : folder + QStringLiteral("Scheme.txt");
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        for (int i = 0; i < 3; ++i) {
            Img[i]->hide();
            ShowButtonText(i);
        }
        return;
    }
    const bool testRun = storage::IsRunningFromEditor();
    auto report = [&] {
        if (testRun)
            ShowError(ErrorLead() + " Unable to load the following scheme: " + schemesPath + SchemeName +
                      "\\Scheme.txt\r\n\r\nThe scheme may be corrupted, some scheme files may be missing or the "
                      "scheme may have been created with a different version of Varnholt. To fix the problem, go "
                      "to the Project Properties and select a different scheme.");
    };

    const storage::SchemeFile scheme = storage::ReadSchemeFile(file);
    if (scheme.pictures.isEmpty()) {
        report();
        return;
    }
    for (int i = 0; i < std::min<int>(scheme.pictures.size(), 4); ++i) {
        const QString& item = scheme.pictures[i];
        const QString lower = item.toLower();
        if (lower == "[none]" || lower == "[default]") {
            Img[i]->setPixmap(QPixmap());
            Img[i]->hide();
            if (i == 3)
                backgroundTile = QPixmap();
            continue;
        }
        QPixmap picture;
        if (storage::IsPlainName(item) && platform::IsRegularFile(QDir(folder).filePath(item)))
            picture = QPixmap::fromImage(storage::LoadPictureByName(QDir(folder).filePath(item)));
        if (i == 3) {
            backgroundTile = picture;
            Img[3]->setPixmap(picture);
            continue;
        }
        if (!picture.isNull()) {
            Img[i]->setPixmap(picture);
            Img[i]->resize(picture.size());
        }
        Img[i]->show();
    }
    for (int i = 0; i < 3; ++i) {
        if (!Img[i]->isHidden())
            lblButton[i]->hide();
        else
            ShowButtonText(i);
    }

    const QList<qint32>& colours = scheme.colours;
    if (!colours.isEmpty()) {
        if (backgroundTile.isNull()) {
            QPalette palette = this->palette();
            palette.setColor(QPalette::Window, storage::StoredColour(colours[0]));
            setPalette(palette);
        }
        if (colours.size() >= 2)
            platform::SetTextColour(txtTavrinName, storage::StoredColour(colours[1]));
        if (colours.size() >= 3)
            for (QLabel* label : {lblResolution, txtVersion, lblAuthor, lblEmail, lblHomepage, txtAuthor, txtEmail, txtHomepage})
                platform::SetTextColour(label, storage::StoredColour(colours[2]));
        if (colours.size() >= 4)
            for (QLabel* label : lblButton)
                platform::SetTextColour(label, storage::StoredColour(colours[3]));
        Img[3]->hide();
        update();
        if (scheme.hideTitle)
            txtTavrinName->setVisible(*scheme.hideTitle == 0);
        if (scheme.logoBackColour)
            storage::ProjectSettings().LogoBackColor = *scheme.logoBackColour;
        if (scheme.logoFloat)
            storage::ProjectSettings().LogoFloat = *scheme.logoFloat ? -1 : 0;
    }
    if (scheme.damaged)
        report();
}

void frmWelcome::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    if (backgroundTile.isNull())
        return;
    for (int x = 0; x < width(); x += backgroundTile.width())
        for (int y = 0; y < height(); y += backgroundTile.height())
            painter.drawPixmap(x, y, backgroundTile);
}

Game& frmWelcome::PrepareGame()
{
    return newGameWindow_();
}

void frmWelcome::ClickButton(int index)
{
    const storage::ProjectSettingsState& settings = storage::ProjectSettings();
    try {
        switch (index) {
        case 0: {
            if (!settings.BypassInitialScreen && settings.ShowChangeResolutionOption == 1 &&
                chkResolution->isChecked() && !chkResolution->isHidden()) {
                hide();
                storage::ApplyProjectResolution(settings.DisplayResolution + 1);
            }
            Game& game = PrepareGame();
            SetTopmost(false);
            game.ResetAll(false);
            hide();
            game.StartNewGame();
            game.show();
            break;
        }
        case 1: {
            SetTopmost(false);
            Game& game = PrepareGame();
            frmLoadGame dialog([&game](frmLoadGame& d) { return std::make_unique<GameLoadTarget>(game, &d); }, this);
            dialog.ListSavedGames();
            dialog.bLoadedFromTheGame = false;
            dialog.exec();
            break;
        }
        case 2:
            Unload();
            break;
        default:
            break;
        }
    } catch (const std::exception& error) {
        ShowError(ErrorLead() + " Error loading the main program window. Try restarting the program. " +
                  platform::ErrorText(error));
    }
}

bool frmWelcome::isTopmost() const
{
    return topmost_;
}

void frmWelcome::SetTopmost(bool topmost)
{
    topmost_ = topmost;
    // The flag goes to the window system without hiding and showing the window again.
    if (QWindow* window = windowHandle())
        window->setFlag(Qt::WindowStaysOnTopHint, topmost);
}

void frmWelcome::Form_Activate()
{
    SetTopmost(true);
    if (activatedOnce_)
        return;
    activatedOnce_ = true;
    // Outside a test run the game's title names the program in the task list and titles its boxes;
    // a test run leaves the editor's title alone.
    if (!storage::IsRunningFromEditor())
        QGuiApplication::setApplicationDisplayName(storage::ProjectSettings().SoftwareTitle);
}

bool frmWelcome::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && !unloaded_)
        Form_Activate();
    return QWidget::event(event);
}

void frmWelcome::ShowTitleScreen()
{
    if (!unloaded_)
        show();
}

void frmWelcome::Unload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    TimerNoWaitBeforeRemovingTemp->stop();
    hide();
    // A test run of the whole game ends here; the editor shows its windows again on `unloaded`.
    if (storage::IsRunningFromEditor()) {
        storage::SetRunningFromEditor(false);
        storage::RunningMode().GameSessionActive = false;
    }
    emit unloaded();
}

void frmWelcome::ClickLink(bool email)
{
    const QString address = (email ? txtEmail : txtHomepage)->text();
    const QString question = email
        ? storage::InterfaceText(13) + " " + address + " ?"
        : storage::InterfaceText(14) + " " + address + " ? " + storage::InterfaceText(15);
    SetTopmost(false);
    if (platform::ShowMessage(question, platform::MessageIcon::Question, storage::ProjectSettings().SoftwareTitle,
                              platform::MessageButtons::YesNo) != platform::AnswerYes) {
        SetTopmost(true);
        return;
    }
    const QUrl url = TitleScreenLinkUrl(address, email);
    if (url.isValid() && UrlOpener())
        UrlOpener()(url);
}

void frmWelcome::ToggleResolution()
{
    chkResolution->setChecked(!chkResolution->isChecked());
    try {
        storage::WriteProjectSetting(storage::ProjectSectionKey::ChangeResolution,
                                     chkResolution->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    } catch (const platform::FileError&) {
        // The switch still acts for this session.
    }
}

bool frmWelcome::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < 3; ++i)
            if (watched == lblButton[i] || watched == Img[i]) {
                ClickButton(i);
                return true;
            }
        if (watched == txtEmail || watched == txtHomepage) {
            ClickLink(watched == txtEmail);
            return true;
        }
        if (watched == lblResolution) {
            ToggleResolution();
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        // A button, a link and the resolution switch take the press as their own. Passed on to
        // the window, it would start moving the window, and under a window manager the pointer
        // then goes to the manager's move: the first click in the window that the button opens
        // (the Load window's list) is lost.
        bool clickable = watched == txtEmail || watched == txtHomepage || watched == lblResolution;
        for (int i = 0; i < 3; ++i)
            clickable = clickable || watched == lblButton[i] || watched == Img[i];
        if (clickable) {
            event->accept();
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
        (watched == txtTavrinName || watched == txtVersion || watched == txtAuthor || watched == lblAuthor ||
         watched == lblEmail || watched == lblHomepage)) {
        if (windowHandle())
            windowHandle()->startSystemMove();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Without a caption bar the window moves when its background is dragged.
void frmWelcome::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && windowHandle())
        windowHandle()->startSystemMove();
    QWidget::mousePressEvent(event);
}

void frmWelcome::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        Unload();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmWelcome::closeEvent(QCloseEvent* event)
{
    Unload();
    event->accept();
}

} // namespace player
