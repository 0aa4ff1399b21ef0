/*
 * Runs a package's play job behind a small modal window with a progress circle, and returns how it
 * ended. ShowAndRun creates the job and connects it to the window before starting the timer,
 * because the timer's callback uses job_ unchecked. The job then drives the circle through its
 * progress listener and can hide the window while it goes on.
 */
#include "distribution/windows/frmRunCompiledProject.h"

#include "platform/TextColour.h"
#include "kit/DialogParts.h"
#include "kit/ProgressCircle.h"
#include "kit/VHSkinControl.h"
#include "storage/windows/FormHelpers.h"
#include "storage/windows/ScreenPointer.h"

#include <QLabel>
#include <QTimer>

namespace distribution {

frmRunCompiledProject::frmRunCompiledProject(QWidget* parent)
    : kit::JobDialog(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("frmRunCompiledProject"));
    setWindowTitle(QStringLiteral("Varnholt"));
    VHSkinControl1 = MakeSkin(QStringLiteral("Varnholt"), false);

    WhiteFrame = kit::MakeWhiteFrame(VHSkinControl1);

    ProgressCircle1 = new kit::ProgressCircle(WhiteFrame);
    ProgressCircle1->BackColor = Qt::white;
    ProgressCircle1->ForeColor = QColor(0x80, 0x80, 0x80);
    ProgressCircle1->FillColor = QColor(0xD0, 0xD0, 0xD0);
    ProgressCircle1->BorderStyle = 0;
    QFont pieFont(QStringLiteral("Arial"));
    pieFont.setPointSizeF(9.6);
    pieFont.setBold(true);
    ProgressCircle1->setFont(pieFont);
    // Centres the 64 pixel circle in the 270 pixel frame: (270 - 64) / 2 = 103.
    ProgressCircle1->setGeometry(103, 10, 64, 64);
    ProgressCircle1->setValue(0);

    lblUnpacking = new QLabel(QStringLiteral("Unpacking file..."), WhiteFrame);
    lblUnpacking->setObjectName(QStringLiteral("lblUnpacking"));
    lblUnpacking->setAlignment(Qt::AlignCenter);
    kit::PaintBackground(lblUnpacking, QColor(0xEC, 0xEC, 0xEC));
    platform::SetTextColour(lblUnpacking, QColor(0x80, 0x80, 0x80));
    QFont bold = lblUnpacking->font();
    bold.setBold(true);
    lblUnpacking->setFont(bold);
    lblUnpacking->setGeometry(0, 84, 270, std::max(22, lblUnpacking->sizeHint().height() + 6));

    // QRect::bottom() is the last pixel row inside the label, hence the + 1; a label 22 high ends
    // at 105, so the frame becomes 116 high.
    WhiteFrame->resize(270, lblUnpacking->geometry().bottom() + 1 + 10);
    VHSkinControl1->ChangeSizeAccordingToWhiteFrame();
    setFixedSize(VHSkinControl1->size()); // the player is not resizable
    storage::CenterFormOnScreen(this);
    TimerRun = MakeStartTimer(500, [this] { outcome_ = job_->run(); });
}

frmRunCompiledProject::~frmRunCompiledProject() = default;

PackagePlayJob::Outcome frmRunCompiledProject::ShowAndRun(const PackagePlayInput& input, TitleScreenStarter& titleScreen)
{
    job_ = std::make_unique<PackagePlayJob>(input, titleScreen);
    job_->setProgressListener([this](int value) { ProgressCircle1->setValue(value); });
    // Hiding a QDialog ends its exec(), but the job is running inside that event loop, so
    // ShowAndRun goes on only after run() has returned.
    job_->setHideWindow([this] { hide(); });
    job_->setPointer(ShowJobPointer);
    job_->setAsk(platform::AskWithBox());
    outcome_ = PackagePlayJob::Outcome::NotRun;
    TimerRun->start();
    exec();
    storage::SetScreenMousePointer(storage::ScreenPointer::Default);
    return outcome_;
}

void frmRunCompiledProject::AbortJob()
{
    // Null until the first ShowAndRun; a finished job stays until the next call replaces it.
    if (job_)
        job_->abort();
}

} // namespace distribution
