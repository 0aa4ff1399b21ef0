/*
 * Asks for a JPEG compression level, shows on request what the picture looks like at that level,
 * and saves it. ShowSave stores the picture and both file names, then runs the dialog modally
 * while the button handlers use them. The preview goes through the temporary file, the final save
 * straight to the output file. The scroll bar holds the level throughout, and bCancelled tells
 * ShowSave whether to return it or -1.
 */
#include "imaging/windows/frmJPEGCompression.h"

#include "imaging/FileReplacement.h"
#include "imaging/ImagingError.h"
#include "imaging/SaveJPG.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/MessageBox.h"
#include "platform/Pointer.h"
#include "shell/kit/DialogParts.h"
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
namespace {

} // namespace

frmJPEGCompression::frmJPEGCompression(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("JPEG COMPRESSION"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(storage::TwipsSize(7800, 5796));
    kit::PaintWindowWhite(this);

    Label1 = new QLabel(QStringLiteral("Choose JPEG compression level:"), this);
    Label1->move(storage::TwipsPoint(120, 120));
    HScroll1 = new QScrollBar(Qt::Horizontal, this);
    HScroll1->setGeometry(storage::TwipsRect(2640, 120, 4575, 255));
    HScroll1->setRange(0, 100);
    HScroll1->setPageStep(10);
    HScroll1->setValue(5);
    lblCompression = new QLabel(QStringLiteral("5 %"), this);
    lblCompression->move(storage::TwipsPoint(7440, 120));

    Frame1 = new QGroupBox(QStringLiteral("Preview of compressed picture:"), this);
    Frame1->setGeometry(storage::TwipsRect(120, 600, 7575, 4575));
    // Child widgets are clipped to their parent, so Frame2 acts as a window onto a preview that
    // may be larger than itself.
    Frame2 = new QWidget(Frame1);
    Frame2->setGeometry(storage::TwipsRect(120, 240, 7335, 4215));
    Picture1 = new QLabel(Frame2);
    Picture1->move(0, 0);
    Picture1->setCursor(Qt::OpenHandCursor);
    // The label's mouse events pass through eventFilter, which makes the preview draggable.
    Picture1->installEventFilter(this);
    kit::PaintWindowWhite(Picture1);

    cmdPreview = new QPushButton(QStringLiteral("Display preview and estimate file size..."), this);
    cmdPreview->setGeometry(storage::TwipsRect(2640, 600, 3255, 375));
    cmdOK = new QPushButton(QStringLiteral("SAVE"), this);
    cmdOK->setGeometry(storage::TwipsRect(4920, 5280, 1215, 375));
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setGeometry(storage::TwipsRect(6360, 5280, 1215, 375));
    // Without auto-default on the other two buttons, focus on them does not take the default role
    // away from SAVE.
    cmdCancel->setAutoDefault(false);
    cmdPreview->setAutoDefault(false);

    timerRefresh = new QTimer(this);
    timerRefresh->setInterval(300);
    timerRefresh->setSingleShot(true);
    connect(timerRefresh, &QTimer::timeout, this, [this] { update(); });

    // Connected after the starting value is set, so HScroll1_Change does not run during
    // construction; the label's "5 %" is therefore written by hand and has to match.
    connect(HScroll1, &QScrollBar::valueChanged, this, &frmJPEGCompression::HScroll1_Change);
    connect(cmdPreview, &QPushButton::clicked, this, &frmJPEGCompression::cmdPreview_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmJPEGCompression::cmdOK_Click);
    // Escape and the window's close button also end in reject, so each way of leaving without
    // saving sets bCancelled.
    connect(cmdCancel, &QPushButton::clicked, this, &frmJPEGCompression::reject);

    // Centred on the desktop's work area.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
}

int frmJPEGCompression::ShowSave(const QImage& refImageToSave, const QString& valOutputFileName,
                                 const QString& valTempFileName, int valDefaultCompressionLevel)
{
    ImageToSave = refImageToSave;
    OutputFileName = valOutputFileName;
    TempFileName = valTempFileName;
    // A level outside 0 to 100 is ignored and the scroll bar keeps its current value.
    if (valDefaultCompressionLevel >= 0 && valDefaultCompressionLevel <= 100)
        HScroll1->setValue(valDefaultCompressionLevel);
    // Cleared on each call, as an earlier cancelled run would otherwise make this one return -1.
    bCancelled = false;
    // The timer can only fire once exec() runs the event loop; it then requests one repaint after
    // 300 ms.
    timerRefresh->start();
    exec();
    // -1 cannot be mistaken for a level, because the scroll bar's range starts at 0.
    return bCancelled ? -1 : HScroll1->value();
}

void frmJPEGCompression::reject()
{
    bCancelled = true;
    QDialog::reject();
}

void frmJPEGCompression::HScroll1_Change(int value)
{
    lblCompression->setText(QString::number(value) + QStringLiteral(" %"));
    // No layout manages this label, so it must be resized itself when "5 %" grows to "100 %".
    lblCompression->adjustSize();
    // The preview belongs to the previous level, so it is removed until the next one is requested.
    Picture1->clear();
    Picture1->resize(0, 0);
}

void frmJPEGCompression::cmdPreview_Click()
{
    platform::PointerOverride pointer{QCursor(Qt::WaitCursor)};
    try {
        SavePictureAsJPEG(ImageToSave, TempFileName, HScroll1->value(), 0, 0, 0, 0, false);
        // The wait cursor has to go before the message box below waits for the user.
        pointer.restore();
        platform::LetEventsRun();
        QImage preview(TempFileName);
        // QImage reports a failed load by being null, not by throwing, so the failure is raised
        // here to skip the steps that need a picture.
        if (preview.isNull())
            throw ImagingError(ErrorFileAccess, QStringLiteral("The compressed picture cannot be read back"), TempFileName,
                               QStringLiteral("Loading the preview"));
        Picture1->setPixmap(QPixmap::fromImage(preview));
        // The label takes the picture's full size, so parts beyond the frame can be dragged into
        // view.
        Picture1->resize(preview.size());
        Picture1->move(0, 0);
        // The size is read from the temporary file, so this must come before the file is deleted.
        // The preview itself is already in memory.
        platform::ShowMessage(QStringLiteral("The expected file size is: ") + storage::GetFileSizeText(TempFileName) + QStringLiteral("."),
                              platform::MessageIcon::None);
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
        SavePictureAsJPEG(ImageToSave, OutputFileName, HScroll1->value(), 0, 0, 0, 0, false);
    } catch (const std::exception& error) {
        // The dialog stays open, so the author can pick another level or cancel.
        pointer.restore();
        platform::ShowErrorBox(QStringLiteral("Unable to save the picture as a JPEG file."), error);
        return;
    }
    pointer.restore();
    hide();
    // Ends exec() with bCancelled still false, so ShowSave returns the level that was just saved.
    done(QDialog::Accepted);
}

bool frmJPEGCompression::eventFilter(QObject* watched, QEvent* event)
{
    // The preview is dragged inside its frame with the left button.
    if (watched == Picture1) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton)
                dragStart = mouse->position().toPoint();
        } else if (event->type() == QEvent::MouseMove) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->buttons() & Qt::LeftButton) {
                // Positions are relative to the label, which moves along. Pressed at (50, 40) and
                // moved to (60, 45), it shifts by (10, 5); the pointer is then over (50, 40)
                // again, so dragStart stays valid for the whole drag. Nothing limits the distance;
                // a new preview starts at (0, 0) again.
                Picture1->move(Picture1->pos() + mouse->position().toPoint() - dragStart);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace imaging
