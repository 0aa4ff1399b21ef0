/*
 * Arranges the resource window's controls and keeps that arrangement when the window is resized, a
 * splitter bar is dropped or the window is opened again. The controls hold the state themselves:
 * ResizeAll reads the tree's width, the preview's height and the bars' thickness from them, has
 * LayOutResourceWindow compute the rectangles and applies the result. LoadSettings and
 * DropSplitter therefore set those few sizes first and call ResizeAll afterwards. SplitterDropped
 * finds the control under the mouse and passes it on to DropSplitter.
 */
#include "authoring_tools/windows/frmFileSelect.h"

#include "authoring_tools/ResourceCategories.h"
#include "authoring_tools/ResourceWindowLayout.h"
#include "platform/FileError.h"
#include "kit/DialogHelpers.h"
#include "kit/SkinPictures.h"
#include "kit/ToolWindow.h"
#include "kit/UIBackgroundModule.h"
#include "kit/UIModule.h"

#include <QApplication>
#include <QListView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSlider>
#include <QTreeWidget>

#include <algorithm>

// The resource window's layout: its saved size, its controls' places, the splitter bars' drops, and
// its own frame's painting and dragging.

namespace authoring {

namespace {

constexpr int OnePixel = 1;
constexpr int TenPixels = 10;

} // namespace

// The tree's width has no saved value of its own: it takes the preview's. The closing ResizeAll is
// needed because Qt holds back the resize event of a window that is not shown yet.
void frmFileSelect::LoadSettings()
{
    const ResourceWindowMeasures saved = ReadResourceWindowMeasures();
    const int width = saved.window.width();
    const int height = saved.window.height();
    TView->resize(saved.preview.width(), TView->height());
    FramePreview->resize(saved.preview);
    FrameResize->resize(ResourceSplitterThickness, FrameResize->height());
    FrameHResize->resize(FrameHResize->width(), ResourceSplitterThickness);
    if (QWidget* menu = kit::MainMenuWindow())
        move(menu->x() + menu->width() / 2, menu->y());
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width / 2, height / 2));
    resize(width, height);
    ResizeAll();
}

void frmFileSelect::SaveSettings()
{
    try {
        // A FileError here is swallowed, and the view style below is stored all the same.
        SaveResourceWindowMeasures({size(), FramePreview->size()});
    } catch (const platform::FileError&) {
        // The size is a convenience: a settings store that cannot be written keeps the last one.
    }
    SaveViewStyle(iDialogCategory_, ViewStyle());
}

void frmFileSelect::SetButtonBarVisible(bool visible)
{
    picButtons->setVisible(visible);
    ResizeAll();
}

void frmFileSelect::ResizeAll()
{
    const kit::SkinPictures& skin = kit::Skin();
    ResourceLayoutInput input;
    input.inner = size();
    input.edges = QMargins(skin.imgWF_Left.width(), skin.imgWF_Top.height(), skin.imgWF_Right.width(),
                           skin.imgWF_Bottom.height());
    // isHidden tells whether the bar itself was hidden; isVisible would also be false while the
    // window is not shown yet.
    input.buttonBarShown = !picButtons->isHidden();
    input.treeWidth = TView->width();
    input.previewHeight = FramePreview->height();
    input.verticalBarWidth = FrameResize->width();
    input.horizontalBarHeight = FrameHResize->height();
    const ResourceLayout layout = LayOutResourceWindow(input);
    picButtons->setGeometry(layout.buttonBar);
    fmeContainer->setGeometry(layout.container);
    FramePreview->setGeometry(layout.preview);
    FrameResize->setGeometry(layout.verticalBar);
    TView->setGeometry(layout.tree);
    LView->setGeometry(layout.list);
    LIcons->setGeometry(layout.list);
    FrameHResize->setGeometry(layout.horizontalBar);
    MPlayerPreview->resize(std::max(TenPixels, FramePreview->width() - 20), MPlayerPreview->height());
    volumeSlider_->setGeometry(56, 0, std::max(TenPixels, MPlayerPreview->width() - 56), 25);
    for (QLabel* note : {lblNoteAVI, lblNoteOGG, lblNoteRWM, lblNoteICO}) {
        // Twice the note's x leaves equal margins: at x 8 in a preview 200 wide it gets 184. The
        // width must be set first, since the height is computed from it.
        note->resize(std::max(TenPixels, FramePreview->width() - 2 * note->x()), 10);
        note->resize(note->width(), note->heightForWidth(note->width()));
    }
    txtClickImportFile->setGeometry(layout.importNote);
    lblFolderSize->move(10, height() - lblFolderSize->height() - 10);
    kit::PlaceCloseAndMinimizeButtons(this, true);
    kit::PlaceStatusBarLinks(this, false);
}

