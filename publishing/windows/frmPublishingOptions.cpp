/*
 * Leads the user through publishing in four steps, kept as pages of one stack: an availability
 * check, the service's introduction, the choice of two pictures, and the terms. Showing the window
 * starts a timer for CheckAvailability, which either closes the wizard or fills the later pages
 * and the hand-off texts from the service's answer. ClickRowButton moves between the steps by
 * button caption. The chosen pictures wait in screenshot_ and iconShown_ until Finish writes them
 * to the publication's folder and starts the run. The flags closed_, checkingAvailability_ and
 * cancelRequested_ decide how the wizard may end while the request is still running.
 */
#include "publishing/windows/frmPublishingOptions.h"

#include "imaging/SaveJPG.h"
#include "imaging/cImage.h"
#include "platform/Error.h"
#include "platform/Inet.h"
#include "platform/TextColour.h"
#include "publishing/PublishingSettings.h"
#include "publishing/windows/PublishingWindowParts.h"
#include "publishing/windows/frmPublishHTML.h"
#include "publishing/windows/CloseBox.h"
#include "kit/DialogHelpers.h"
#include "kit/DialogParts.h"
#include "kit/UIBackgroundModule.h"
#include "kit/UIModule.h"
#include "kit/VHSkinControl.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"
#include "storage/SpecialFolders.h"
#include "storage/windows/FrameDrawing.h"
#include "storage/windows/OpenFileDialog.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace publishing {

namespace {

// At 15 twips to the pixel, 6960 / 15 = 464 and 7944 / 15 = 529.6, rounded up to 530.
constexpr int WindowWidth = 464;   // 6960 twips
constexpr int WindowHeight = 530;  // 7944 twips
// These are also the sizes of the saved pictures: the screenshot is stretched to 108 by 152, and
// the icon is whatever shows in the box of 60 by 58.
constexpr int ScreenshotWidth = 108;
constexpr int ScreenshotHeight = 152;
constexpr int IconWidth = 60;
constexpr int IconHeight = 58;
constexpr int JpegLevel = 15;
const QColor HeadingGreen(0, 128, 0);

// Empty until SetPicturePicker installs one; PickPicture uses the file dialog meanwhile.
frmPublishingOptions::PicturePicker& Picker()
{
    static frmPublishingOptions::PicturePicker picker;
    return picker;
}

// Empty until SetRunStarter installs one; Finish opens the publishing window itself meanwhile.
frmPublishingOptions::RunStarter& Starter()
{
    static frmPublishingOptions::RunStarter starter;
    return starter;
}

// The open-file dialog inside the frames folder; only a picture of that folder is taken.
QString AskForFramePicture(int, const QString& proposed)
{
    const QString frames = storage::ProjectPaths().FramesPath;
    storage::OpenFileRequest request;
    request.filter = QStringLiteral("Pictures (*.bmp *.jpg *.jpeg *.gif *.png *.wmf *.emf);;All files (*)");
    request.initialFolder = frames;
    request.flags = storage::FileMustExist;
    // With nothing chosen, value(0) gives an empty string, and the caller gets its proposed text
    // back unchanged.
    const QString chosen = storage::OpenFileDialogs().chooseFiles(request).value(0);
    if (chosen.isEmpty() || frames.isEmpty())
        return proposed;
    const QFileInfo file(chosen);
    // Compared as folders and not as strings, so a trailing separator makes no difference. A file
    // in a subfolder is refused too, because only the bare name is returned.
    if (QDir(file.absolutePath()) != QDir(frames))
        return proposed;
    // PickPicture puts the frames folder in front of this name again.
    return file.fileName();
}

QFont TextFont(bool bold)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(9.6);
    font.setBold(bold);
    return font;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, bool bold)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(TextFont(bold));
    return label;
}

QLabel* MakeHeading(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(14.4);
    font.setBold(true);
    label->setFont(font);
    platform::SetTextColour(label, HeadingGreen);
    return label;
}

// The page has no parent until addWidget hands it to the stack. Its index there is the order of
// the calls, and ShowStep relies on that index being the step number.
QWidget* MakePage(QStackedWidget* tabs, const char* name)
{
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    kit::PaintWindowWhite(page);
    tabs->addWidget(page);
    return page;
}

