/*
 * Guides the author through adding moving water to a frame's background picture, in three steps:
 * choose a rectangle, paint the water black, then watch a preview. ShowWizard loads the background
 * into background_; cmdNext_Click cuts the chosen rectangle into region_ and makes a white PicMask
 * of the same size. Brush strokes go into both the mask and the picture shown, and the preview and
 * the saved files are made from the mask. Steps 2 and 3 depend on that first "Next", because
 * region_ and PicMask are set there. Finish writes the settings and the mask as a pair of files
 * beside the frame.
 */
#include "frame_editor/windows/frmRipplingWater.h"

#include "imaging/BMPconvert.h"
#include "platform/AtomicFile.h"
#include "platform/Error.h"
#include "platform/FileLookup.h"
#include "platform/MessageBox.h"
#include "platform/SequentialFile.h"
#include "platform/WaterEffect.h"
#include "kit/DialogParts.h"
#include "storage/FrameSettingsFile.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"
#include "storage/RecordItems.h"
#include "storage/ScreenUnits.h"
#include "storage/windows/FrameDrawing.h"

#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace frame_editor {
namespace {

// The water's rectangle and wave size, as the preview and the saved effect take them.
scripting::RipplingWaterSettings WaterSettingsOf(const QRect& shape, int waveSize)
{
    // Speed and direction are left as the struct sets them: SaveWaveEffect fills them in, and the
    // preview passes them with each tick. The casts to 16 bits need values of at most 32767.
    scripting::RipplingWaterSettings settings;
    settings.left = qint16(shape.left());
    settings.top = qint16(shape.top());
    settings.width = qint16(shape.width());
    settings.height = qint16(shape.height());
    settings.size = qint16(waveSize);
    return settings;
}

// At 15 twips to the pixel, the panel is 153 pixels wide and the margin 8.
constexpr int PanelWidthTwips = 2295;
constexpr int ButtonsMarginTwips = 120;
// Each entry is one less than the pen width that BrushSize_Click derives from it: the pens are 1,
// 2, 9, 21 and 61 pixels wide.
const int BrushIndexes[5] = {0, 1, 8, 20, 60};

// A pointer position taken to whole pixels, halves to even.
int WholePixels(double value)
{
    // Follows the current rounding mode, by default to the nearest even number: 2.5 gives 2 and
    // 3.5 gives 4.
    return int(std::nearbyint(value));
}

QLabel* PanelText(QVBoxLayout* layout, const QString& text)
{
    // The label is made without a parent; adding it to the panel's layout makes the panel its
    // owner. Word wrap lets its height depend on the width, which PlaceWindow allows for.
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    layout->addWidget(label);
    return label;
}

QLabel* StepTitle(QVBoxLayout* layout, const QString& text)
{
    QLabel* label = PanelText(layout, text);
    QFont bold = label->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.5);
    label->setFont(bold);
    return label;
}

QString Quoted(const char* text)
{
    // Bytes are read as Latin-1, so a literal passed here has to stay within that character set.
    return QString::fromLatin1(text);
}

} // namespace

WizardPicture::WizardPicture(QWidget* parent)
    : QWidget(parent)
{
    // Qt no longer clears the background before painting, so paintEvent must cover the whole
    // widget itself; the white fill there does so.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // An explicitly hidden child stays hidden when the dialog is shown, until ShowStep picks it.
    hide();
}

void WizardPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.drawImage(QPoint(0, 0), image);
    // An empty selection draws no outline. The drawing and preview pictures are given none, so
    // just the first step's picture shows one.
    if (!selection.isEmpty()) {
        painter.setPen(QPen(QColor(128, 0, 0), 2));
        painter.setBrush(Qt::NoBrush);
        // A pen 2 pixels wide reaches one pixel to either side of its path. Moving the path in by
        // one keeps the outline inside the selection, where the widget's edge cannot clip it.
        painter.drawRect(QRectF(selection).adjusted(1, 1, -1, -1));
    }
}

void WizardPicture::mousePressEvent(QMouseEvent* event)
{
    // Handlers are optional; the preview sets none and so ignores the mouse.
    if (onPress)
        onPress(event);
}

