#pragma once
// The coordinates readout: the pointer caption on the frame editor's toolbar strip, and the small
// window shown below the main menu while something is drawn, moved or resized, with the left and
// top edges and the size of that thing and, while a hotspot is drawn or resized, the hint that the
// right button aborts. Arguments are twips of the frame picture.
#include <QWidget>

class QLabel;

namespace frame_editor {

class frmCoordinates : public QWidget {
    Q_OBJECT
public:
    explicit frmCoordinates(QWidget* parent = nullptr);

    static frmCoordinates& Instance();
    static bool Exists();

    void ResizeBig(bool bShowRightClickToAbort);
    void ResizeSmall();
    // Sets the frame editor's pointer caption.
    static void Display(double x, double y);
    void DisplayAreaSize(double w, double h);
    void DisplayAreaPosition(double x, double y);

    QWidget* fmeCoordinates = nullptr;
    QLabel* lblLeft = nullptr;
    QLabel* lblTop = nullptr;
    QLabel* lblWidth = nullptr;
    QLabel* lblHeight = nullptr;
    QLabel* lblRightClickToAbort = nullptr;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

} // namespace frame_editor
