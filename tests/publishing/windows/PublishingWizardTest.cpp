/*
 * Drives the publishing wizard from its availability check to the hand-off of a finished
 * publication. The wizard fetches a settings text from the service, which decides whether it goes
 * on to step 1 or closes with a box, and supplies the texts and addresses used later. Step 2 takes
 * the two pictures and step 3 the agreement to the terms; Finish then passes a PublicationHandOff
 * to the run starter, which the fixture only records. Tests call open() before they click through
 * the steps, while the picture tests load files into a wizard that is not shown. Picture picker,
 * run starter, service address and project settings are shared by all wizards, so SetUp sets them
 * for each test.
 */
#include "../LoopbackServers.h"
#include "MetafileFixtures.h"

#include "platform/SettingsStore.h"
#include "platform/SkinnedMessageBox.h"
#include "publishing/PublishingSettings.h"
#include "publishing/windows/frmPublishingOptions.h"
#include "tests/fixtures_support/windows/WindowPictures.h"
#include "kit/VHSkinControl.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"
#include "storage/TextCipher.h"
#include "TempFolder.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTimer>
#include <gtest/gtest.h>

using namespace publishing;
using namespace publishing_test;

namespace {

// The default has blanks and capitals around the value, and the wizard has to accept it as
// available all the same.
QByteArray ServiceFileText(const QString& available = " TRUE ")
{
    // The request and failure addresses are stored encrypted, while the claim address is plain.
    // The doubled backslashes of the literals are two backslashes in the text, which the wizard
    // shows as a line break.
    return "[v1]\r\nIsAvailable=" + available.toUtf8() + "\r\nMessageTitle=Closed\r\nMessageBody=Come back later\r\n"
           "RequestURL=" + storage::EncryptText93Trimmed("http://127.0.0.1:1/account?x=1", 0).toLatin1() + "\r\n"
           "FailureURL=" + storage::EncryptText93Trimmed("http://127.0.0.1:1/cancel?code={0}", 0).toLatin1() + "\r\n"
           "IntroTitle=Welcome\r\nIntro=First line\\\\Second line\r\nAboutTitle=About us\r\nAbout=We host games.\r\n"
           "TermsAndConditions=Be nice.\\\\Really.\r\nConfirmationTitle=Done\r\nConfirmationText=Code {0}\r\n"
           "ClaimOwnershipButtonText=Claim it\r\nClaimOwnershipURL=http://127.0.0.1:1/claim?c={0}\r\n";
}

// Settings in a folder of the test, the service on loopback, boxes recorded, pictures in a frames
// folder and picked by name.
class PublishingWizard : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::SettingsStore::SetDefaultRootFolder(settings_.path());
        // Needed for each test, as UnavailableOrUnreachableServiceClosesTheWizard points the
        // address at a closed port.
        SetServiceAddress(service.base());
        SetServiceTimeoutMilliseconds(3000);
        storage::ProjectPaths().FramesPath = frames.mkdir("Frames");
        // With 3 a landscape screenshot is stretched without being turned;
        // LandscapeScreenshotsTurnCounterClockwise also tries 2.
        storage::ProjectSettings().TargetPlatform = 3;
        // Takes the place of the file dialog. Each click uses up the first entry of `picks`, so
        // entries must stand in click order; with none left, the proposed name is returned.
        frmPublishingOptions::SetPicturePicker([this](int, const QString& proposed) {
            return picks.isEmpty() ? proposed : picks.takeFirst();
        });
        // Finish therefore opens no publishing window, and the publication folder stays for the
        // test to inspect and remove.
        frmPublishingOptions::SetRunStarter([this](QWidget*, const PublicationHandOff& handOff) { handOffs.append(handOff); });
        service.pages["/wexla.ini"] = ServiceFileText();
    }
    void TearDown() override
    {
        // Both functions capture this fixture and must not outlive it.
        frmPublishingOptions::SetPicturePicker({});
        frmPublishingOptions::SetRunStarter({});
        platform::SettingsStore::SetDefaultRootFolder(QString());
        storage::ProjectPaths().FramesPath.clear();
        storage::ProjectSettings().TargetPlatform = 0;
    }

    // Writes a bitmap into the frames folder and returns the bare name, the form in which the
    // picker answers. Without `colour`, the whole picture has one plain colour.
    QString picture(const QString& name, QSize size, std::function<QColor(int x, int y)> colour = {})
    {
        QImage image(size, QImage::Format_RGB888);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                image.setPixelColor(x, y, colour ? colour(x, y) : QColor(200, 100, 50));
        image.save(frames.file("Frames/" + name), "BMP");
        return name;
    }

    // Shows the wizard and waits for the availability check to end (a step or the close).
    void open(frmPublishingOptions& wizard)
    {
        // The step is 0 until the check succeeds. The wizard has to be shown first, or the wait
        // would take it for closed and end at once; the 8 seconds leave room for the 3 second
        // service limit.
        wizard.show();
        platform::Wait(8000, [&] { return wizard.iCurrentStep() != 0 || !wizard.isVisible(); });
    }

    // A wizard at step 2 with both pictures chosen.
    void toPictures(frmPublishingOptions& wizard)
    {
        open(wizard);
        ASSERT_EQ(wizard.iCurrentStep(), 1);
        wizard.ClickRowButton("next >>");
        // The screenshot is clicked first and the icon second, so their names are queued in that
        // order.
        picks = {picture("shot.bmp", {200, 100}), picture("icon.bmp", {80, 80})};
        wizard.ARPictureSelect1->click();
        wizard.ARPictureSelect2->click();
    }

    QTemporaryDir settings_;
    TempFolder frames;
    HttpService service;
    platform::ScopedRecordingSkinnedMessageBox boxes;
    QStringList picks;
    QList<PublicationHandOff> handOffs;
};

