#include "frame_editor/windows/frmThumbnails.h"

#include "frame_editor/windows/ThumbnailDrawing.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/FileLookup.h"
#include "platform/MessageBox.h"
#include "platform/Pointer.h"
#include "platform/SequentialFile.h"
#include "platform/TextColour.h"
#include "kit/VHSkinControl.h"
#include "storage/FileHelpers.h"
#include "storage/GameFolderConfinement.h"
#include "storage/ProjectFolder.h"
#include "storage/ProjectPaths.h"
#include "storage/ScreenUnits.h"
#include "storage/windows/FormHelpers.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QSet>
#include <QProgressBar>
#include <QTimer>

namespace frame_editor {
namespace {

// Each run takes the next number; a run that finds a later one after its pause has been
// overtaken by a refresh started inside that pause, and ends.
int runGeneration = 0;

// The frames of the Frames folder in its listing order (names without ".fme").
QStringList FramesInFolderOrder()
{
    QStringList frames = platform::VisibleFiles(storage::ProjectPaths().FramesPath, QStringLiteral("*.fme"));
    for (QString& frame : frames)
        frame.chop(4);
    return frames;
}

// The case-folded names of a folder's visible files that fit a pattern: looking a name up here
// answers what platform::FileExists answers for it, without a look at the disk per name.
QSet<QString> FoldedNames(const QStringList& names)
{
    QSet<QString> folded;
    folded.reserve(names.size());
    for (const QString& name : names)
        folded.insert(name.toCaseFolded());
    return folded;
}

bool HasWildcard(const QString& name)
{
    return name.contains(u'*') || name.contains(u'?');
}

// Whether the named file of the folder exists as platform::FileExists sees it; names with a
// wildcard, which it reads as patterns, are left to it.
bool ListedFileExists(const QSet<QString>& folded, const QString& folder, const QString& fileName)
{
    if (HasWildcard(fileName))
        return platform::FileExists(folder + fileName);
    return folded.contains(fileName.toCaseFolded());
}

// Deletes the thumbnails of frames that are not in the list (hidden ones too).
void RemoveThumbnailsOfVanishedFrames(const QStringList& frames)
{
    const storage::ProjectPathState& paths = storage::ProjectPaths();
    QStringList frameFiles;
    frameFiles.reserve(frames.size());
    for (const QString& frame : frames)
        frameFiles << frame + QStringLiteral(".fme");
    const QSet<QString> folded = FoldedNames(frameFiles);
    const QDir folder(paths.ThumbnailsPath);
    for (const QFileInfo& file : folder.entryInfoList(QDir::Files | QDir::Hidden)) {
        if (file.suffix().compare(QLatin1String("bmp"), Qt::CaseInsensitive) != 0 || file.fileName().size() <= 4)
            continue;
        const QString frame = file.fileName().left(file.fileName().size() - 4);
        if (!ListedFileExists(folded, paths.FramesPath, frame + QStringLiteral(".fme")))
            storage::DeleteFileIfExists(file.filePath());
    }
}

// Deletes the thumbnails of vanished frames and gives the frames without one, in the Frames
// folder's order. The Frames folder and the Thumbnails folder are each listed once.
QStringList FramesWithoutThumbnails()
{
    QStringList missing;
    try {
        const QStringList frames = FramesInFolderOrder();
        try {
            RemoveThumbnailsOfVanishedFrames(frames);
        } catch (const std::exception& error) {
            platform::ShowErrorBox(QStringLiteral("An error has occurred while removing the unused thumbnails."), error);
        }
        const QString thumbnails = storage::ProjectPaths().ThumbnailsPath;
        const QSet<QString> present = FoldedNames(platform::VisibleFiles(thumbnails, QStringLiteral("*.bmp")));
        for (const QString& frame : frames)
            if (!ListedFileExists(present, thumbnails, frame + QStringLiteral(".bmp")))
                missing << frame;
    } catch (const std::exception& error) {
        platform::ShowErrorBox(QStringLiteral("An error has occurred while preparing the list of the thumbnails that must be "
                                 "updated."),
                  error);
    }
    return missing;
}

QLabel* GreyLabel(const QString& text, QWidget* parent, int leftTwips, int topTwips)
{
    auto* label = new QLabel(text, parent);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(9);
    font.setBold(true);
    label->setFont(font);
    platform::SetTextColour(label, QColor(0xC0, 0xC0, 0xC0));
    label->move(storage::TwipsPoint(leftTwips, topTwips));
    label->adjustSize();
    return label;
}

} // namespace

std::function<void(frmThumbnails&, int)>& frmThumbnails::AfterDrawingHook()
{
    static std::function<void(frmThumbnails&, int)> hook;
    return hook;
}

frmThumbnails::frmThumbnails(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmThumbnails"));
    setModal(true);
    VHSkinControl1 = new kit::VHSkinControl(this);
    VHSkinControl1->setTitle(QStringLiteral("Please wait while generating the thumbnails..."));
    VHSkinControl1->setButtons(QStringLiteral("Cancel"));
    VHSkinControl1->setButtonMinimize(false);
    VHSkinControl1->setResizable(false);
    VHSkinControl1->move(0, 0);
    connect(VHSkinControl1, &kit::VHSkinControl::ClickRowButton, this, [this](const QString& caption) {
        if (caption.trimmed() == QLatin1String("cancel"))
            ClickCancel();
    });
    connect(VHSkinControl1, &kit::VHSkinControl::ClickClose, this, [this] { ClickCancel(); });

    WhiteFrame = new QWidget(VHSkinControl1);
    WhiteFrame->setObjectName(QStringLiteral("WhiteFrame"));
    WhiteFrame->setAutoFillBackground(true);
    WhiteFrame->setGeometry(storage::TwipsRect(120, 435, 6270, 2415));
    GreyLabel(QStringLiteral("Progess:"), WhiteFrame, 240, 240);
    ProgressBar1 = new QProgressBar(WhiteFrame);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setGeometry(storage::TwipsRect(1200, 240, 4935, 255));
    GreyLabel(QStringLiteral("Frame that is being processed:"), WhiteFrame, 240, 600);
    lblFrame = GreyLabel(QStringLiteral("..."), WhiteFrame, 3000, 600);
    lblFrame->setFixedWidth(storage::TwipsToPixels(6270 - 3000 - 120));
    GreyLabel(QStringLiteral("Thumbnail Preview:"), WhiteFrame, 240, 960);
    picThumb = new QLabel(WhiteFrame);
    picThumb->setGeometry(QRect(storage::TwipsPoint(2040, 960), QSize(ThumbnailWidth, ThumbnailHeight)));
    VHSkinControl1->ChangeSizeAccordingToWhiteFrame();
    setFixedSize(VHSkinControl1->size());
    storage::CenterFormOnScreen(this);
}

void frmThumbnails::RemoveUnusedThumbnails()
{
    try {
        RemoveThumbnailsOfVanishedFrames(FramesInFolderOrder());
    } catch (const std::exception& error) {
        platform::ShowErrorBox(QStringLiteral("An error has occurred while removing the unused thumbnails."), error);
    }
}

bool frmThumbnails::PrepareThumbsToUpdate()
{
    FramesToDraw = FramesWithoutThumbnails();
    return !FramesToDraw.isEmpty();
}

void frmThumbnails::CreateMissingThumbnails()
{
    const int generation = ++runGeneration;
    running_ = true;
    try {
        if (storage::LeadsOutsideProject(storage::ProjectPaths().ThumbnailsPath))
            throw platform::Error(QStringLiteral("The folder leads outside the project folder through a link."),
                                  storage::ProjectPaths().ThumbnailsPath);
        platform::SequentialWriter version;
        version.writeString(storage::EditorVersionText());
        version.save(storage::ProjectPaths().ThumbnailsPath + QStringLiteral("Version"));
        bAbortGeneration = false;
        platform::LetEventsRun();
        const int count = int(FramesToDraw.size());
        for (int i = 0; i < count && generation == runGeneration; ++i) {
            const QString& frame = FramesToDraw.at(i);
            ProgressBar1->setValue(int(double(i) / count * 100));
            lblFrame->setText(frame);
            const QImage thumbnail = DrawFrameThumbnail(frame);
            picThumb->setPixmap(QPixmap::fromImage(thumbnail));
            platform::LetEventsRun();
            if (AfterDrawingHook())
                AfterDrawingHook()(*this, i);
            if (bAbortGeneration || generation != runGeneration)
                break;
            // Written whole beside its place and renamed: a link in the thumbnail's place is replaced,
            // never written through.
            QByteArray picture;
            QBuffer buffer(&picture);
            buffer.open(QIODevice::WriteOnly);
            if (!thumbnail.save(&buffer, "BMP"))
                throw platform::Error(QStringLiteral("The thumbnail could not be saved."), ThumbnailPath(frame));
            platform::WriteFileAtomically(ThumbnailPath(frame), picture);
        }
    } catch (const std::exception& error) {
        platform::ShowErrorBox(QStringLiteral("An error has occurred while generating thumbnails."), error);
    }
    running_ = false;
    if (isVisible())
        accept();
}

void frmThumbnails::ClickCancel()
{
    if (platform::ShowMessage(QStringLiteral("Do you really want to abort? (not recommended)"),
                              platform::MessageIcon::Question, QStringLiteral("Abort?"), platform::MessageButtons::YesNo)
        == platform::AnswerYes)
        bAbortGeneration = true;
}

void frmThumbnails::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The run starts once the window is on screen and ends by closing it.
    QTimer::singleShot(0, this, [this] {
        if (!running_) {
            platform::PointerOverride busy;
            CreateMissingThumbnails();
        }
    });
}

void frmThumbnails::keyPressEvent(QKeyEvent* event)
{
    // Esc is the Cancel button; the window has no other way out.
    if (event->key() == Qt::Key_Escape) {
        ClickCancel();
        return;
    }
    QDialog::keyPressEvent(event);
}

void RefreshThumbnails(QWidget* owner)
{
    frmThumbnails generator(owner);
    if (!generator.PrepareThumbsToUpdate())
        return;
    if (generator.FramesToDraw.size() < 3) {
        generator.CreateMissingThumbnails();
        return;
    }
    generator.exec();
}

} // namespace frame_editor