// The button's text doubles as its state: it is the placeholder until a picture is chosen and the
// file name after that, and PickPicture reads it back as the proposal.
QPushButton* MakePickerButton(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(frmPublishingOptions::PickerPlaceholder, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(TextFont(true));
    button->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 2px 6px; border: 1px solid #9ab; "
                                         "background: #eef4ff; color: #003; }"));
    return button;
}

// The picture file through the one picture reader (by content, WMF and EMF drawn), at 24 bits.
QImage LoadPicture(const QString& path)
{
    // The reader's error text is dropped here; callers learn of a failure from the null image.
    QString error;
    const QImage picture = storage::LoadPictureByContent(path, error);
    return picture.isNull() ? picture : picture.convertToFormat(QImage::Format_RGB888);
}

} // namespace

// Passing an empty picker brings the file dialog back.
void frmPublishingOptions::SetPicturePicker(PicturePicker picker)
{
    Picker() = std::move(picker);
}

void frmPublishingOptions::SetRunStarter(RunStarter starter)
{
    Starter() = std::move(starter);
}

frmPublishingOptions::frmPublishingOptions(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmPublishingOptions"));
    setWindowTitle(QStringLiteral("Publish to Wexla"));
    setModal(true);
    resize(WindowWidth, WindowHeight);

    // Made before the skin and so hidden beneath it. It shows when a cancelled check hides the
    // skin and the white frame.
    lblPleaseWait = new QLabel(QStringLiteral("Please wait..."), this);
    lblPleaseWait->setObjectName(QStringLiteral("lblPleaseWait"));
    lblPleaseWait->setFont(TextFont(true));
    lblPleaseWait->setAlignment(Qt::AlignCenter);
    lblPleaseWait->setWordWrap(true);
    lblPleaseWait->setGeometry(20, 0, WindowWidth - 40, WindowHeight);

    VHSkinControl1 = MakePublishingSkin(this, QStringLiteral("Publish to Wexla"), QStringLiteral("Cancel"));
    connect(VHSkinControl1, &kit::VHSkinControl::ClickRowButton, this, &frmPublishingOptions::ClickRowButton);
    connect(VHSkinControl1, &kit::VHSkinControl::ClickClose, this, &frmPublishingOptions::ClickClose);

    WhiteFrame = kit::MakeWhiteFrame(VHSkinControl1);
    SSTab1 = new QStackedWidget(WhiteFrame);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    BuildSteps();

    Inet1 = new platform::Inet(this);
    // A check cancelled with the button ends only when its request returns, so this limit also
    // bounds how long the user waits then.
    Inet1->setRequestTimeout(ServiceTimeoutMilliseconds());
    TimerCheckAvailability = new QTimer(this);
    // One shot for each start: showEvent starts it, and the check begins a second later, once the
    // window is up.
    TimerCheckAvailability->setSingleShot(true);
    TimerCheckAvailability->setInterval(1000);
    connect(TimerCheckAvailability, &QTimer::timeout, this, &frmPublishingOptions::CheckAvailability);

    VHSkinControl1->ResizeRedraw();
    kit::PlaceFormUnderMenuTitle(this);
    // Needs the pages from BuildSteps and the skin, since it sets both the current page and the
    // row buttons.
    ShowStep(0);
}

frmPublishingOptions::~frmPublishingOptions() = default;

