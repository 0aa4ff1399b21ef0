/*
 * Runs one publication in a modal window and shows how it goes. ShowAndCompile builds the window
 * from the hand-off, starts a timer and enters the dialog's event loop; the timer then calls
 * PublishRun::run, which does the work. The run reaches the window through what the constructor
 * gives it: the uploader over the FTP control, the exporter, and callbacks for problems, upload
 * display, confirmation and pointer. In the other direction, the Abort button, the close glyph and
 * AbortJob ask the run to stop. The rows and the FTP control must exist before the run is made,
 * since it is tied to both.
 */
#include "publishing/windows/frmPublishHTML.h"

#include "platform/MessageBox.h"
#include "platform/SkinnedMessageBox.h"
#include "platform/TextColour.h"
#include "publishing/FTPUploadControl.h"
#include "publishing/windows/ExportBoxes.h"
#include "publishing/PublishingService.h"
#include "publishing/windows/PublishingWindowParts.h"
#include "publishing/windows/frmPublishingOptions.h"
#include "publishing/windows/CloseBox.h"
#include "kit/CheckBoxControl2.h"
#include "kit/DialogParts.h"
#include "kit/UIBackgroundModule.h"
#include "kit/VHSkinControl.h"
#include "storage/ShellOpen.h"
#include "storage/windows/ScreenPointer.h"

#include <QLabel>
#include <QTimer>
#include <QUrl>
#include <algorithm>

