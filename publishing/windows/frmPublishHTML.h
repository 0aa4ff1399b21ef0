#pragma once
// The window of the publishing run (PublishRun): a check list shows the run's steps, the FTP
// upload control shows the progress of each upload, and the boxes tell the run's failures and the
// service's confirmation. Abort stops the run at its next check point.
#include "publishing/PublishRun.h"
#include "kit/JobDialog.h"

#include <array>
#include <memory>

class QLabel;
class QTimer;

namespace kit {
class CheckBoxControl2;
class VHSkinControl;
}

namespace publishing {

class FTPUploadControl;
struct PublicationHandOff;

class frmPublishHTML : public kit::JobDialog {
    Q_OBJECT
public:
    frmPublishHTML(QWidget* wizard, const PublicationHandOff& handOff);
    ~frmPublishHTML() override;

    // Runs the publication in a modal window placed over the wizard; returns when it has closed.
    static void ShowAndCompile(QWidget* wizard, const PublicationHandOff& handOff);

    // Writes the game's pages into the folder; true when it did. CompileHTML unless a test
    // installs another.
    using Exporter = PublishRun::Exporter;
    static void SetExporter(Exporter exporter);

    static constexpr int RowCount = PublishRun::RowCount;
    kit::VHSkinControl* VHSkinControl1 = nullptr;
    QWidget* WhiteFrame = nullptr;
    QLabel* lblOperationsHeading = nullptr;
    QLabel* lblHeadingBand = nullptr;
    std::array<kit::CheckBoxControl2*, RowCount> CheckBoxControl{};
    FTPUploadControl* FTPUploadControl1 = nullptr;
    QLabel* lblPleaseWait = nullptr;
    QTimer* TimerCompile = nullptr;

    void ClickRowButton(const QString& sLowCaseButtonCaption);
    void ClickClose();
    // Starts the run's timer (ShowAndCompile does it before showing the window).
    void Start();
    // The export folder of the run under way (empty before it is chosen).
    const QString& ExportFolder() const { return run_->exportFolder(); }

protected:
    void AbortJob() override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    class Uploader;

    // The box of one of the run's failures, with its title and icon.
    void ShowProblem(const PublishProblem& problem);
    // The service's confirmation; its claim button opens the claim page.
    void ShowConfirmation(const QString& code);
    void LayOut();

    QString confirmationTitle_, confirmationText_, claimOwnershipButtonText_, claimOwnershipURL_;
    std::unique_ptr<Uploader> uploader_;
    std::unique_ptr<PublishRun> run_;
};

} // namespace publishing