TEST_F(PublishingWizard, WalksThroughTheStepsWithTheServiceTexts)
{
    frmPublishingOptions wizard;
    EXPECT_EQ(wizard.VHSkinControl1->Title(), "Publish to Wexla");
    EXPECT_EQ(wizard.VHSkinControl1->Buttons(), "Cancel");
    open(wizard);
    ASSERT_EQ(wizard.iCurrentStep(), 1);
    EXPECT_EQ(service.requests, QStringList{"/wexla.ini"});
    EXPECT_EQ(wizard.VHSkinControl1->Buttons(), "Next >>,    Cancel");
    EXPECT_EQ(wizard.lblIntroTitle->text(), "Welcome");
    // The label receives \r\n for the two backslashes, while toPlainText() in the next check
    // returns a plain \n.
    EXPECT_EQ(wizard.lblIntro->text(), "First line\r\nSecond line");
    EXPECT_EQ(wizard.txtTermsAndConditions->toPlainText(), "Be nice.\nReally.");
    // The address appears in clear again, so it was decrypted on reading.
    EXPECT_EQ(wizard.sRequestURL(), "http://127.0.0.1:1/account?x=1");
    EXPECT_EQ(wizard.sFailureURL(), "http://127.0.0.1:1/cancel?code={0}");
    EXPECT_EQ(wizard.sConfirmationText(), "Code {0}");
    // The copy of the service file went again.
    EXPECT_TRUE(QDir(wizard.Folder().path()).entryList(QDir::Files).isEmpty());

    wizard.ClickRowButton("next >>");
    EXPECT_EQ(wizard.VHSkinControl1->Buttons(), "<< Back,    Next >>,    Cancel");
    // The button list separates its captions by a comma and blanks, so a click may carry leading
    // blanks; these are ignored, as is the case of the caption.
    wizard.ClickRowButton("    next >>");
    // Without both pictures the step does not change and a box asks for them.
    EXPECT_EQ(wizard.iCurrentStep(), 2);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "Please choose the pictures");
    wizard.ClickRowButton("<< back");
    EXPECT_EQ(wizard.iCurrentStep(), 1);
    wizard.ClickRowButton("next >>");

    picks = {picture("shot.bmp", {200, 100}), picture("icon.bmp", {80, 80})};
    wizard.ARPictureSelect1->click();
    EXPECT_EQ(wizard.ARPictureSelect1->text(), "shot.bmp");
    wizard.ARPictureSelect2->click();
    wizard.ClickRowButton("next >>");
    EXPECT_EQ(wizard.iCurrentStep(), 3);
    EXPECT_EQ(wizard.VHSkinControl1->Buttons(), "<< Back,    Finish,    Cancel");
    // The terms are not ticked yet, so Finish shows a box and hands nothing over.
    wizard.ClickRowButton("finish");
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[1].title, "Please agree with the terms");
    EXPECT_TRUE(handOffs.isEmpty());
    // The wizard was neither cancelled nor finished, so the test removes its folder itself.
    PublicationFolder(wizard.Folder()).Remove();
}