// Builds the four pages in step order. Steps 0, 1 and 3 use layouts; step 2 places its parts by
// fixed coordinates. The texts in brackets are placeholders that CheckAvailability replaces before
// step 1 is shown.
void frmPublishingOptions::BuildSteps()
{
    Step0 = MakePage(SSTab1, "Step0");
    lblCheckingTitle = MakeHeading(Step0, "Label7", QStringLiteral("Checking service availability"));
    lblCheckingWait = MakeLabel(Step0, "Label9", QStringLiteral("Please wait..."), false);
    auto* layout0 = new QVBoxLayout(Step0);
    layout0->addStretch(2);
    layout0->addWidget(lblCheckingTitle, 0, Qt::AlignHCenter);
    layout0->addSpacing(12);
    layout0->addWidget(lblCheckingWait, 0, Qt::AlignHCenter);
    layout0->addStretch(3);

    Step1 = MakePage(SSTab1, "Step1");
    lblIntroTitle = MakeHeading(Step1, "lblIntroTitle", QStringLiteral("(Introduction)"));
    lblIntro = MakeLabel(Step1, "lblIntro", QStringLiteral("(Intro)"), true);
    platform::SetTextColour(lblIntro, HeadingGreen);
    lblAboutTitle = MakeLabel(Step1, "lblAboutTitle", QStringLiteral("(About title)"), true);
    lblAbout = MakeLabel(Step1, "lblAbout", QStringLiteral("(About)"), false);
    auto* layout1 = new QVBoxLayout(Step1);
    layout1->setContentsMargins(16, 12, 16, 12);
    layout1->setSpacing(10);
    for (QLabel* label : {lblIntroTitle, lblIntro, lblAboutTitle, lblAbout}) {
        label->setWordWrap(true);
        // These texts come from the service; as plain text, any markup in them is shown as written
        // and not interpreted.
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        layout1->addWidget(label);
    }
    layout1->addStretch(1);

    Step2 = MakePage(SSTab1, "Step2");
    lblScreenshotHeading = MakeHeading(Step2, "Label1", QStringLiteral("Please choose a screenshot:"));
    lblScreenshotHeading->move(16, 10);
    ARPictureSelect1 = MakePickerButton(Step2, "ARPictureSelect1");
    ARPictureSelect1->move(16, 44);
    imgBackground = new QLabel(Step2);
    imgBackground->setObjectName(QStringLiteral("imgBackground"));
    // The dark frame leaves 12 pixels at each side of the screenshot (28 - 16) and 20 above and
    // below it (98 - 78), which gives the extra 24 and 40.
    imgBackground->setGeometry(16, 78, ScreenshotWidth + 24, ScreenshotHeight + 40);
    imgBackground->setStyleSheet(QStringLiteral("background: #2b2b2b; border-radius: 14px;"));
    picScreenshot = new QLabel(Step2);
    picScreenshot->setObjectName(QStringLiteral("picScreenshot"));
    picScreenshot->setGeometry(28, 98, ScreenshotWidth, ScreenshotHeight);
    lblThumbnailHeading = MakeHeading(Step2, "Label2", QStringLiteral("and a thumbnail:"));
    lblThumbnailHeading->move(16, 282);
    ARPictureSelect2 = MakePickerButton(Step2, "ARPictureSelect2");
    ARPictureSelect2->move(16, 316);
    picIcon = new QWidget(Step2);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    // The box works as a window onto the picture: Qt clips the label inside it to these 60 by 58
    // pixels, however large the zoomed picture is.
    picIcon->setGeometry(16, 352, IconWidth, IconHeight);
    kit::PaintBackground(picIcon, Qt::black);
    picIconPositioning = new QLabel(picIcon);
    picIconPositioning->setObjectName(QStringLiteral("picIconPositioning"));
    kit::PaintBackground(picIconPositioning, Qt::gray);
    picIconPositioning->setCursor(Qt::SizeAllCursor);
    // Sends the label's mouse events through eventFilter, which does the dragging.
    picIconPositioning->installEventFilter(this);
    lblZoom = MakeLabel(Step2, "lblZoom", QStringLiteral("Zoom:"), false);
    lblZoom->move(96, 360);
    scrZoom = new QSlider(Qt::Horizontal, Step2);
    scrZoom->setObjectName(QStringLiteral("scrZoom"));
    // 0 fits the picture to the box and 10 shows it at its own size; UpdateIconZoom works out the
    // steps between.
    scrZoom->setRange(0, 10);
    scrZoom->setTickPosition(QSlider::TicksBelow);
    scrZoom->setGeometry(96, 384, 200, 26);
    connect(scrZoom, &QSlider::valueChanged, this, [this] { UpdateIconZoom(); });
    // No layout sizes the parts of this page, so the labels must take the size of their text
    // themselves.
    for (QLabel* label : {lblScreenshotHeading, lblThumbnailHeading, lblZoom})
        label->adjustSize();
    // Hidden explicitly until a picture has loaded. ClickRowButton takes the visibility of
    // picScreenshot and picIcon as the sign that both pictures have been chosen.
    for (QWidget* hidden : {static_cast<QWidget*>(picScreenshot), static_cast<QWidget*>(imgBackground), picIcon,
                            static_cast<QWidget*>(lblZoom), static_cast<QWidget*>(scrZoom)})
        hidden->hide();
    for (QPushButton* button : {ARPictureSelect1, ARPictureSelect2}) {
        kit::AutoSizeControlWidthBold(button);
        button->setFixedHeight(26);
    }
    connect(ARPictureSelect1, &QPushButton::clicked, this, [this] { PickPicture(ARPictureSelect1, true); });
    connect(ARPictureSelect2, &QPushButton::clicked, this, [this] { PickPicture(ARPictureSelect2, false); });

    Step3 = MakePage(SSTab1, "Step3");
    lblTermsTitle = MakeHeading(Step3, "Label5", QStringLiteral("Terms and Conditions"));
    txtTermsAndConditions = new QPlainTextEdit(QStringLiteral("(terms and conditions go here)\r\n"), Step3);
    txtTermsAndConditions->setObjectName(QStringLiteral("txtTermsAndConditions"));
    txtTermsAndConditions->setReadOnly(true);
    txtTermsAndConditions->setFont(TextFont(false));
    txtTermsAndConditions->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    chkIAgree = new QCheckBox(QStringLiteral("I have read the Terms and Conditions and I agree."), Step3);
    chkIAgree->setObjectName(QStringLiteral("chkIAgree"));
    chkIAgree->setFont(TextFont(true));
    chkIAgree->setStyleSheet(QStringLiteral("QCheckBox { background: rgb(192, 255, 192); padding: 5px 6px; }"));
    lblFinishHint = MakeLabel(Step3, "Label6", QStringLiteral("Click \"Finish\" to start publishing your software..."), true);
    lblFinishHint->setWordWrap(true);
    auto* layout3 = new QVBoxLayout(Step3);
    layout3->setContentsMargins(16, 10, 16, 12);
    layout3->setSpacing(10);
    layout3->addWidget(lblTermsTitle);
    layout3->addWidget(txtTermsAndConditions, 1);
    layout3->addWidget(chkIAgree);
    layout3->addWidget(lblFinishHint);
}

