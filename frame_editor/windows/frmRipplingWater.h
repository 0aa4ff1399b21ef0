#pragma once
// The rippling-water wizard of one frame: step 1 draws the water rectangle on the frame's
// picture, step 2 paints the water black on a copy of it, step 3 sets the waves' size, speed and
// direction over a live preview. "Finish" writes the frame's ".rwe" settings and its 1-bit ".rwm"
// mask, both or neither. The preview is the game's own water (scripting::RipplingWaterPictures).
#include "scripting/RipplingWater.h"

#include <QDialog>
#include <QImage>
#include <QRect>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;
class QTimer;
class QWidget;

namespace frame_editor {

// A picture box: shows its image at its top left and hands its mouse events to the wizard. The
// rectangle shape of step 1 is drawn over it when set.
class WizardPicture : public QWidget {
public:
    explicit WizardPicture(QWidget* parent);

    QImage image;
    // The rectangle shape (dark red border, 2 pixels wide); empty: not shown.
    QRect selection;
    std::function<void(QMouseEvent*)> onPress;
    std::function<void(QMouseEvent*)> onMove;
    std::function<void(QMouseEvent*)> onRelease;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class frmRipplingWater : public QDialog {
public:
    // mainMenu: the window the wizard is placed against (may be null).
    explicit frmRipplingWater(QWidget* mainMenu = nullptr);

    // Checks the frame (nothing happens for an empty name or a frame without settings); when it has
    // a picture background that is not tiled and exists, shows the wizard modally at step 1 and
    // returns when it is hidden or closed. Finishing writes that frame's effect.
    void ShowWizard(const QString& frame);
    // Whitens the mask's bottom rows, prepares the masked copy and starts the 30 ms preview.
    void StartPreview();
    // Writes the wizard's frame's ".rwe" and ".rwm" (both or neither); a failure is reported.
    void SaveWaveEffect();

    // Button handlers, as the buttons call them (tests drive them directly too).
    void cmdNext_Click();
    void cmdCancel_Click(); // Cancel
    void cmdReset_Click(); // Reset
    void cmdFinish_Click(); // Finish
    void BrushSize_Click();
    void TimerPreview_Timer();

    // The water rectangle in pixels of the frame's picture.
    QRect Selection() const { return Pic1->selection; }

    // Window state.
    int iStep = 0;
    int iBrushSize = 3;
    bool bSelecting = false;
    int iStartX = 0;
    int iStartY = 0;
    float LastX = 0;
    float LastY = 0;

    // Controls.
    QWidget* PicWiz[3] = {};
    WizardPicture* Pic1 = nullptr;
    WizardPicture* PicDraw = nullptr;
    WizardPicture* PicPreview = nullptr;
    QImage PicMask;
    QWidget* fmeButtons = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdReset = nullptr;
    QPushButton* cmdFinish = nullptr;
    // Indexes 0, 1, 8, 20 and 60, as the pen widths less one.
    QRadioButton* BrushSize[5] = {};
    QCheckBox* chkEraser = nullptr;
    QRadioButton* optDirection[2] = {};
    QSlider* scrWavesSize = nullptr;
    QSlider* scrSpeed = nullptr;
    QLabel* lblWavesSize = nullptr;
    QLabel* lblSpeed = nullptr;
    QTimer* TimerPreview = nullptr;

    // The preview's pictures (the original, the masked copy and the water shown).
    const scripting::RipplingWaterPictures& Preview() const { return preview_; }

public slots:
    void reject() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void Pic1_MouseDown(QMouseEvent* event);
    void Pic1_MouseMove(QMouseEvent* event);
    void PicDraw_MouseDown(QMouseEvent* event);
    void PicDraw_MouseMove(QMouseEvent* event);
    void PaintStroke(float x, float y);
    void RedrawFromPicture();
    void ShowStep(int step, QWidget* picture);
    void PlaceWindow(QWidget* panel, QWidget* picture);
    void HideWizard();

    QWidget* mainMenu_;
    QString frame_;     // the frame whose effect the wizard makes
    QImage background_; // Pic1's image: the frame picture on black at the project's size
    QImage region_;     // the rectangle's part of it, from step 2 on
    scripting::RipplingWaterPictures preview_;
};

// Draws a stroke of the pen width on the mask (black water, or white for the eraser) and on the
// drawing; an eraser stroke redraws the drawing as the picture ANDed with the mask. Shared by the
// wizard and its benchmark.
void PaintWaterStroke(QImage& drawing, QImage& mask, const QImage& picture, QPointF from, QPointF to, int penWidth,
                      bool eraser);

} // namespace frame_editor