TEST_F(PublishingWizard, UnavailableOrUnreachableServiceClosesTheWizard)
{
    struct Case {
        const char* name;
        std::optional<QByteArray> page; // nothing: no page (the 404 error page)
        QString title;
        QString textStart;
    };
    // The error page and the garbled text hold no usable entry and count as not available, with an
    // empty title and text in the box. A blank answer counts as no connection instead. The garbled
    // text begins with a zero byte, so its length is given: 7 bytes up to the line break and 11
    // for the key make 18.
    const QList<Case> cases = {
        {"error page", std::nullopt, "", ""},
        {"not available", ServiceFileText("no"), "Closed", "Come back later"},
        {"blank answer", QByteArray("  \r\n "), "No Internet Connection Found", "Varnholt was unable to check"},
        {"garbled", QByteArray("\x00\xff[v1\r\nIsAvailable", 18), "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service.pages.remove("/wexla.ini");
        if (c.page)
            service.pages["/wexla.ini"] = *c.page;
        // The recorder is shared by all cases, and each one must add exactly one box.
        const qsizetype before = boxes.shown().size();
        frmPublishingOptions wizard;
        open(wizard);
        EXPECT_FALSE(wizard.isVisible());
        ASSERT_EQ(boxes.shown().size(), before + 1);
        EXPECT_EQ(boxes.shown().last().title, c.title);
        const QString text = boxes.shown().last().text;
        EXPECT_TRUE(c.textStart.isEmpty() ? text.isEmpty() : text.startsWith(c.textStart)) << text.toStdString();
        PublicationFolder(wizard.Folder()).Remove();
    }

    // Listening gives a port that is free, and closing it again means that nobody answers there.
    // The address has to be built in between, because serverPort() is 0 once the server is closed.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    SetServiceAddress("http://127.0.0.1:" + QString::number(closed.serverPort()));
    closed.close();
    frmPublishingOptions wizard;
    open(wizard);
    EXPECT_FALSE(wizard.isVisible());
    EXPECT_EQ(boxes.shown().last().title, "No Internet Connection Found");
    EXPECT_FALSE(boxes.shown().last().text.endsWith("\r\n\r\n")); // the system's description follows
}

TEST_F(PublishingWizard, CancelDuringTheDownloadWaitsForIt)
{
    // In the first pass the answer arrives 100 milliseconds after the cancel, in the second the
    // request runs into its 500 millisecond limit.
    for (const bool downloadFails : {false, true}) {
        SCOPED_TRACE(downloadFails);
        SetServiceTimeoutMilliseconds(downloadFails ? 500 : 3000);
        service.holdAnswers = true;
        frmPublishingOptions wizard;
        bool sawWait = false;
        // The author cancels while the request waits; the answer comes (or not) afterwards.
        service.onRequest = [&] {
            EXPECT_TRUE(wizard.bCheckingAvailability());
            wizard.ClickRowButton("cancel");
            // A cancel does not close the wizard while the request is pending: the skin is hidden
            // and the waiting text shown until the request ends.
            sawWait = wizard.isVisible() && !wizard.VHSkinControl1->isVisible()
                      && wizard.lblPleaseWait->text() == "Please wait about 20 seconds for the connection to timeout...";
            if (!downloadFails)
                QTimer::singleShot(100, [&] { service.release(); });
        };
        open(wizard);
        EXPECT_TRUE(sawWait);
        EXPECT_FALSE(wizard.isVisible());
        if (downloadFails) {
            // The first pass showed no box, so one is the total for both. A failed connection is
            // still reported after a cancel, while a late answer is dropped silently.
            ASSERT_EQ(boxes.shown().size(), 1);
            EXPECT_EQ(boxes.shown()[0].title, "No Internet Connection Found");
        } else {
            EXPECT_TRUE(boxes.shown().isEmpty());
        }
        // The handler refers to variables of this pass and has to go before they do.
        service.onRequest = {};
        PublicationFolder(wizard.Folder()).Remove();
    }
}

TEST_F(PublishingWizard, CancelOrCloseBeforeTheCheckFetchesNothing)
{
    for (const bool viaClose : {false, true}) {
        frmPublishingOptions wizard;
        const QString folder = wizard.Folder().path();
        wizard.show();
        if (viaClose)
            wizard.ClickClose();
        else
            wizard.ClickRowButton("cancel");
        // Both ways close the wizard at once and remove its folder, because no request is pending
        // yet.
        EXPECT_FALSE(wizard.isVisible());
        EXPECT_FALSE(QFileInfo::exists(folder));
        // Long enough for a check that was only postponed to show up in the recorded requests.
        platform::Wait(1500);
        EXPECT_TRUE(service.requests.isEmpty());
        PublicationFolder(wizard.Folder()).Remove();
    }
    // Closed with the close button mid-download: the request ends and nothing more happens.
    service.holdAnswers = true;
    frmPublishingOptions wizard;
    // The close button differs from Cancel here: it ends the pending request without the waiting
    // text, and no connection box follows.
    service.onRequest = [&] { wizard.ClickClose(); };
    open(wizard);
    EXPECT_FALSE(wizard.isVisible());
    EXPECT_FALSE(wizard.bCheckingAvailability());
    EXPECT_EQ(wizard.iCurrentStep(), 0);
    EXPECT_TRUE(boxes.shown().isEmpty());
    PublicationFolder(wizard.Folder()).Remove();
}

TEST_F(PublishingWizard, ThumbnailZoom)
{
    struct Case {
        QSize picture;
        int zoom;
        QSize shown; // empty: hidden
    };
    // Zoom 0 fits the picture to the 60 x 58 thumbnail and zoom 10 shows it at its own size. At
    // zoom 0, 40 x 100 grows by 1.5 to 60 x 150, while 100 x 100 shrinks to the height of 58. By
    // the first rule 3 x 100 would become 60 x 2000, and it is hidden; at zoom 10 it is shown. The
    // two pictures with a side of one pixel are hidden at the zooms tried.
    const QList<Case> cases = {
        {{40, 100}, 0, {60, 150}}, {{40, 100}, 10, {40, 100}}, {{100, 100}, 0, {58, 58}},
        {{3, 100}, 0, {}},         {{3, 100}, 10, {3, 100}},   {{1, 100}, 10, {}},
        {{100, 1}, 5, {}},
    };
    frmPublishingOptions wizard;
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1x%2 at %3").arg(c.picture.width()).arg(c.picture.height()).arg(c.zoom).toStdString());
        wizard.LoadIconPicture(storage::ProjectPaths().FramesPath + picture("t.bmp", c.picture));
        wizard.scrZoom->setValue(c.zoom);
        // Called directly because a slider reports no change when it is set to the value it
        // already has, as happens between the two neighbouring cases at zoom 0.
        wizard.UpdateIconZoom();
        // The wizard is not shown in this test, so visibility is asked relative to the step's
        // page.
        EXPECT_EQ(wizard.picIcon->isVisibleTo(wizard.Step2), !c.shown.isEmpty());
        if (!c.shown.isEmpty()) {
            EXPECT_EQ(wizard.IconPictureSize(), c.shown);
        }
    }
    // A 100 x 100 picture leaves two black columns in the thumbnail wherever it lies.
    wizard.LoadIconPicture(storage::ProjectPaths().FramesPath + picture("w.bmp", {100, 100}, [](int, int) { return Qt::white; }));
    const QImage icon = wizard.IconImageAsShown();
    int blackColumns = 0;
    // Row 29 lies halfway down the 58 rows. The white picture is 58 wide in a thumbnail of 60, so
    // 60 - 58 = 2 columns stay black.
    for (int x = 0; x < icon.width(); ++x)
        blackColumns += icon.pixelColor(x, 29) == QColor(Qt::black) ? 1 : 0;
    EXPECT_EQ(blackColumns, 2);

    const qsizetype before = boxes.shown().size();
    // The file starts like a bitmap but holds no picture data, so loading must end in a box.
    frames.write("Frames/broken.bmp", "BM not a picture");
    wizard.LoadIconPicture(storage::ProjectPaths().FramesPath + "broken.bmp");
    ASSERT_EQ(boxes.shown().size(), before + 1);
    EXPECT_EQ(boxes.shown().last().title, "Invalid File");
    PublicationFolder(wizard.Folder()).Remove();
}

