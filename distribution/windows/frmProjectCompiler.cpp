/*
 * Shows the progress of a package build in a modal window and hands its outcome back to the
 * caller. The constructor lays out the rows and creates the timer; ShowAndCompile then creates the
 * job, connects its callbacks to the window and starts the timer before entering exec(). The
 * timer's callback runs the job inside that modal loop and stores the result in outcome_, which
 * ShowAndCompile returns.
 */
#include "distribution/windows/frmProjectCompiler.h"

#include "distribution/ExternalFilesLeftOut.h"
#include "platform/SkinnedMessageBox.h"
#include "platform/TextColour.h"
#include "kit/CheckBoxControl2.h"
#include "kit/DialogParts.h"
#include "kit/UIModule.h"
#include "kit/VHSkinControl.h"
#include "storage/ShellOpen.h"
#include "storage/windows/ScreenPointer.h"

#include <QLabel>
#include <QTimer>
#include <QUrl>
#include <algorithm>

namespace distribution {
namespace {
// Row n sits at RowTop + n * RowPitch inside the white frame: row 0 at 36, row 3 at 102.
constexpr int RowTop = 36;
constexpr int RowPitch = 22;
} // namespace

frmProjectCompiler::frmProjectCompiler(QWidget* parent)
    : kit::JobDialog(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("frmProjectCompiler"));
    setWindowTitle(QStringLiteral("Project Compiler"));
    VHSkinControl1 = MakeSkin(QStringLiteral("Project Compiler"), true);

    WhiteFrame = kit::MakeWhiteFrame(VHSkinControl1);

    // The band behind the label lies on the skin, 5 pixels wider than the white frame each side.
    lblInfo = new QLabel(QStringLiteral("Please wait while performing the following operations:"), VHSkinControl1);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    kit::PaintBackground(lblInfo, QColor(0xEC, 0xEC, 0xEC));
    platform::SetTextColour(lblInfo, QColor(0x80, 0x80, 0x80));
    QFont bold = lblInfo->font();
    bold.setBold(true);
    lblInfo->setFont(bold);
    lblInfo->setIndent(10);

    for (int row = 0; row < PackageBuildJob::RowCount; ++row) {
        auto* box = new kit::CheckBoxControl2(WhiteFrame);
        box->setObjectName(QStringLiteral("CheckBoxControl%1").arg(row));
        box->setEnabledState(false); // display only
        box->setCaption(QString());
        box->move(8, RowTop + row * RowPitch);
        CheckBoxControl[static_cast<std::size_t>(row)] = box;
    }
    // Fills the first row for the 1.5 seconds before the timer starts the job.
    CheckBoxControl[0]->setCaption(QStringLiteral("Initializing..."));
    WhiteFrame->resize(420, RowTop + PackageBuildJob::RowCount * RowPitch + 6);
    fitContent();
    kit::PlaceFormUnderMenuTitle(this);
    TimerCompile = MakeStartTimer(1500, [this] { outcome_ = job_->run(); });
}

frmProjectCompiler::~frmProjectCompiler() = default;

void frmProjectCompiler::fitContent()
{
    // Starting from the current width means the frame only grows here; a row at x 8 that is 430
    // wide asks for 446.
    int width = std::max(WhiteFrame->width(), lblInfo->sizeHint().width() + 10);
    for (kit::CheckBoxControl2* box : CheckBoxControl)
        width = std::max(width, box->x() + box->width() + 8);
    if (width != WhiteFrame->width() || VHSkinControl1->size() != size()) {
        WhiteFrame->resize(width, WhiteFrame->height());
        VHSkinControl1->ChangeSizeAccordingToWhiteFrame();
    }
    const QRect frame = WhiteFrame->geometry();
    // A band 22 pixels high ends 28 pixels into the frame, 8 above the first row.
    lblInfo->setGeometry(frame.x() - 5, frame.y() + 6, frame.width() + 10, std::max(22, lblInfo->sizeHint().height() + 4));
    lblInfo->raise();
}

PackageBuildJob::Outcome frmProjectCompiler::ShowAndCompile(const PackageBuildInput& input)
{
    job_ = std::make_unique<PackageBuildJob>(input);
    ShowSteps(*job_, CheckBoxControl, [this](int row) {
        fitContent();
        emit rowUpdated(row);
    });
    job_->setPointer(ShowJobPointer);
    job_->setAsk(platform::AskWithBox());
    job_->setConfirmLeftOut([](const QStringList& files) {
        // An answer other than "continue", compared without regard to case, counts as a refusal.
        return platform::ShowMessageBox(ExternalFilesWarning(files)).compare(QStringLiteral("continue"), Qt::CaseInsensitive) == 0;
    });
    job_->setOpenFolder([](const QString& folder) { storage::Shell().open(QUrl::fromLocalFile(folder)); });
    // Reset first, so that a window closed before the job has run gives NotRun and not the result
    // of an earlier call.
    outcome_ = PackageBuildJob::Outcome::NotRun;
    TimerCompile->start();
    exec();
    storage::SetScreenMousePointer(storage::ScreenPointer::Default);
    return outcome_;
}

void frmProjectCompiler::AbortJob()
{
    // There is no job before the first ShowAndCompile.
    if (job_)
        job_->abort();
}

} // namespace distribution