namespace publishing {

namespace {

// At 96 dpi a pixel is 15 twips, so 6060 / 15 = 404 and 4860 / 15 = 324.
constexpr int WindowWidth = 404;  // 6060 twips
constexpr int WindowHeight = 324; // 4860 twips
constexpr int RowTop = 40;
constexpr int RowPitch = 24;      // 360 twips
const QString CloseCaption = QStringLiteral("Close");

// Empty until SetExporter installs one; the run then exports with CompileHTMLWithBoxes.
frmPublishHTML::Exporter& CurrentExporter()
{
    static frmPublishHTML::Exporter exporter;
    return exporter;
}

// The scheme must be http or https and a host must be named, so a file address or a bare scheme is
// refused.
bool IsWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

} // namespace

// The FTP upload control as the run's server side.
class frmPublishHTML::Uploader : public PublishUploader {
public:
    // Keeps only a reference: the control is a child widget of the window and must outlive this
    // object.
    explicit Uploader(FTPUploadControl& control) : control_(control) {}
    bool Connect(const QString& server, const QString& user, const QString& password) override
    {
        return control_.Connect(server, user, password);
    }
    bool CreateFolder(const QString& folder) override { return control_.CreateFolder(folder); }
    bool ChangeDir(const QString& folder) override { return control_.ChangeDir(folder); }
    bool UploadFile(const QString& path) override { return control_.UploadFile(path); }
    bool Disconnect(bool dontBlockExecution) override { return control_.Disconnect(dontBlockExecution); }
    void ForgetPassword() override { control_.ForgetPassword(); }

private:
    FTPUploadControl& control_;
};

void frmPublishHTML::SetExporter(Exporter exporter)
{
    CurrentExporter() = std::move(exporter);
}

frmPublishHTML::frmPublishHTML(QWidget* wizard, const PublicationHandOff& handOff)
    : kit::JobDialog(wizard, Qt::Dialog), confirmationTitle_(handOff.confirmationTitle),
      confirmationText_(handOff.confirmationText), claimOwnershipButtonText_(handOff.claimOwnershipButtonText),
      claimOwnershipURL_(handOff.claimOwnershipURL)
{
    setObjectName(QStringLiteral("frmPublishHTML"));
    setWindowTitle(QStringLiteral("Processing..."));
    setAbortBeforeStart(true); // Esc and the close button ask for the abort until the run has ended
    kit::PaintBackground(this, QColor(0xE0, 0xE0, 0xE0));
    resize(WindowWidth, WindowHeight);

    // Made before the skin, so it lies beneath it and comes into view only when ClickRowButton
    // hides the skin.
    lblPleaseWait = new QLabel(QStringLiteral("Please wait..."), this);
    lblPleaseWait->setObjectName(QStringLiteral("lblPleaseWait"));
    QFont bold = lblPleaseWait->font();
    bold.setBold(true);
    lblPleaseWait->setFont(bold);
    lblPleaseWait->setAlignment(Qt::AlignCenter);
    lblPleaseWait->setWordWrap(true);

    VHSkinControl1 = MakePublishingSkin(this, QStringLiteral("Processing..."), QStringLiteral("Abort"));
    connect(VHSkinControl1, &kit::VHSkinControl::ClickRowButton, this, &frmPublishHTML::ClickRowButton);
    connect(VHSkinControl1, &kit::VHSkinControl::ClickClose, this, &frmPublishHTML::ClickClose);

    WhiteFrame = kit::MakeWhiteFrame(VHSkinControl1);

    // Made before the heading label, so the heading is drawn on top of the grey band.
    lblHeadingBand = new QLabel(WhiteFrame);
    lblHeadingBand->setObjectName(QStringLiteral("Shape1"));
    kit::PaintBackground(lblHeadingBand, QColor(0xEC, 0xEC, 0xEC));
    lblOperationsHeading = new QLabel(QStringLiteral("Please wait while the following operations are being performed:"), WhiteFrame);
    lblOperationsHeading->setObjectName(QStringLiteral("Label1"));
    QFont heading(QStringLiteral("MS Sans Serif"));
    heading.setPointSizeF(7.8);
    heading.setBold(true);
    lblOperationsHeading->setFont(heading);
    platform::SetTextColour(lblOperationsHeading, QColor(0x80, 0x80, 0x80));

    for (int row = 0; row < RowCount; ++row) {
        auto* box = new kit::CheckBoxControl2(WhiteFrame);
        box->setObjectName(QStringLiteral("CheckBoxControl%1").arg(row));
        box->setEnabledState(false);
        box->setCaption(QString());
        // The rows stand 24 pixels apart from 40 down: row 0 at 40, row 5 at 40 + 5 * 24 = 160.
        box->move(10, RowTop + row * RowPitch);
        CheckBoxControl[static_cast<std::size_t>(row)] = box;
    }
    CheckBoxControl[0]->setCaption(QStringLiteral("Initializing..."));
    FTPUploadControl1 = new FTPUploadControl(WhiteFrame);
    FTPUploadControl1->setObjectName(QStringLiteral("FTPUploadControl1"));
    FTPUploadControl1->hide();
    connect(FTPUploadControl1, &FTPUploadControl::StatusNotification, this, [](const QString&) {});
    connect(FTPUploadControl1, &FTPUploadControl::Problem, this,
            [](const QString& title, const QString& text, bool error) { ShowCloseBox(title, text, error ? 6 : 1); });

    // The run holds a reference to the uploader, so the uploader is made first. The header
    // declares uploader_ before run_ for the same reason: members are destroyed in reverse order,
    // so the run goes first.
    uploader_ = std::make_unique<Uploader>(*FTPUploadControl1);
    run_ = std::make_unique<PublishRun>(handOff, *uploader_, [](const QString& folder) {
        // Looked up when the run exports, not when the window is built, so an exporter installed
        // in between still counts.
        const Exporter& exporter = CurrentExporter();
        return exporter ? exporter(folder) : CompileHTMLWithBoxes(folder, true);
    });
    ShowSteps(*run_, CheckBoxControl);
    run_->setProblemListener([this](const PublishProblem& problem) { ShowProblem(problem); });
    // The control shares its place with row 5, so it is raised above that row whenever it is
    // shown.
    run_->setUploadShown([this](bool shown) {
        FTPUploadControl1->setVisible(shown);
        if (shown)
            FTPUploadControl1->raise();
    });
    run_->setConfirmation([this](const QString& code) { ShowConfirmation(code); });
    run_->setPointer(ShowJobPointer);
    // The callback runs in the event loop that exec() enters, so the window is already up when the
    // run begins.
    TimerCompile = MakeStartTimer(1500, [this] { run_->run(); });

    // Placed over the wizard: a quarter of its width to the right, level with its top.
    if (wizard)
        move(wizard->x() + wizard->width() / 4, wizard->y() + (height() - geometry().height()));
    LayOut();
}

// The child widgets are deleted only after this body and the members are done, so the control can
// still be called here.
frmPublishHTML::~frmPublishHTML()
{
    FTPUploadControl1->ForgetPassword();
}

// Start comes before exec() because exec() returns only when the window has closed. The screen
// pointer is set back afterwards, whatever pointer the run showed last.
void frmPublishHTML::ShowAndCompile(QWidget* wizard, const PublicationHandOff& handOff)
{
    frmPublishHTML window(wizard, handOff);
    window.Start();
    window.exec();
    storage::SetScreenMousePointer(storage::ScreenPointer::Default);
}

void frmPublishHTML::Start()
{
    TimerCompile->start();
}

// Called by the constructor and after each resize. The skin is resized first because the other
// positions are taken from the white frame's width.
void frmPublishHTML::LayOut()
{
    VHSkinControl1->ResizeRedraw();
    const int width = WhiteFrame->width();
    // The band reaches 5 pixels past the frame on both sides, so its ends are not seen.
    lblHeadingBand->setGeometry(-5, 0, width + 10, 28);
    lblOperationsHeading->setGeometry(10, 0, width - 14, 28);
    const QRect row5 = CheckBoxControl[5]->geometry();
    // Right-aligned in row 5 with a margin of 130 - 118 = 12 pixels, and 2 pixels in from the
    // row's top and bottom: a row 20 high gives a control 16 high, and never less than 12.
    FTPUploadControl1->setGeometry(width - 130, row5.y() + 2, 118, std::max(12, row5.height() - 4));
    lblPleaseWait->setGeometry(20, 0, this->width() - 40, height());
}

void frmPublishHTML::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    LayOut();
    kit::RenderShadows();
}

