#pragma once
// Making the frames' missing thumbnails. Every display of thumbnails first deletes the
// thumbnails of vanished frames and lists the frames that have none; one or two are drawn without
// a window, three or more in a modal progress window with a live preview and a Cancel button.
// Generation runs on the user-interface thread and lets events run once per frame, which is
// where Cancel is answered. A refresh that starts inside another's pause ends the other.
#include <QDialog>
#include <QStringList>
#include <functional>

class QLabel;
class QProgressBar;

namespace kit {
class VHSkinControl;
}

namespace frame_editor {

class frmThumbnails : public QDialog {
public:
    explicit frmThumbnails(QWidget* parent = nullptr);

    // Deletes the thumbnails of vanished frames, fills FramesToDraw with every frame without one (in the
    // Frames folder's order) and says whether there is any.
    bool PrepareThumbsToUpdate();
    static void RemoveUnusedThumbnails();
    // Draws and saves a thumbnail for every frame of FramesToDraw (writing "Version" first); a frame that
    // cannot be drawn gets the empty card and the run goes on.
    void CreateMissingThumbnails();
    // Asks whether to abort; Yes stops the run after the frame being drawn, which is not saved.
    void ClickCancel();

    QStringList FramesToDraw;
    bool bAbortGeneration = false;

    kit::VHSkinControl* VHSkinControl1 = nullptr;
    QWidget* WhiteFrame = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* lblFrame = nullptr;
    QLabel* picThumb = nullptr;

    // For tests: called in the pause after each frame has been drawn (index from 0).
    static std::function<void(frmThumbnails& window, int index)>& AfterDrawingHook();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool running_ = false;
};

// The refresh sequence of every thumbnail display: nothing when no thumbnail is missing, fewer
// than three made without a window, more in the modal progress window. Returns when done.
void RefreshThumbnails(QWidget* owner = nullptr);

} // namespace frame_editor
