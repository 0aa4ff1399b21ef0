#pragma once
// The publishing wizard: it checks that the publishing service is available (downloading its
// service file), then walks the author through four steps: the service's introduction, the choice
// and framing of a screenshot and a thumbnail, and the service's terms. Finish writes the two
// pictures into the publication's own folder and hands over to the publishing run.
#include "publishing/PublishingService.h"

#include <QDialog>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QStackedWidget;
class QTimer;

namespace imaging {
class cImage;
}
namespace kit {
class VHSkinControl;
}
namespace platform {
class Inet;
}

namespace publishing {

class frmPublishingOptions : public QDialog {
    Q_OBJECT
public:
    explicit frmPublishingOptions(QWidget* parent = nullptr);
    ~frmPublishingOptions() override;

    // The main menu's entry: shows the wizard modally and returns when it has closed.
    static void ShowWindow(QWidget* parent = nullptr);

    // The resource picker of the project's frame pictures: the chosen file name (relative to the
    // frames folder), or `proposed` when the author cancels. Installed by the editor; the default
    // asks with the open-file dialog inside the frames folder.
    using PicturePicker = std::function<QString(int category, const QString& proposed)>;
    static void SetPicturePicker(PicturePicker picker);
    // The publishing run started by Finish (the run window unless a test installs another).
    using RunStarter = std::function<void(QWidget* wizard, const PublicationHandOff& handOff)>;
    static void SetRunStarter(RunStarter starter);

    static inline const QString PickerPlaceholder = QStringLiteral("Click here to choose a picture...");

    // The steps' controls.
    kit::VHSkinControl* VHSkinControl1 = nullptr;
    QWidget* WhiteFrame = nullptr;
    QStackedWidget* SSTab1 = nullptr;
    QWidget* Step0 = nullptr;
    QWidget* Step1 = nullptr;
    QWidget* Step2 = nullptr;
    QWidget* Step3 = nullptr;
    QLabel* lblCheckingTitle = nullptr;
    QLabel* lblCheckingWait = nullptr;
    QLabel* lblIntroTitle = nullptr;
    QLabel* lblIntro = nullptr;
    QLabel* lblAboutTitle = nullptr;
    QLabel* lblAbout = nullptr;
    QLabel* lblScreenshotHeading = nullptr;
    QPushButton* ARPictureSelect1 = nullptr;
    QLabel* imgBackground = nullptr;
    QLabel* picScreenshot = nullptr;
    QLabel* lblThumbnailHeading = nullptr;
    QPushButton* ARPictureSelect2 = nullptr;
    QWidget* picIcon = nullptr;
    QLabel* picIconPositioning = nullptr;
    QLabel* lblZoom = nullptr;
    QSlider* scrZoom = nullptr;
    QLabel* lblTermsTitle = nullptr;
    QPlainTextEdit* txtTermsAndConditions = nullptr;
    QCheckBox* chkIAgree = nullptr;
    QLabel* lblFinishHint = nullptr;
    QLabel* lblPleaseWait = nullptr;
    QTimer* TimerCheckAvailability = nullptr;
    platform::Inet* Inet1 = nullptr;

    int iCurrentStep() const { return currentStep_; }
    bool bCheckingAvailability() const { return checkingAvailability_; }
    bool bCancelRequested() const { return cancelRequested_; }
    const QString& sRequestURL() const { return requestURL_; }
    const QString& sFailureURL() const { return failureURL_; }
    const QString& sConfirmationTitle() const { return confirmationTitle_; }
    const QString& sConfirmationText() const { return confirmationText_; }
    const QString& sClaimOwnershipButtonText() const { return claimOwnershipButtonText_; }
    const QString& sClaimOwnershipURL() const { return claimOwnershipURL_; }
    const PublicationFolder& Folder() const { return folder_; }
    // The size of the thumbnail picture as shown now (after the zoom).
    QSize IconPictureSize() const;
    // The two pictures as Finish writes them.
    QImage ScreenshotImage() const;
    QImage IconImageAsShown() const;

    void ClickRowButton(const QString& sLowCaseButtonCaption);
    void ClickClose();
    void LoadScreenshotPicture(const QString& path);
    void LoadIconPicture(const QString& path);
    void UpdateIconZoom();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void BuildSteps();
    void ShowStep(int step);
    void CheckAvailability();
    void PickPicture(QPushButton* button, bool screenshot);
    void Finish();
    void CloseWizard();
    void ShowNoConnection(const QString& description);
    void ShowBox(const QString& title, const QString& text, bool error);

    int currentStep_ = 0;
    bool checkingAvailability_ = false;
    bool cancelRequested_ = false;
    bool closed_ = false;
    bool handedOver_ = false;
    QString requestURL_, failureURL_, confirmationTitle_, confirmationText_, claimOwnershipButtonText_,
        claimOwnershipURL_;
    std::unique_ptr<imaging::cImage> IconImage;
    bool bIconLoaded = false;
    QImage screenshot_;
    QImage iconShown_;
    QPointF iconPosition_;   // picIconPositioning's top-left in picIcon, in pixels, unrounded
    QSizeF iconSize_;        // its size in pixels, unrounded
    QPoint dragStart_;
    PublicationFolder folder_;
};

} // namespace publishing