void frmPublishHTML::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    kit::RenderShadows();
}

// Abort is a request: the run goes on to its next check point, so the window stays open. Hiding
// the skin and its frame uncovers the waiting label and leaves no button to click twice.
void frmPublishHTML::ClickRowButton(const QString& sLowCaseButtonCaption)
{
    if (sLowCaseButtonCaption.trimmed() != QLatin1String("abort"))
        return;
    run_->abort();
    lblPleaseWait->setText(QStringLiteral("Please wait about 20 seconds..."));
    VHSkinControl1->hide();
    WhiteFrame->hide();
}

void frmPublishHTML::ClickClose()
{
    run_->abort();
}

// The base dialog's way to the same request, used for Esc.
void frmPublishHTML::AbortJob()
{
    run_->abort();
}

void frmPublishHTML::ShowProblem(const PublishProblem& problem)
{
    using Kind = PublishProblem::Kind;
    // There is no default case: a kind added to PublishProblem shows nothing until it gets a case
    // here.
    switch (problem.kind()) {
    case Kind::Failure:
        platform::ShowMessage(problem.words(), platform::MessageIcon::Warning, QStringLiteral("Error"));
        break;
    case Kind::NoAccountAnswer:
        ShowCloseBox(QStringLiteral("Unable to request the account"), problem.words(), 1);
        break;
    case Kind::IncompatibleAnswer:
        ShowCloseBox(QStringLiteral("Incompatible server response"), problem.words());
        break;
    case Kind::Connection:
        ShowCloseBox(QStringLiteral("Connection Error"), problem.words(), 6);
        break;
    case Kind::Aborted:
        ShowCloseBox(QStringLiteral("Operation Aborted"), problem.words(), 1);
        break;
    case Kind::CancelNotice:
        ShowCloseBox(QStringLiteral("Unable to cancel on the server."), problem.words(), 6);
        break;
    case Kind::Box:
        platform::ShowMessages({problem.box()});
        break;
    }
}

// Puts the publication code into the service's text and shows it with the claim button and Close.
// The box answers with the clicked caption, so the captions are compared trimmed and in lower
// case.
void frmPublishHTML::ShowConfirmation(const QString& code)
{
    platform::SkinnedMessageRequest request;
    request.title = confirmationTitle_;
    request.text = ReplacePublicationCode(confirmationText_, code);
    request.buttons = {claimOwnershipButtonText_, CloseCaption};
    request.icon = platform::SkinnedIcon::Success;
    request.owner = this;
    const QString clicked = platform::ShowMessageBox(request).trimmed().toLower();
    // Only the claim button opens the page: Close and Esc leave it.
    if (!claimOwnershipButtonText_.trimmed().isEmpty() && clicked == claimOwnershipButtonText_.trimmed().toLower()
        && clicked != QLatin1String("close") && clicked != QLatin1String("cancel")) {
        // The address comes from the service, so it is parsed strictly and opened only if it is a
        // web address. The code goes in through the address variant of the replacement, not the
        // one used for the text.
        const QUrl claim(ReplacePublicationCodeInAddress(claimOwnershipURL_, code), QUrl::StrictMode);
        if (IsWebAddress(claim))
            storage::Shell().open(claim);
    }
}

} // namespace publishing