// Qt holds back the resize event of a hidden window until it is shown, so the constructor's
// resize() does not get here before the skin and the stack exist.
void frmPublishingOptions::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    VHSkinControl1->ResizeRedraw();
    SSTab1->setGeometry(WhiteFrame->rect());
    lblPleaseWait->setGeometry(20, 0, width() - 40, height());
}

void frmPublishingOptions::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    kit::RenderShadows();
    // A show event can come more than once. The conditions keep a second one from starting another
    // check while one is waiting or running, after the wizard has closed, or once the service's
    // request address is known.
    if (currentStep_ == 0 && !closed_ && !checkingAvailability_ && !TimerCheckAvailability->isActive()
        && requestURL_.isEmpty())
        TimerCheckAvailability->start();
}

// The wizard lives on the stack for the length of exec(), so it is gone when this returns. Its
// result is not passed on.
void frmPublishingOptions::ShowWindow(QWidget* parent)
{
    frmPublishingOptions wizard(parent);
    wizard.cancelRequested_ = false;
    wizard.exec();
}

// The captions set here come back in lower case to ClickRowButton, which compares them as text; a
// caption changed here must be changed there as well. A step outside 0 to 3 would get no buttons.
void frmPublishingOptions::ShowStep(int step)
{
    static const QStringList captions = {
        QStringLiteral("Cancel"),
        QStringLiteral("Next >>,    Cancel"),
        QStringLiteral("<< Back,    Next >>,    Cancel"),
        QStringLiteral("<< Back,    Finish,    Cancel"),
    };
    currentStep_ = step;
    VHSkinControl1->setButtons(captions.value(step));
    SSTab1->setCurrentIndex(step);
}

void frmPublishingOptions::ShowBox(const QString& title, const QString& text, bool error)
{
    ShowCloseBox(title, text, error ? 6 : 1);
}

