/*
 * Shows figures about the thing being worked on in the frame editor. One shared window, made on
 * first use, holds the edges and size; ResizeBig brings it up below the main menu, the DisplayArea
 * methods fill in its numbers and ResizeSmall puts it away. The pointer position takes another
 * path: Display writes it straight into a label of the editor window and needs no readout window
 * at all.
 */
#include "frame_editor/windows/frmCoordinates.h"

#include "frame_editor/EditorReadouts.h"
#include "frame_editor/windows/frmMain.h"
#include "kit/UIBackgroundModule.h"
#include "kit/UIModule.h"
#include "storage/FrameSettingsFile.h"
#include "storage/ScreenUnits.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <algorithm>

namespace frame_editor {

namespace {

// The pointer empties itself when the window is destroyed, so Exists then answers false and the
// next Instance call makes a new window.
QPointer<frmCoordinates>& TheWindow()
{
    static QPointer<frmCoordinates> window;
    return window;
}

QLabel* MakeLabel(QWidget* parent, const QString& text, QRect twips, bool bold)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(storage::TwipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

} // namespace

frmCoordinates::frmCoordinates(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmCoordinates"));
    setWindowTitle(QStringLiteral("Coordinates"));
    setAutoFillBackground(true);
    setPalette(QPalette(Qt::white));
    fmeCoordinates = new QWidget(this);
    fmeCoordinates->setGeometry(storage::TwipsRect(0, 0, 2895, 2175));
    // Each value stands after its caption, further right than its place where the caption's
    // bold text needs more room at the font in use.
    const auto pair = [this](const QString& caption, const QRect& captionTwips, const QRect& valueTwips) {
        QLabel* name = MakeLabel(fmeCoordinates, caption, captionTwips, true);
        QLabel* value = MakeLabel(fmeCoordinates, QString(), valueTwips, false);
        // The caption's end in pixels decides the value's place. A caption at 16 with text 60 wide
        // ends at 76, so a value at 56 moves to 76, while one at 80 stays.
        const int needed = name->x() + name->fontMetrics().horizontalAdvance(caption);
        name->resize(std::max(name->width(), needed - name->x()), name->height());
        if (value->x() < needed)
            value->move(needed, value->y());
        return value;
    };
    lblLeft = pair(QStringLiteral("Left = "), {240, 600, 735, 255}, {840, 600, 975, 255});
    lblTop = pair(QStringLiteral("Top = "), {240, 840, 735, 255}, {840, 840, 975, 255});
    lblWidth = pair(QStringLiteral("Width = "), {240, 1080, 855, 255}, {1080, 1080, 975, 255});
    lblHeight = pair(QStringLiteral("Height = "), {240, 1320, 855, 255}, {1095, 1320, 975, 255});
    lblRightClickToAbort = MakeLabel(fmeCoordinates, QStringLiteral("(Right-click to abort)"), {120, 1800, 2415, 255}, true);
    lblRightClickToAbort->hide();
    auto* title = MakeLabel(fmeCoordinates, QStringLiteral("Coordinates"), {240, 180, 2400, 300}, true);
    title->setStyleSheet(QStringLiteral("color: #404040;"));
    resize(fmeCoordinates->size());
}

frmCoordinates& frmCoordinates::Instance()
{
    if (!TheWindow())
        TheWindow() = new frmCoordinates;
    return *TheWindow();
}

bool frmCoordinates::Exists()
{
    return !TheWindow().isNull();
}

void frmCoordinates::ResizeBig(bool bShowRightClickToAbort)
{
    QWidget* menu = kit::MainMenuWindow();
    // Without the hint, the window is shorter by the height of the hint's label, which is the
    // lowest thing in it.
    const int hint = bShowRightClickToAbort ? 0 : lblRightClickToAbort->height();
    const int width = menu ? menu->frameGeometry().width() : fmeCoordinates->width();
    resize(width, fmeCoordinates->height() - hint);
    // The bottom of a QRect is its last row, so 1 is added to get below the menu and 20 more for
    // the gap. A menu with top 0 and height 100 has its bottom at 99, and the readout starts at
    // 120.
    if (menu)
        move(menu->frameGeometry().left(), menu->frameGeometry().bottom() + 1 + 20);
    if (bShowRightClickToAbort)
        lblRightClickToAbort->show();
    kit::ShowForm(this);
    // The editor is activated after the readout is shown, so it is the active window while the
    // drawing goes on.
    if (frmMain::Exists() && frmMain::Instance().isVisible())
        frmMain::Instance().activateWindow();
}

void frmCoordinates::ResizeSmall()
{
    kit::HideForm(this);
    // ResizeBig shows the hint but does not hide it, so it is hidden here for the next showing.
    lblRightClickToAbort->hide();
}

void frmCoordinates::Display(double x, double y)
{
    if (frmMain::Exists()) {
        frmMain& window = frmMain::Instance();
        window.lblCoordinates->setText(CoordinatesCaption(x, y, window.Document().Frame()));
        window.PlaceReadout();
    }
}

void frmCoordinates::DisplayAreaSize(double w, double h)
{
    // The size goes through ReadoutInnerSize and the position through ReadoutPixels, so the two
    // pairs of numbers are not converted by the same rule.
    lblWidth->setText(QString::number(ReadoutInnerSize(w)));
    lblHeight->setText(QString::number(ReadoutInnerSize(h)));
}

void frmCoordinates::DisplayAreaPosition(double x, double y)
{
    lblLeft->setText(QString::number(ReadoutPixels(x)));
    lblTop->setText(QString::number(ReadoutPixels(y)));
}

void frmCoordinates::mousePressEvent(QMouseEvent* event)
{
    kit::BringFormToFront(this);
    QWidget::mousePressEvent(event);
}

void frmCoordinates::closeEvent(QCloseEvent* event)
{
    // A close from the system only hides the readout: the editor shows it again when needed.
    if (event->spontaneous()) {
        // Ignoring the event keeps the window and its labels alive. A close called by the program
        // is not spontaneous and goes on to QWidget.
        event->ignore();
        ResizeSmall();
        return;
    }
    QWidget::closeEvent(event);
}

} // namespace frame_editor