void WizardPicture::mouseMoveEvent(QMouseEvent* event)
{
    if (onMove)
        onMove(event);
}

void WizardPicture::mouseReleaseEvent(QMouseEvent* event)
{
    if (onRelease)
        onRelease(event);
}

// Black in the mask is water and white is not. A brush stroke goes in black into both images. An
// eraser stroke goes in white into the mask alone, and the drawing is then rebuilt from the
// picture and the mask. All three images must have the same size, as the same coordinates are used
// in each.
void PaintWaterStroke(QImage& drawing, QImage& mask, const QImage& picture, QPointF from, QPointF to, int penWidth,
                      bool eraser)
{
    const QPen pen(eraser ? Qt::white : Qt::black, penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // A press draws a line to its own point: a dot as wide as the pen.
    const auto stroke = [&](QImage& target) {
        QPainter painter(&target);
        painter.setPen(pen);
        if (from == to)
            painter.drawPoint(from);
        else
            painter.drawLine(from, to);
    };
    stroke(mask);
    if (!eraser) {
        stroke(drawing);
        return;
    }
    // The remaining water shows black again: the picture ANDed with the mask, around the stroke.
    const int reach = penWidth / 2 + 2;
    // Normalized because a stroke may run up or to the left, and cut to the image because the
    // pointer may leave it.
    const QRect area = QRectF(from, to).normalized().toAlignedRect().adjusted(-reach, -reach, reach, reach)
                           .intersected(drawing.rect());
    QPainter painter(&drawing);
    // First the untouched picture replaces the area, then the mask is ANDed over it: white bits
    // leave a pixel as it is, black bits turn it black. Without the copy the pixels blackened
    // earlier would stay black.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(area.topLeft(), picture, area);
    painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    painter.drawImage(area.topLeft(), mask, area);
}

frmRipplingWater::frmRipplingWater(QWidget* mainMenu)
    : QDialog(mainMenu)
    , mainMenu_(mainMenu)
{
    setObjectName(QStringLiteral("frmRipplingWater"));
    setWindowTitle(QStringLiteral("Rippling Water Effect wizard"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    kit::PaintWindowWhite(this);

    const int panelWidth = storage::TwipsToPixels(PanelWidthTwips);
    // Builds one step's panel with its layout, hidden until ShowStep asks for it. The layout
    // belongs to the panel, so widgets added to it need no parent of their own.
    const auto makePanel = [&](int index) {
        PicWiz[index] = new QWidget(this);
        PicWiz[index]->setFixedWidth(panelWidth);
        auto* layout = new QVBoxLayout(PicWiz[index]);
        layout->setContentsMargins(8, 8, 8, 8);
        layout->setSpacing(8);
        PicWiz[index]->hide();
        return layout;
    };

    QVBoxLayout* step1 = makePanel(0);
    StepTitle(step1, QStringLiteral("Step 1 of 3"));
    PanelText(step1, QStringLiteral("Welcome to the Rippling Water effect wizard."));
    PanelText(step1, QStringLiteral("The effect is also nice to simulate smoke and other similar phenomena."));
    PanelText(step1, Quoted("The first thing to do is to select the portion of the frame to which you want to apply "
                            "the Rippling Water effect. To do so, draw a rectangle on the picture on the right. The "
                            "smaller the rectangle is, the smoother the effect will be. Click \"Next\" when you have "
                            "done."));
    PanelText(step1, Quoted("Note: The effect will be disabled during design time. You won't see any changes until "
                            "you run the project or you click \"Test frame\"."));
    PanelText(step1, Quoted("To avoid cursor clipping, use only cursors that have the \".cur\" extension. To change "
                            "the default cursor, go to the \"Options\" tab of the \"Project Properties\"."));
    step1->addStretch();

    QVBoxLayout* step2 = makePanel(1);
    StepTitle(step2, QStringLiteral("Step 2 of 3"));
    PanelText(step2, QStringLiteral("You must now select the area that corresponds to the water."));
    PanelText(step2, QStringLiteral("To do so, draw over the frame background so that the water becomes completely "
                                    "black."));
    PanelText(step2, QStringLiteral("Brush Size:"));
    const QString brushNames[5] = {QStringLiteral("Very Small"), QStringLiteral("Small"), QStringLiteral("Medium"),
                                   QStringLiteral("Large"), QStringLiteral("Very Large")};
    for (int i = 0; i < 5; ++i) {
        BrushSize[i] = new QRadioButton(brushNames[i]);
        step2->addWidget(BrushSize[i]);
        connect(BrushSize[i], &QRadioButton::clicked, this, [this] { BrushSize_Click(); });
    }
    // setChecked emits no clicked signal, so the brush width isn't set here; cmdNext_Click calls
    // BrushSize_Click when step 2 opens.
    BrushSize[3]->setChecked(true);
    chkEraser = new QCheckBox(QStringLiteral("Eraser Brush"));
    step2->addWidget(chkEraser);
    cmdReset = new QPushButton(QStringLiteral("Reset"));
    step2->addWidget(cmdReset);
    connect(cmdReset, &QPushButton::clicked, this, [this] { cmdReset_Click(); });
    step2->addStretch();

    QVBoxLayout* step3 = makePanel(2);
    StepTitle(step3, QStringLiteral("Step 3 of 3"));
    PanelText(step3, QStringLiteral("The picture on the right shows a preview of the final effect."));
    PanelText(step3, QStringLiteral("Waves Direction:"));
    optDirection[0] = new QRadioButton(QStringLiteral("Down"));
    optDirection[1] = new QRadioButton(QStringLiteral("Up"));
    optDirection[0]->setChecked(true);
    step3->addWidget(optDirection[0]);
    step3->addWidget(optDirection[1]);
    // The slider and the label are passed by reference to the member pointers, so that this call
    // sets them for later use.
    const auto sliderRow = [&](const QString& caption, QSlider*& slider, QLabel*& value, int start) {
        PanelText(step3, caption);
        auto* row = new QHBoxLayout;
        slider = new QSlider(Qt::Horizontal);
        slider->setRange(1, 22);
        slider->setValue(start);
        value = new QLabel(QString::number(start));
        // Room for the widest number from the start, so the slider doesn't change its length when
        // the value goes from 9 to 10.
        value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("22")) + 2);
        row->addWidget(slider, 1);
        row->addWidget(value);
        step3->addLayout(row);
        // The connection outlives this call, so it keeps its own copy of the label's pointer.
        QLabel* shown = value;
        connect(slider, &QSlider::valueChanged, this, [shown](int v) { shown->setText(QString::number(v)); });
    };
    sliderRow(QStringLiteral("Waves Size:"), scrWavesSize, lblWavesSize, 1);
    sliderRow(QStringLiteral("Speed:"), scrSpeed, lblSpeed, 8);
    scrWavesSize->setObjectName(QStringLiteral("Slider1"));
    scrSpeed->setObjectName(QStringLiteral("Slider2"));
    PanelText(step3, Quoted("If you like the preview, click \"Finish\". Otherwise, click \"Back\" or \"Cancel\"."));
    cmdFinish = new QPushButton(QStringLiteral("Finish"));
    cmdFinish->setObjectName(QStringLiteral("Command3"));
    step3->addWidget(cmdFinish);
    connect(cmdFinish, &QPushButton::clicked, this, [this] { cmdFinish_Click(); });
    step3->addStretch();

    // A child of the dialog and not of a panel: the same two buttons serve all three steps, and
    // PlaceWindow moves them.
    fmeButtons = new QWidget(this);
    auto* buttons = new QHBoxLayout(fmeButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    cmdNext = new QPushButton(QStringLiteral("Next ->"));
    cmdNext->setObjectName(QStringLiteral("cmdNext"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"));
    cmdCancel->setObjectName(QStringLiteral("Command1"));
    buttons->addWidget(cmdNext);
    buttons->addWidget(cmdCancel);
    fmeButtons->setFixedWidth(panelWidth - 2 * storage::TwipsToPixels(ButtonsMarginTwips));
    fmeButtons->adjustSize();
    connect(cmdNext, &QPushButton::clicked, this, [this] { cmdNext_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    Pic1 = new WizardPicture(this);
    Pic1->setObjectName(QStringLiteral("Pic1"));
    Pic1->setCursor(Qt::CrossCursor);
    Pic1->onPress = [this](QMouseEvent* e) { Pic1_MouseDown(e); };
    Pic1->onMove = [this](QMouseEvent* e) { Pic1_MouseMove(e); };
    // Letting go just ends the dragging; the rectangle stays for cmdNext_Click to read.
    Pic1->onRelease = [this](QMouseEvent*) { bSelecting = false; };
    PicDraw = new WizardPicture(this);
    PicDraw->setObjectName(QStringLiteral("PicDraw"));
    PicDraw->onPress = [this](QMouseEvent* e) { PicDraw_MouseDown(e); };
    PicDraw->onMove = [this](QMouseEvent* e) { PicDraw_MouseMove(e); };
    PicPreview = new WizardPicture(this);
    PicPreview->setObjectName(QStringLiteral("PicPreview"));

    TimerPreview = new QTimer(this);
    // A tick about every 30 milliseconds, roughly 33 pictures a second. The timer stays idle until
    // StartPreview.
    TimerPreview->setInterval(30);
    connect(TimerPreview, &QTimer::timeout, this, [this] { TimerPreview_Timer(); });
}

void frmRipplingWater::ShowWizard(const QString& frame)
{
    frame_ = frame;
    // With no frame, or a frame without a settings file, the wizard ends without a message.
    if (frame.isEmpty())
        return;
    const QString settingsPath = storage::FrameSettingsPath(frame);
    if (!platform::FileExists(settingsPath))
        return;
    try {
        platform::SequentialReader reader = platform::SequentialReader::fromFile(settingsPath);
        storage::RecordItems items(reader, storage::RecordSource::WorkingFile);
        // The first three items: the style, the background picture and whether it is tiled.
        const int style = items.integer();
        const QString background = items.text();
        const bool tiled = items.boolean();

        if (style != 1) {
            platform::ShowMessage(
                QStringLiteral("You cannot apply the Rippling Water effect to a frame that has a solid color "
                               "background.\n\n")
                    + Quoted("To apply the Rippling Water effect, you must first go to the Frame Properties and "
                             "select \"Picture\" as the background. Be sure to uncheck the \"Tiled\" option."),
                platform::MessageIcon::Information);
            return;
        }
        if (tiled) {
            platform::ShowMessage(
                QStringLiteral("You cannot apply the Rippling Water effects to a frame that has a TILED "
                               "background.\n\n")
                    + Quoted("Go to the Frame Properties and uncheck the \"Tiled\" option."),
                platform::MessageIcon::Information);
            return;
        }
        const QString picturePath = platform::ResolvePath(storage::ProjectPaths().FramesPath + background);
        if (background.isEmpty() || !platform::FileExists(picturePath)) {
            platform::ShowMessage(QStringLiteral("File Not Found:\n") + storage::ProjectPaths().FramesPath
                                      + background
                                      + QStringLiteral("\n\nGo to the Frame Properties and verify that the background "
                                                       "picture exists."),
                                  platform::MessageIcon::Warning);
            return;
        }
        // Through the game's picture reader, as the game shows the frame: by content, WMF and EMF drawn.
        QString pictureError;
        // A picture that can't be read is thrown as an error, so that it ends in the same message
        // as a damaged settings file.
        const QImage picture = storage::LoadPictureByContent(picturePath, pictureError);
        if (picture.isNull())
            throw platform::Error(pictureError);

        const storage::ProjectSettingsState& project = storage::ProjectSettings();
        // The canvas has the project's size, not the picture's. In a project of 640 by 480, a
        // picture of 600 by 400 leaves 40 black columns at the right and 80 black rows at the
        // bottom; a larger picture is cut off. The minimum of 1 avoids a null image.
        const QSize size(qMax<int>(1, project.ProjectWidth), qMax<int>(1, project.ProjectHeight));
        background_ = QImage(size, QImage::Format_RGB32);
        background_.fill(Qt::black);
        {
            // The inner block ends the painter before background_ is used any further.
            QPainter painter(&background_);
            painter.drawImage(QPoint(0, 0), picture);
        }
    } catch (const std::exception& error) {
        platform::ShowMessage(QStringLiteral("Error Loading Wizard.\n\n") + platform::ErrorText(error),
                              platform::MessageIcon::Critical, QStringLiteral("Error"));
        return;
    }

    for (QWidget* panel : PicWiz)
        panel->hide();
    // The same dialog can be shown again, so the step, the pictures and the button text are set
    // back here. The sliders, the direction and the brush keep their last choice.
    iStep = 0;
    Pic1->image = background_;
    Pic1->setFixedSize(background_.size());
    // One pixel is too small for the test in cmdNext_Click, so the author has to draw a rectangle
    // before going on.
    Pic1->selection = QRect(0, 0, 1, 1);
    cmdNext->setText(QStringLiteral("Next ->"));
    ShowStep(0, Pic1);
    if (mainMenu_) {
        const QRect menu = mainMenu_->frameGeometry();
        // The added height is that of the dialog's title bar and borders, the difference between
        // its outer and inner size.
        move(menu.left() + menu.width() / 4, menu.top() + (frameGeometry().height() - geometry().height()));
    }
    // Blocks until the wizard is closed; the timer is then stopped whichever way that happened.
    exec();
    TimerPreview->stop();
}

// Shows one panel and one picture and hides the rest. The picture needs its final size beforehand,
// as the window is fitted to it. iStep is left to the caller.
void frmRipplingWater::ShowStep(int step, QWidget* picture)
{
    for (int i = 0; i < 3; ++i)
        PicWiz[i]->setVisible(i == step);
    for (QWidget* other : {static_cast<QWidget*>(Pic1), static_cast<QWidget*>(PicDraw),
                           static_cast<QWidget*>(PicPreview)})
        other->setVisible(other == picture);
    PlaceWindow(PicWiz[step], picture);
}

void frmRipplingWater::PlaceWindow(QWidget* panel, QWidget* picture)
{
    const int margin = storage::TwipsToPixels(ButtonsMarginTwips);
    panel->move(0, 0);
    panel->adjustSize();
    // heightForWidth gives the height of the wrapped texts at the fixed panel width. It isn't
    // positive when the height doesn't depend on the width, and the size hint serves then.
    const int panelHeight = panel->heightForWidth(panel->width()) > 0 ? panel->heightForWidth(panel->width())
                                                                        : panel->sizeHint().height();
    panel->resize(panel->width(), panelHeight);
    picture->move(panel->width(), 0);
    // The window is as high as the picture, or as the panel with the buttons below it if that is
    // more. A panel of 400, buttons of 25 and a margin of 8 need 433; beside a picture of 480 the
    // window is 480 high and the buttons sit at 447.
    const int height = qMax(picture->height(), panelHeight + fmeButtons->height() + margin);
    setFixedSize(panel->width() + picture->width(), height);
    fmeButtons->move(margin, qMax(0, height - margin - fmeButtons->height()));
    fmeButtons->raise();
}

void frmRipplingWater::Pic1_MouseDown(QMouseEvent* event)
{
    bSelecting = true;
    iStartX = WholePixels(event->position().x());
    iStartY = WholePixels(event->position().y());
    // A click without a drag leaves this single pixel, which cmdNext_Click refuses.
    Pic1->selection = QRect(iStartX, iStartY, 1, 1);
    Pic1->update();
}

void frmRipplingWater::Pic1_MouseMove(QMouseEvent* event)
{
    if (!bSelecting)
        return;
    const storage::ProjectSettingsState& project = storage::ProjectSettings();
    // The upper bound is the project width itself, not one less, because the width is a
    // difference: dragging from 0 to 640 selects all 640 columns.
    const int x = qBound(0, WholePixels(event->position().x()), int(project.ProjectWidth));
    const int y = qBound(0, WholePixels(event->position().y()), int(project.ProjectHeight));
    QRect shape;
    if (x < iStartX) {
        // The left edge comes before the width, since QRect::setLeft keeps the right edge and
        // would change a width set earlier. From a start at 100, a pointer at 40 gives left 40 and
        // width 60; a pointer at 160 gives left 100 and width 60.
        shape.setLeft(x);
        shape.setWidth(iStartX - x);
    } else {
        shape.setLeft(iStartX);
        // At least one pixel, because an empty rectangle would make the outline vanish while
        // dragging.
        shape.setWidth(qMax(1, x - iStartX));
    }
    if (y < iStartY) {
        shape.setTop(y);
        shape.setHeight(iStartY - y);
    } else {
        shape.setTop(iStartY);
        shape.setHeight(qMax(1, y - iStartY));
    }
    Pic1->selection = shape;
    Pic1->update();
}

void frmRipplingWater::BrushSize_Click()
{
    // Stands if no button is checked; otherwise the checked one decides, so "Large" gives 20 + 1 =
    // 21.
    iBrushSize = 3;
    for (int i = 0; i < 5; ++i)
        if (BrushSize[i]->isChecked())
            iBrushSize = BrushIndexes[i] + 1;
}

void frmRipplingWater::PaintStroke(float x, float y)
{
    // Draws from the last point to this one. The eraser takes the unpainted pixels from region_.
    // The callers move the last point on, not this method.
    PaintWaterStroke(PicDraw->image, PicMask, region_, QPointF(LastX, LastY), QPointF(x, y),
                     iBrushSize, chkEraser->isChecked());
    PicDraw->update();
}

void frmRipplingWater::PicDraw_MouseDown(QMouseEvent* event)
{
    // The point is noted for any button, but only the left one paints. Start and end are then
    // equal, which makes a dot.
    LastX = float(event->position().x());
    LastY = float(event->position().y());
    if (event->button() == Qt::LeftButton)
        PaintStroke(LastX, LastY);
}

void frmRipplingWater::PicDraw_MouseMove(QMouseEvent* event)
{
    // The left button has to be the one held alone: with a second button down nothing is painted
    // and the last point stays.
    if (event->buttons() != Qt::LeftButton)
        return;
    const float x = float(event->position().x());
    const float y = float(event->position().y());
    // A last point of exactly (0, 0) counts as none: such a move paints nothing and just notes its
    // position.
    if (LastX != 0 || LastY != 0)
        PaintStroke(x, y);
    LastX = x;
    LastY = y;
}

void frmRipplingWater::RedrawFromPicture()
{
    // QImage shares its pixels until one copy is painted on, so later strokes leave region_ as it
    // was.
    PicDraw->image = region_;
    PicDraw->update();
}

void frmRipplingWater::cmdReset_Click()
{
    // The mask is cleared along with the drawing; otherwise the next eraser stroke would bring old
    // water back, as it rebuilds the drawing from the mask.
    PicMask.fill(Qt::white);
    RedrawFromPicture();
}

void frmRipplingWater::cmdNext_Click()
{
    if (iStep == 0) {
        const QRect shape = Selection();
        // Both sides have to be at least 11 pixels; 10 is refused.
        if (!(shape.width() > 10 && shape.height() > 10)) {
            platform::ShowMessage(
                QStringLiteral("Invalid Selection. To select the portion of the frame to which you want to apply to "
                               "Rippling Water effect, draw a rectangle on the frame background as if you were using "
                               "a drawing utility."),
                platform::MessageIcon::Information);
            return;
        }
        region_ = background_.copy(shape);
        // A new white mask means no water yet. The mask and both pictures take the size of the
        // rectangle, so a point on the picture is the same point in the mask.
        PicMask = QImage(shape.size(), QImage::Format_RGB32);
        PicMask.fill(Qt::white);
        PicDraw->setFixedSize(shape.size());
        PicPreview->setFixedSize(shape.size());
        RedrawFromPicture();
        ShowStep(1, PicDraw);
        BrushSize_Click();
        iStep = 1;
    } else if (iStep == 1) {
        cmdNext->setText(QStringLiteral("<- Back"));
        // Shows the plain picture until the first tick of the timer replaces it.
        PicPreview->image = region_;
        ShowStep(2, PicPreview);
        iStep = 2;
        StartPreview();
    } else {
        // Back leads from the preview to the drawing, with the mask and the strokes kept. The
        // first step isn't reached again, so another rectangle means opening the wizard anew.
        cmdNext->setText(QStringLiteral("Next ->"));
        TimerPreview->stop();
        ShowStep(1, PicDraw);
        iStep = 1;
    }
}

void frmRipplingWater::StartPreview()
{
    {
        QPainter painter(&PicMask);
        // The line lies on the lower edge, so half of its 10 pixels fall outside the image: in a
        // mask 100 high, about the rows from 95 on turn white. This changes PicMask itself, so the
        // saved mask has the strip too.
        painter.setPen(QPen(Qt::white, 10, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(0, PicMask.height()), QPointF(PicMask.width(), PicMask.height()));
    }
    const scripting::RipplingWaterSettings settings = WaterSettingsOf(Selection(), scrWavesSize->value());
    // The painter above has to be finished before the mask is read here. The preview takes the
    // whole background, with the rectangle in the settings telling where the water lies.
    preview_.prepare(background_, settings, PicMask);
    TimerPreview->start();
}

void frmRipplingWater::TimerPreview_Timer()
{
    // The sliders and the direction are read anew at each tick, so a change shows while the
    // preview runs. The phase isn't counted in ticks but worked out from the speed, the direction
    // and platform::FoxTime.
    preview_.setWaveSize(qint16(scrWavesSize->value()));
    preview_.step(scripting::RipplingWaterPhase(qint16(scrSpeed->value()), optDirection[1]->isChecked(),
                                                platform::FoxTime(0)));
    PicPreview->image = preview_.water();
    PicPreview->update();
}

void frmRipplingWater::SaveWaveEffect()
{
    const QString base = storage::ProjectPaths().FramesPath + frame_;
    try {
        // The same rectangle and wave size as in the preview; the speed and the direction are
        // added here because the file needs them as well.
        scripting::RipplingWaterSettings settings = WaterSettingsOf(Selection(), scrWavesSize->value());
        settings.speed = qint16(scrSpeed->value());
        settings.up = optDirection[1]->isChecked();
        // Both files or neither: the game would lay an old mask on a new rectangle.
        platform::StagedFiles files;
        files.stage(platform::ResolvePath(base + QStringLiteral(".rwe")),
                    scripting::RipplingWaterSettingsBytes(settings));
        files.stage(platform::ResolvePath(base + QStringLiteral(".rwm")), imaging::EncodePaletteBmp(PicMask, 1));
        files.commit();
    } catch (const std::exception& error) {
        // The failure is shown here and not passed on, so cmdFinish_Click closes the wizard either
        // way.
        platform::ShowMessage(QStringLiteral("Error while saving the Rippling Water effect.\n\n")
                                  + platform::ErrorText(error),
                              platform::MessageIcon::Critical, QStringLiteral("Error"));
    }
}

void frmRipplingWater::HideWizard()
{
    // Stopped first, so that no tick comes while the window closes.
    TimerPreview->stop();
    if (isVisible())
        QDialog::done(QDialog::Accepted);
    hide();
}

void frmRipplingWater::cmdFinish_Click()
{
    SaveWaveEffect();
    HideWizard();
}

void frmRipplingWater::cmdCancel_Click()
{
    HideWizard();
}

void frmRipplingWater::reject()
{
    // Escape and the title bar's close button arrive here in QDialog. They take the same path as
    // Cancel, and as HideWizard calls done and not reject, this isn't entered again.
    cmdCancel_Click();
}

void frmRipplingWater::mousePressEvent(QMouseEvent* event)
{
    raise();
    activateWindow();
    QDialog::mousePressEvent(event);
}

} // namespace frame_editor