void frmPublishingOptions::ShowNoConnection(const QString& description)
{
    ShowBox(QStringLiteral("No Internet Connection Found"),
            QStringLiteral("Varnholt was unable to check the service availability.\r\n\r\n"
                           "Please make sure that you are connected to the Internet and that your firewall is "
                           "configured to allow Varnholt to communicate via both HTTP and FTP, and then try again."
                           "\r\n\r\n"
                           "If the problem persists, please try to temporarily disable all the firewalls that you "
                           "have, and then try again. Be sure to reactivate the firewalls after you have finished "
                           "publishing your software.\r\n\r\n")
                + description,
            false);
}

// Ends the wizard. closed_ is set first, so that a CheckAvailability still waiting in OpenURL
// returns without touching the pages, and so that reject and closeEvent do not begin a second
// ending.
void frmPublishingOptions::CloseWizard()
{
    closed_ = true;
    TimerCheckAvailability->stop();
    Inet1->Cancel();
    // The publication's folder goes unless the run had it: the pictures stay after a cancelled run.
    if (!handedOver_)
        folder_.Remove();
    // The result is Rejected even after a publication; ShowWindow does not read it.
    done(QDialog::Rejected);
}

// Unlike Cancel, the close glyph does not wait for a running check: CloseWizard cancels the
// request.
void frmPublishingOptions::ClickClose()
{
    CloseWizard();
}

// Esc takes the same way as the Cancel button, including the wait while a check is running. After
// CloseWizard it does nothing.
void frmPublishingOptions::reject()
{
    if (!closed_)
        ClickRowButton(QStringLiteral("cancel"));
}

void frmPublishingOptions::closeEvent(QCloseEvent* event)
{
    if (!closed_)
        CloseWizard();
    QDialog::closeEvent(event);
}

// A caption counts only together with the step that offers it. Whatever matches none of the steps
// is taken as Cancel, which is handled by the last two branches.
void frmPublishingOptions::ClickRowButton(const QString& sLowCaseButtonCaption)
{
    const QString caption = sLowCaseButtonCaption.trimmed();
    if (caption == QLatin1String("next >>") && currentStep_ == 1) {
        ShowStep(2);
    } else if (caption == QLatin1String("<< back") && currentStep_ == 2) {
        ShowStep(1);
    } else if (caption == QLatin1String("next >>") && currentStep_ == 2) {
        // isVisibleTo asks whether the part itself has been hidden, regardless of the page around
        // it. Both pictures are hidden until they have been loaded and drawn.
        if (picScreenshot->isVisibleTo(Step2) && picIcon->isVisibleTo(Step2))
            ShowStep(3);
        else
            ShowBox(QStringLiteral("Please choose the pictures"),
                    QStringLiteral("You must choose the screenshot and the thumbnail in order to continue."), false);
    } else if (caption == QLatin1String("<< back") && currentStep_ == 3) {
        ShowStep(2);
    } else if (caption == QLatin1String("finish")) {
        Finish();
    } else if (checkingAvailability_) {
        // CheckAvailability is still on the call stack, waiting for the answer. So this only notes
        // the wish and uncovers the waiting label; CheckAvailability closes the wizard when the
        // request returns.
        cancelRequested_ = true;
        lblPleaseWait->setText(QStringLiteral("Please wait about 20 seconds for the connection to timeout..."));
        WhiteFrame->hide();
        VHSkinControl1->hide();
    } else {
        CloseWizard();
    }
}

