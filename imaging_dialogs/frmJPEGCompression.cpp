/*
 * Lets the user pick a JPEG level, look at the result and write the file. ShowSave keeps the
 * picture and both file names in members before it starts the modal loop, and the button handlers
 * read them from there. Moving the slider drops the shown preview, and the preview and save
 * handlers take the level straight from the slider. A cancel is recorded in bCancelled, which
 * ShowSave turns into its answer once the loop ends.
 */
#include "imaging_dialogs/frmJPEGCompression.h"

#include "imaging/FileReplacement.h"
#include "imaging/ImagingError.h"
#include "imaging/SaveJPG.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/MessageBox.h"
#include "platform/Pointer.h"
#include "kit/DialogParts.h"
#include "storage/FileHelpers.h"
#include "storage/ScreenUnits.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

namespace imaging {

frmJPEGCompression::frmJPEGCompression(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("JPEG COMPRESSION"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(storage::TwipsSize(7800, 5796));
    kit::PaintWindowWhite(this);

    lblChooseLevel = new QLabel(QStringLiteral("Choose JPEG compression level:"), this);
    lblChooseLevel->move(storage::TwipsPoint(120, 120));
    scrCompression = new QScrollBar(Qt::Horizontal, this);
    scrCompression->setGeometry(storage::TwipsRect(2640, 120, 4575, 255));
    scrCompression->setRange(0, 100);
    scrCompression->setPageStep(10);
    // Set before the signal is connected: scrCompression_Change uses the label and the preview,
    // which do not exist yet. The label below therefore gets the matching "5 %" by hand.
    scrCompression->setValue(5);
    lblCompression = new QLabel(QStringLiteral("5 %"), this);
    lblCompression->move(storage::TwipsPoint(7440, 120));

    fmePreview = new QGroupBox(QStringLiteral("Preview of compressed picture:"), this);
    fmePreview->setGeometry(storage::TwipsRect(120, 600, 7575, 4575));
    // A child widget is cut off at its parent's edges, so a picture larger than this area shows in
    // part and can be dragged to reveal the rest.
    fmePreviewClip = new QWidget(fmePreview);
    fmePreviewClip->setGeometry(storage::TwipsRect(120, 240, 7335, 4215));
    picPreview = new QLabel(fmePreviewClip);
    picPreview->move(0, 0);
    picPreview->setCursor(Qt::OpenHandCursor);
    picPreview->installEventFilter(this);
    kit::PaintWindowWhite(picPreview);

    // Created after the group box, whose top edge it shares, so it is stacked above the box and
    // stays clickable.
    cmdPreview = new QPushButton(QStringLiteral("Display preview and estimate file size..."), this);
    cmdPreview->setGeometry(storage::TwipsRect(2640, 600, 3255, 375));
    cmdOK = new QPushButton(QStringLiteral("SAVE"), this);
    cmdOK->setGeometry(storage::TwipsRect(4920, 5280, 1215, 375));
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setGeometry(storage::TwipsRect(6360, 5280, 1215, 375));
    // Without auto-default, Enter goes to SAVE even while one of the other buttons has the focus.
    cmdCancel->setAutoDefault(false);
    cmdPreview->setAutoDefault(false);

    timerRefresh = new QTimer(this);
    timerRefresh->setInterval(300);
    timerRefresh->setSingleShot(true);
    connect(timerRefresh, &QTimer::timeout, this, [this] { update(); });

    connect(scrCompression, &QScrollBar::valueChanged, this, &frmJPEGCompression::scrCompression_Change);
    connect(cmdPreview, &QPushButton::clicked, this, &frmJPEGCompression::cmdPreview_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmJPEGCompression::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmJPEGCompression::reject);

    // Centred on the desktop's work area.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect area = screen->availableGeometry();
        // Needs the fixed size set above: taking off the dialog's own centre turns the screen's
        // centre into a top left corner.
        move(area.center() - rect().center());
    }
}

int frmJPEGCompression::ShowSave(const QImage& refImageToSave, const QString& valOutputFileName,
                                 const QString& valTempFileName, int valDefaultCompressionLevel)
{
    ImageToSave = refImageToSave;
    OutputFileName = valOutputFileName;
    TempFileName = valTempFileName;
    // A level outside 0 to 100 leaves the slider where it stands, which is 5 on a fresh dialog.
    if (valDefaultCompressionLevel >= 0 && valDefaultCompressionLevel <= 100)
        scrCompression->setValue(valDefaultCompressionLevel);
    bCancelled = false;
    timerRefresh->start();
    exec();
    // Level 0 is a valid answer, so a cancel needs the negative value.
    return bCancelled ? -1 : scrCompression->value();
}

// QDialog sends Esc and the close box here as well as the Cancel button. ShowSave ignores what
// exec() returns, so the flag must be set here.
void frmJPEGCompression::reject()
{
    bCancelled = true;
    QDialog::reject();
}

// The preview belongs to the former level, so it is emptied and shrunk to nothing until it is
// asked for again.
void frmJPEGCompression::scrCompression_Change(int value)
{
    lblCompression->setText(QString::number(value) + QStringLiteral(" %"));
    lblCompression->adjustSize();
    picPreview->clear();
    picPreview->resize(0, 0);
}

void frmJPEGCompression::cmdPreview_Click()
{
    platform::PointerOverride pointer{QCursor(Qt::WaitCursor)};
    try {
        // The arguments are those of cmdOK_Click except for the file name, so picture and size
        // match what SAVE would write at this level.
        SavePictureAsJPEG(ImageToSave, TempFileName, scrCompression->value(), 0, 0, 0, 0, false);
        pointer.restore();
        platform::LetEventsRun();
        QImage preview(TempFileName);
        // QImage reports a failed load by being null, not by throwing; the throw leads to the same
        // message box as a failed save.
        if (preview.isNull())
            throw ImagingError(ErrorFileAccess, QStringLiteral("The compressed picture cannot be read back"), TempFileName,
                               QStringLiteral("Loading the preview"));
        picPreview->setPixmap(QPixmap::fromImage(preview));
        picPreview->resize(preview.size());
        picPreview->move(0, 0);
        platform::MessageRequests sizeProblems;
        // Must come before the temporary file is deleted below.
        const QString size = storage::GetFileSizeText(TempFileName, sizeProblems);
        platform::ShowMessages(sizeProblems);
        platform::ShowMessage(QStringLiteral("The expected file size is: ") + size + QStringLiteral("."), platform::MessageIcon::None);
        DeleteFileClearingAttributes(TempFileName);
    } catch (const std::exception& error) {
        pointer.restore();
        platform::ShowErrorBox(QStringLiteral("Unable to display preview and estimate file size. It is very likely that the program folder is read-only."),
                               error, platform::MessageIcon::Warning);
    }
}

void frmJPEGCompression::cmdOK_Click()
{
    platform::PointerOverride pointer{QCursor(Qt::WaitCursor)};
    try {
        SavePictureAsJPEG(ImageToSave, OutputFileName, scrCompression->value(), 0, 0, 0, 0, false);
    } catch (const std::exception& error) {
        // The dialog stays open, so the author can pick another level or cancel.
        pointer.restore();
        platform::ShowErrorBox(QStringLiteral("Unable to save the picture as a JPEG file."), error);
        return;
    }
    pointer.restore();
    hide();
    // done() does not pass through reject(), so bCancelled stays false and ShowSave answers the
    // slider's level.
    done(QDialog::Accepted);
}

bool frmJPEGCompression::eventFilter(QObject* watched, QEvent* event)
{
    // The preview is dragged inside its frame with the left button.
    if (watched == picPreview) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton)
                dragStart = mouse->position().toPoint();
        } else if (event->type() == QEvent::MouseMove) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // During a move button() names no button, so the held ones are asked for.
            if (mouse->buttons() & Qt::LeftButton) {
                // Mouse positions are relative to the label, which itself moves, so dragStart
                // stays fixed for the whole drag. Grabbed at (50, 40) with the label at (0, 0), a
                // pointer at (60, 45) moves the label to (10, 5), and the grabbed point is under
                // the pointer again.
                picPreview->move(picPreview->pos() + mouse->position().toPoint() - dragStart);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace imaging