// The position is in the target's own coordinates. The bar moves only by changing the tree's width
// or the preview's height, which ResizeAll then reads; a combination with no meaning returns
// before that and leaves the layout alone.
void frmFileSelect::DropSplitter(QWidget* bar, QWidget* target, QPoint position)
{
    const QString name = bar ? bar->objectName().toLower() : QString();
    const bool vertical = name == QLatin1String("frameresize");
    const bool horizontal = name == QLatin1String("framehresize");
    if (!vertical && !horizontal)
        return;
    const int containerHeight = fmeContainer->height();
    auto setTreeWidth = [&](int width) { TView->resize(width, TView->height()); };
    auto setBarTop = [&](int top) {
        FrameHResize->move(FrameHResize->x(), top);
        FramePreview->resize(FramePreview->width(), std::max(OnePixel, containerHeight - top - FrameHResize->height()));
    };
    QWidget* pane = target;
    QPoint at = position;
    if (target == lblNoteAVI || target == lblNoteOGG || target == lblNoteRWM || target == lblNoteICO) {
        at += target->pos();
        pane = FramePreview;
    }
    if (pane == TView) {
        if (vertical)
            setTreeWidth(std::max(OnePixel, at.x()));
        else
            setBarTop(at.y());
    } else if (pane == FramePreview) {
        // The preview lies under the tree and the horizontal bar, so their heights turn its y into
        // the container's. With a tree of 300, a bar of 6 and a drop at y 50, the bar's top is
        // 356, and in a container of 500 the preview keeps 138.
        if (vertical)
            setTreeWidth(std::max(OnePixel, at.x()));
        else
            setBarTop(TView->height() + FrameHResize->height() + at.y());
    } else if (pane == LView || pane == LIcons) {
        if (!vertical)
            return;
        // A list at x 206 with the drop at 40 gives a tree 246 wide.
        setTreeWidth(pane->x() + at.x());
    } else if (pane == FrameHResize) {
        if (!vertical)
            return;
        setTreeWidth(std::max(TenPixels, at.x()));
    } else {
        return;
    }
    ResizeAll();
    UpdatePicturePreviewSize();
}

void frmFileSelect::SplitterDropped(SplitterBar* bar, QPoint globalPosition)
{
    // widgetAt returns the innermost child, so the loop climbs to a control DropSplitter knows.
    // Reaching this window, or no widget at all, means the drop is ignored.
    QWidget* target = QApplication::widgetAt(globalPosition);
    // The list's and tree's viewports and scroll bars, and the preview's controls, stand for
    // their control.
    const QList<QWidget*> handled{TView, LView, LIcons, FramePreview, FrameHResize, lblNoteAVI, lblNoteOGG, lblNoteRWM, lblNoteICO};
    while (target && !handled.contains(target) && target != this)
        target = target->parentWidget();
    if (!target || target == this)
        return;
    DropSplitter(bar, target, target->mapFromGlobal(globalPosition));
}

void frmFileSelect::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    ResizeAll();
    update();
}

void frmFileSelect::mousePressEvent(QMouseEvent* event)
{
    kit::BringFormToFront(this);
    QDialog::mousePressEvent(event);
}

void frmFileSelect::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        kit::DragForm(this, event->globalPosition().toPoint());
}

void frmFileSelect::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const kit::SkinPictures& skin = kit::Skin();
    painter.drawImage(QRect(0, 0, std::min(width(), 200), ResourceTitleStrip), skin.imgGradientTitleBar);
    const int bar = picButtons->isHidden() ? 0 : ResourceButtonBarHeight;
    kit::DrawToolWindowBody(painter, QStringLiteral("frmFileSelect"), size(), ResourceTitleStrip + bar, width());
}

} // namespace authoring