// Fetches the service file, reads it through a copy on disk and fills the pages from it. Each
// failure shows its box, closes the wizard and returns, so step 1 is reached only with an
// available service.
void frmPublishingOptions::CheckAvailability()
{
    TimerCheckAvailability->stop();
    if (closed_)
        return;
    // Clicks are still handled while OpenURL waits. This flag tells ClickRowButton that a Cancel
    // must not close the wizard yet.
    checkingAvailability_ = true;
    const QString service = ServiceAddress();
    platform::InetAnswer answer;
    if (service.isEmpty())
        answer.error = QStringLiteral("No address of the publishing service is set.");
    else
        answer = Inet1->OpenURL(service + QStringLiteral("/wexla.ini"));
    checkingAvailability_ = false;
    if (closed_)
        return; // closed with the close button meanwhile: the request was cancelled
    if (!answer.ok) {
        ShowNoConnection(answer.error);
        CloseWizard();
        return;
    }
    if (cancelRequested_) {
        CloseWizard();
        return;
    }
    // An answer with nothing but blanks is reported like a missing connection, with no further
    // description.
    if (answer.body.trimmed().isEmpty()) {
        ShowNoConnection(QString());
        CloseWizard();
        return;
    }
    if (!folder_.isValid()) {
        ShowBox(QStringLiteral("Unable to access temporary file"),
                QStringLiteral("Varnholt was unable to create or read the following file:\r\n\r\n")
                    + storage::GetTempFolder() + QStringLiteral("\r\n\r\nThe folder could not be created."),
                false);
        CloseWizard();
        return;
    }
    const QString copy = folder_.serviceFileCopyPath();
    QFile file(copy);
    // The write must report the whole body and the two bytes of the line end: a body of 300 bytes
    // has to give 302. The flush brings out errors that buffering would otherwise hide until the
    // file is closed.
    if (!file.open(QIODevice::WriteOnly) || file.write(answer.body + "\r\n") != answer.body.size() + 2 || !file.flush()) {
        ShowBox(QStringLiteral("Unable to access temporary file"),
                QStringLiteral("Varnholt was unable to create or read the following file:\r\n\r\n") + copy
                    + QStringLiteral("\r\n\r\n") + file.errorString(),
                false);
        file.remove();
        CloseWizard();
        return;
    }
    // Closed before ReadServiceFile opens the same path. The copy is needed only for that reading
    // and is removed at once.
    file.close();
    const ServiceFile service_ = ReadServiceFile(copy);
    QFile::remove(copy);
    // The service can decline with its own title and message, and those are shown in place of the
    // wizard's words.
    if (!service_.available) {
        ShowBox(service_.messageTitle, service_.messageBody, false);
        CloseWizard();
        return;
    }
    // Despite its underscore, service_ is a local variable, so whatever later steps need is copied
    // here: into the members for the hand-off, and into the pages for display.
    requestURL_ = service_.requestURL;
    failureURL_ = service_.failureURL;
    lblIntroTitle->setText(service_.introTitle);
    lblIntro->setText(service_.intro);
    lblAboutTitle->setText(service_.aboutTitle);
    lblAbout->setText(service_.about);
    txtTermsAndConditions->setPlainText(service_.termsAndConditions);
    confirmationTitle_ = service_.confirmationTitle;
    confirmationText_ = service_.confirmationText;
    claimOwnershipButtonText_ = service_.claimOwnershipButtonText;
    claimOwnershipURL_ = service_.claimOwnershipURL;
    ShowStep(1);
}

// Asks for a picture, puts its name on the button and loads it as screenshot or icon. The picker
// gets the button's present text and may return it unchanged: the placeholder ends the matter,
// while an earlier file name is loaded again.
void frmPublishingOptions::PickPicture(QPushButton* button, bool screenshot)
{
    const PicturePicker& picker = Picker() ? Picker() : PicturePicker(AskForFramePicture);
    const QString chosen = picker(2, button->text());
    button->setText(chosen);
    if (chosen == PickerPlaceholder)
        return;
    kit::AutoSizeControlWidthBold(button);
    // A long file name may not push the button past the page. It ends at least 8 pixels before the
    // edge: at x = 16 on a page 440 wide, it is at most 416 wide.
    button->setFixedWidth(std::min(button->width(), Step2->width() - button->x() - 8));
    // Joined without a separator, so FramesPath has to end with one.
    const QString path = storage::ProjectPaths().FramesPath + chosen;
    if (screenshot)
        LoadScreenshotPicture(path);
    else
        LoadIconPicture(path);
}