TEST_F(PublishingWizard, LandscapeScreenshotsTurnCounterClockwise)
{
    // Left half red, right half blue.
    const QString name = picture("half.bmp", {200, 100}, [](int x, int) { return x < 100 ? Qt::red : Qt::blue; });
    // The same picture is loaded for both platforms: 2 turns it before scaling, 3 only stretches
    // it. Both results are 108 x 152, so the colours near the edges have to tell them apart.
    for (const int target : {2, 3}) {
        storage::ProjectSettings().TargetPlatform = target;
        frmPublishingOptions wizard;
        wizard.LoadScreenshotPicture(storage::ProjectPaths().FramesPath + name);
        const QImage shot = wizard.ScreenshotImage();
        ASSERT_EQ(shot.size(), QSize(108, 152));
        if (target == 2) {
            // A quarter turn counter-clockwise brings the right half to the top.
            EXPECT_EQ(shot.pixelColor(54, 10), QColor(Qt::blue));
            EXPECT_EQ(shot.pixelColor(54, 140), QColor(Qt::red));
        } else {
            EXPECT_EQ(shot.pixelColor(10, 76), QColor(Qt::red));
            EXPECT_EQ(shot.pixelColor(100, 76), QColor(Qt::blue));
        }
        PublicationFolder(wizard.Folder()).Remove();
    }
}