// Loads the picture, turns it if the project's platform asks for that, and stretches it to 108 by
// 152 without keeping its proportions. A failure shows no box but hides the preview and clears
// screenshot_, so Next does not leave step 2.
void frmPublishingOptions::LoadScreenshotPicture(const QString& path)
{
    const auto fail = [this] {
        picScreenshot->hide();
        imgBackground->hide();
        screenshot_ = QImage();
    };
    const QImage picture = LoadPicture(path);
    imaging::cImage image;
    int bitCount = 0;
    if (picture.isNull() || !image.CopyStdPicture(picture, bitCount))
        return fail();
    // Owns the turned picture, while source only points at whichever one is used; it must live
    // until Resample has read from source.
    std::unique_ptr<imaging::cImage> turned;
    imaging::cImage* source = &image;
    if (storage::ProjectSettings().TargetPlatform == 2) {
        // Turned before it is stretched: a picture of 480 by 320 becomes 320 by 480, which is much
        // closer to the upright target.
        turned = image.Rotate(90);
        if (!turned)
            return fail();
        source = turned.get();
    }
    const std::unique_ptr<imaging::cImage> stretched = source->Resample(ScreenshotWidth, ScreenshotHeight);
    if (!stretched)
        return fail();
    screenshot_ = stretched->ToImage().convertToFormat(QImage::Format_RGB888);
    picScreenshot->setPixmap(QPixmap::fromImage(screenshot_));
    imgBackground->show();
    picScreenshot->show();
    picScreenshot->raise();
}

// Makes the picture the new icon source and starts it afresh, unzoomed and centred. A file that
// cannot be read is reported in a box.
void frmPublishingOptions::LoadIconPicture(const QString& path)
{
    const QImage picture = LoadPicture(path);
    auto image = std::make_unique<imaging::cImage>();
    int bitCount = 0;
    if (picture.isNull() || !image->CopyStdPicture(picture, bitCount)) {
        ShowBox(QStringLiteral("Invalid File"), QStringLiteral("Unable to open the following file:\r\n\r\n") + path,
                true);
        bIconLoaded = false;
        return;
    }
    IconImage = std::move(image);
    bIconLoaded = true;
    // This start makes the middle of the picture the fixed point of the first zoom: with the
    // position at 0 and the size equal to the box, UpdateIconZoom gets rx = ry = 0.5.
    iconPosition_ = QPointF(0, 0);
    iconSize_ = QSizeF(picIcon->width(), picIcon->height());
    picIconPositioning->setGeometry(0, 0, picIcon->width(), picIcon->height());
    // The slider's signal is blocked so that the zoom is not drawn twice. The direct call below is
    // needed anyway, because a slider already at 0 would send no signal.
    const QSignalBlocker quiet(scrZoom);
    scrZoom->setValue(0);
    UpdateIconZoom();
}

// Redraws the icon at the slider's zoom and keeps the point of the picture under the box's centre
// where it is. It always resamples from IconImage, so repeated zooming does not wear the picture
// down.
void frmPublishingOptions::UpdateIconZoom()
{
    if (!bIconLoaded || !IconImage)
        return;
    const float cx = static_cast<float>(picIcon->width()) / 2;
    const float cy = static_cast<float>(picIcon->height()) / 2;
    const float W = static_cast<float>(IconImage->Width());
    const float H = static_cast<float>(IconImage->Height());
    if (W <= 1 || H <= 1) {
        picIcon->hide();
        return;
    }
    // The point under the centre as a fraction of the picture's present size. With the picture at
    // (0, -29) and 60 by 116, ry = (29 + 29) / 116 = 0.5.
    const float rx = (cx - static_cast<float>(iconPosition_.x())) / static_cast<float>(iconSize_.width());
    const float ry = (cy - static_cast<float>(iconPosition_.y())) / static_cast<float>(iconSize_.height());
    // c is the divisor that fits an upright picture to the box's width and any other to its
    // height; d moves from c at slider 0 to 1 at slider 10. A picture of 120 by 232 has c = 2:
    // slider 0 gives 60 by 116, slider 5 gives d = 1.5 and 80 by 155, slider 10 gives the full 120
    // by 232.
    const float c = W < H ? W / IconWidth : H / IconHeight;
    const float v = static_cast<float>(scrZoom->value());
    const float d = (10 - v) * (c - 1) / 10 + 1;
    // A picture only a few pixels wide or high would be enlarged more than tenfold, so it is not
    // shown. An upright one 5 pixels wide has c = 0.083 at slider 0.
    if (d < 0.1f) {
        picIcon->hide();
        return;
    }
    const int width = static_cast<int>(std::nearbyint(W / d));
    const int height = static_cast<int>(std::nearbyint(H / d));
    const std::unique_ptr<imaging::cImage> resampled = width > 0 && height > 0 ? IconImage->Resample(width, height) : nullptr;
    if (!resampled) {
        picIcon->hide();
        return;
    }
    // Size and position are kept unrounded, and only the label gets whole pixels, so rounding
    // errors do not add up over many zoom steps.
    iconSize_ = QSizeF(W / d, H / d);
    iconPosition_ = QPointF(cx - iconSize_.width() * rx, cy - iconSize_.height() * ry);
    iconShown_ = resampled->ToImage().convertToFormat(QImage::Format_RGB888);
    picIconPositioning->setPixmap(QPixmap::fromImage(iconShown_));
    picIconPositioning->setGeometry(static_cast<int>(std::lround(iconPosition_.x())),
                                    static_cast<int>(std::lround(iconPosition_.y())), width, height);
    picIcon->show();
    picIconPositioning->show();
    scrZoom->show();
    lblZoom->show();
}