TEST_F(PublishingWizard, WmfAndEmfPicturesShowTheirDrawing)
{
    // The Inkscape drawings (320 x 240): the screenshot stretched to 108 x 152, the icon's
    // thumbnail showing the red, blue and green of the drawing.
    for (const char* name : {"scene.wmf", "scene.emf"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(metafile_fixtures::CopyTo(QLatin1String(name), frames.file("Frames/" + QLatin1String(name))));
        frmPublishingOptions wizard;
        wizard.LoadScreenshotPicture(storage::ProjectPaths().FramesPath + QLatin1String(name));
        const QImage shot = wizard.picScreenshot->pixmap().toImage();
        ASSERT_EQ(shot.size(), QSize(108, 152));
        for (const auto& probe : metafile_fixtures::BroadProbes) {
            // Scales a point of the 320 x 240 drawing to the stretched screenshot: (160, 120)
            // becomes (54, 76).
            const QPoint at(probe.at.x() * 108 / 320, probe.at.y() * 152 / 240);
            EXPECT_TRUE(metafile_fixtures::Near(shot.pixelColor(at), probe.colour, 40))
                << probe.what << " shows " << shot.pixelColor(at).name().toStdString();
        }
        wizard.LoadIconPicture(storage::ProjectPaths().FramesPath + QLatin1String(name));
        EXPECT_TRUE(boxes.shown().isEmpty());
        const QImage icon = wizard.picIconPositioning->pixmap().toImage();
        ASSERT_FALSE(icon.isNull());
        for (const auto& probe : metafile_fixtures::BroadProbes) {
            // The icon's scale and position are not assumed here, so the test counts matching
            // pixels anywhere and wants each colour on more than a twentieth of the area.
            int pixels = 0;
            for (int y = 0; y < icon.height(); ++y)
                for (int x = 0; x < icon.width(); ++x)
                    pixels += metafile_fixtures::Near(icon.pixelColor(x, y), probe.colour, 40) ? 1 : 0;
            EXPECT_GT(pixels, icon.width() * icon.height() / 20) << probe.what;
        }
        PublicationFolder(wizard.Folder()).Remove();
    }
}

TEST_F(PublishingWizard, FinishWritesBothPicturesAsBaselineJpegs)
{
    frmPublishingOptions wizard;
    toPictures(wizard);
    wizard.ClickRowButton("next >>");
    // Without this tick Finish would only show the box about the terms.
    wizard.chkIAgree->setChecked(true);
    wizard.ClickRowButton("finish");
    ASSERT_EQ(handOffs.size(), 1);
    EXPECT_FALSE(wizard.isVisible());
    const PublicationHandOff& handOff = handOffs[0];
    EXPECT_EQ(handOff.requestURL, "http://127.0.0.1:1/account?x=1");
    EXPECT_EQ(handOff.claimOwnershipButtonText, "Claim it");
    // The group and other users must not be able to read the publication folder.
    EXPECT_EQ(QFileInfo(handOff.publicationFolder).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
    const QList<std::pair<QString, QString>> pictures = {{"_screenshot.jpg", "108 152"}, {"_icon.jpg", "60 58"}};
    for (const auto& [name, size] : pictures) {
        const QString path = handOff.publicationFolder + name;
        QProcess identify;
        // Needs the ImageMagick program `identify`. The format prints width, height, quality,
        // sampling factors and interlacing; the screenshot has to give "108 152 85 1x1,1x1,1x1
        // None", which means quality 85, colour at full resolution and no progressive scans.
        identify.start("identify", {"-format", "%w %h %Q %[jpeg:sampling-factor] %[interlace]", path});
        ASSERT_TRUE(identify.waitForFinished(20000));
        EXPECT_EQ(QString::fromLatin1(identify.readAllStandardOutput()).trimmed(), size + " 85 1x1,1x1,1x1 None");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // FF C0 marks the frame header of a baseline JPEG and FF C2 that of a progressive one.
        EXPECT_TRUE(bytes.contains("\xFF\xC0")) << "baseline frame";
        EXPECT_FALSE(bytes.contains("\xFF\xC2"));
    }
    // No bitmap from the conversion may be left beside the JPEG.
    EXPECT_FALSE(QFileInfo::exists(handOff.publicationFolder + "_screenshot.jpg.bmp"));
    // After Finish the folder belongs to whoever takes the hand-off; the recording starter leaves
    // it alone, so the test removes it.
    QDir(handOff.publicationFolder).removeRecursively();
}

} // namespace

namespace {

// Every caption of the window's pages fits its control and its page: nothing is cut.
void ExpectNoClippedText(QWidget* page)
{
    for (QWidget* control : page->findChildren<QWidget*>()) {
        // Controls that are hidden on their page are skipped. Asking relative to the page keeps
        // the check independent of whether the window itself is shown.
        if (!control->isVisibleTo(page))
            continue;
        const QRect area = control->geometry();
        const QRect parent = control->parentWidget()->rect();
        EXPECT_TRUE(parent.contains(area)) << control->objectName().toStdString();
        const auto* label = qobject_cast<QLabel*>(control);
        // Text on one line, in labels and buttons, is limited by its width. Wrapped labels are
        // instead measured by the height they need at their present width.
        const bool fixedText = (label && !label->wordWrap() && !label->text().isEmpty())
                               || qobject_cast<QAbstractButton*>(control);
        if (fixedText) {
            EXPECT_GE(area.width(), control->sizeHint().width()) << control->objectName().toStdString();
        }
        if (label && label->wordWrap()) {
            EXPECT_GE(area.height(), label->heightForWidth(area.width())) << control->objectName().toStdString();
        }
    }
}

} // namespace

TEST_F(PublishingWizard, NoStepCutsItsText)
{
    QByteArray long_ = ServiceFileText();
    // Lengthens the introduction to eight sentences so that wrapping is put to the test. The
    // equals sign in the search text keeps the IntroTitle entry untouched.
    long_.replace("Intro=First line", "Intro=" + QByteArray("A long introduction that goes on and on. ").repeated(8));
    service.pages["/wexla.ini"] = long_;
    frmPublishingOptions wizard;
    toPictures(wizard);
    for (QWidget* step : {wizard.Step0, wizard.Step1, wizard.Step2, wizard.Step3}) {
        SCOPED_TRACE(step->objectName().toStdString());
        // The pages are switched directly, not through the buttons. Pending layout events have to
        // run before the measuring, or the geometry could still be that from before the switch.
        wizard.SSTab1->setCurrentWidget(step);
        QCoreApplication::sendPostedEvents();
        platform::LetEventsRun();
        ExpectNoClippedText(step);
    }
    PublicationFolder(wizard.Folder()).Remove();
}

TEST_F(PublishingWizard, TheStepsLookAsRecorded)
{
    frmPublishingOptions wizard;
    open(wizard);
    ASSERT_EQ(wizard.iCurrentStep(), 1);
    // The pictures contain the texts of ServiceFileText() and the chosen file names, so a change
    // to either also needs new recorded pictures.
    window_pictures::ExpectRecordedPicture(&wizard, "publishing-wizard-step1");
    wizard.ClickRowButton("next >>");
    picks = {picture("shot.bmp", {200, 100}), picture("icon.bmp", {80, 80})};
    wizard.ARPictureSelect1->click();
    wizard.ARPictureSelect2->click();
    window_pictures::ExpectRecordedPicture(&wizard, "publishing-wizard-step2");
    wizard.ClickRowButton("next >>");
    window_pictures::ExpectRecordedPicture(&wizard, "publishing-wizard-step3");
    PublicationFolder(wizard.Folder()).Remove();
}