QSize frmPublishingOptions::IconPictureSize() const
{
    return iconShown_.size();
}

QImage frmPublishingOptions::ScreenshotImage() const
{
    return screenshot_;
}

// Saves what the user sees: the label's position is relative to the box, so drawing there cuts the
// picture off at the same edges. Parts of the box the picture does not cover stay black, like the
// box itself.
QImage frmPublishingOptions::IconImageAsShown() const
{
    QImage icon(IconWidth, IconHeight, QImage::Format_RGB888);
    icon.fill(Qt::black);
    if (!iconShown_.isNull()) {
        QPainter painter(&icon);
        painter.drawImage(picIconPositioning->pos(), iconShown_);
    }
    return icon;
}

bool frmPublishingOptions::eventFilter(QObject* watched, QEvent* event)
{
    // Dragging adds each mouse step to both the exact position and the label, so a later zoom
    // starts from where the picture was dropped. The events are only watched here and still go on
    // to the base class.
    if (watched == picIconPositioning) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // Global coordinates are used because the label moves with the mouse, which would
            // shift positions measured within it.
            if (mouse->button() == Qt::LeftButton)
                dragStart_ = mouse->globalPosition().toPoint();
        } else if (event->type() == QEvent::MouseMove) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->buttons() & Qt::LeftButton) {
                const QPoint now = mouse->globalPosition().toPoint();
                const QPoint step = now - dragStart_;
                dragStart_ = now;
                iconPosition_ += QPointF(step);
                picIconPositioning->move(picIconPositioning->pos() + step);
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Checks the agreement, writes both pictures as JPEG files and passes the folder to the publishing
// run. If the agreement or a picture is missing, or saving fails, the wizard stays open.
void frmPublishingOptions::Finish()
{
    if (!chkIAgree->isChecked()) {
        ShowBox(QStringLiteral("Please agree with the terms"),
                QStringLiteral("You must check the option \"I have read the Terms and Conditions and I agree\" in "
                               "order to continue."),
                false);
        return;
    }
    try {
        if (!folder_.isValid() || screenshot_.isNull() || iconShown_.isNull())
            throw platform::Error(QStringLiteral("The pictures are missing."));
        // After a failed save the user can click Finish again, so files of an earlier attempt may
        // still lie here.
        QFile::remove(folder_.screenshotPath());
        QFile::remove(folder_.iconPath());
        imaging::SavePictureAsJPEG(screenshot_, folder_.screenshotPath(), JpegLevel, 0, 0, 0, 0, true);
        imaging::SavePictureAsJPEG(IconImageAsShown(), folder_.iconPath(), JpegLevel, 0, 0, 0, 0, true);
    } catch (const std::exception&) {
        ShowBox(QStringLiteral("Unable to save screenshot/thumbnail"),
                QStringLiteral("Varnholt was unable to save the screenshot and the thumbnail to the temporary "
                               "location. Operation Aborted."),
                true);
        return;
    }
    PublicationHandOff handOff{requestURL_, failureURL_, confirmationTitle_, confirmationText_,
                               claimOwnershipButtonText_, claimOwnershipURL_, folder_.path()};
    // Set before the wizard closes, so that CloseWizard leaves the folder to the run.
    handedOver_ = true;
    if (Starter())
        Starter()(this, handOff);
    else
        frmPublishHTML::ShowAndCompile(this, handOff);
    CloseWizard();
    kit::RenderShadows();
}

} // namespace publishing
