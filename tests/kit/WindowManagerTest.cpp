/*
 * Checks how windows are listed, hidden, raised, dragged and given shadows, and how the backdrop
 * draws its picture. ShowForm lists a window, EnableFullScreenMode moves the listed ones inside
 * the backdrop's BackPicture, and HideForm or QuitFullScreenMode gives them back as windows of
 * their own. The tests share the one Backdrop, the lists and toggle in UIBackground and the flags
 * in RunningMode, so the order of showing a window and switching the mode matters. Shadows are
 * drawn over BackPicture's picture and read back from there by pixel.
 */
#include "KitFixture.h"
#include "tests/fixtures_support/MetafileFixtures.h"

#include "kit/SkinPictures.h"
#include "kit/UIBackgroundModule.h"
#include "kit/UIModule.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QImage>
#include <QMouseEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <memory>
#include <optional>

using namespace kit;
using kit_test::KitFixture;

namespace {

class WindowManager : public KitFixture {
protected:
    // The window comes back hidden and unlisted, and its object name is what the lists will
    // record. The caller owns it even while the mode gives it a Qt parent: a widget destroyed
    // first takes itself out of its parent, so it is not deleted twice.
    std::unique_ptr<QWidget> makeWindow(const QString& name, QRect place = QRect(100, 50, 300, 200))
    {
        auto window = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint);
        window->setObjectName(name);
        window->setGeometry(place);
        return window;
    }
};

QRgb SurfacePixel(int x, int y)
{
    // The drawing asked for is one pixel in size, so the answer is at (0, 0) whatever x and y are.
    // Parts are cut to the box, so the point has to lie inside it.
    return Backdrop().BackPicture->drawing(QRect(x, y, 1, 1)).pixel(0, 0);
}

// What the widget paints, as plain RGB32 pixels (a grab also carries the screen's colour space).
QImage PaintedPixels(QWidget& widget)
{
    const QImage painted = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The inner QImage only borrows the pixels of painted; copy() gives the result its own before
    // painted goes out of scope.
    return QImage(painted.constBits(), painted.width(), painted.height(), painted.bytesPerLine(), QImage::Format_RGB32).copy();
}

} // namespace

TEST_F(WindowManager, ShownTwiceListedOnceAndTheBackdropNever)
{
    auto menu = makeWindow("frmMenu");
    ShowForm(menu.get());
    ShowForm(menu.get());
    ShowForm(&Backdrop());
    EXPECT_EQ(UIBackground().RegisteredFormNames, QStringList{"frmMenu"});
    EXPECT_EQ(UIBackground().RegisteredFormHandles.size(), 1);
    EXPECT_TRUE(menu->isVisible());
}

TEST_F(WindowManager, HideMatchesNamesExactlyAndUnloadInAnyCase)
{
    auto frames = makeWindow("frmFrames");
    auto main = makeWindow("frmMain");
    ShowForm(frames.get());
    ShowForm(main.get());

    // A second window, never shown, whose name differs from a listed one only in case: HideForm
    // must find no match and leave the list alone.
    auto otherCase = makeWindow("FRMFRAMES");
    HideForm(otherCase.get());
    EXPECT_EQ(UIBackground().RegisteredFormNames, (QStringList{"frmFrames", "frmMain"}));

    UnloadForm(main.get(), "FRMMAIN");
    EXPECT_EQ(UIBackground().RegisteredFormNames, QStringList{"frmFrames"});
    EXPECT_FALSE(main->isVisible());
    HideForm(frames.get());
    EXPECT_TRUE(UIBackground().RegisteredFormNames.isEmpty());
    EXPECT_FALSE(frames->isVisible());
}

TEST_F(WindowManager, FullScreenPutsListedWindowsInsideTheBackdropAndGivesThemBack)
{
    auto menu = makeWindow("frmMenu");
    ShowForm(menu.get());
    // menu is already listed, so this call moves it inside; frames further down takes the other
    // way in, through ShowForm.
    EnableFullScreenMode();
    EXPECT_TRUE(storage::RunningMode().FullScreenEditor);
    EXPECT_EQ(menu->parentWidget(), Backdrop().BackPicture);
    // QWidget::setParent hides the widget it moves, so a window stays visible across the change
    // only if it is shown again afterwards.
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(Backdrop().isVisible());
    // The mode is stored as "1" or "0", the setting InitializeFullScreenMode goes by at a start.
    EXPECT_EQ(setting("A", "bBackgroundVisible_3"), "1");
    EXPECT_EQ(UIBackground().FullScreenButtonCaption, "Quit Full-Screen Mode");

    // Shown while the mode is on: inside at once.
    auto frames = makeWindow("frmFrames", QRect(30, 40, 200, 100));
    ShowForm(frames.get());
    EXPECT_EQ(frames->parentWidget(), Backdrop().BackPicture);

    // Hidden (not kept): given back, and no longer moved by the mode.
    HideForm(frames.get());
    // A widget inside BackPicture is not a window to Qt, so isWindow() turning true shows that it
    // was taken out.
    EXPECT_TRUE(frames->isWindow());

    QuitFullScreenMode();
    EXPECT_FALSE(storage::RunningMode().FullScreenEditor);
    EXPECT_TRUE(menu->isWindow());
    EXPECT_TRUE(menu->windowFlags().testFlag(Qt::FramelessWindowHint)); // its own flags again
    EXPECT_TRUE(menu->isVisible());
    EXPECT_FALSE(Backdrop().isVisible());
    EXPECT_EQ(setting("A", "bBackgroundVisible_3"), "0");
    EXPECT_EQ(UIBackground().FullScreenButtonCaption, "Enable Full-Screen Mode");
}

TEST_F(WindowManager, BringToFrontRaisesEverySecondCallOnlyInFullScreenForShownWindows)
{
    auto menu = makeWindow("frmMenu");
    ShowForm(menu.get());
    EXPECT_FALSE(BringFormToFront(menu.get())); // mode off: nothing, the flag unchanged
    EXPECT_EQ(UIBackground().BringToFrontToggle, 0);

    EnableFullScreenMode();
    // The toggle goes 0, 1, 0, 1 over these three calls, and the window is raised when it turns to
    // 1: on the first and the third.
    EXPECT_TRUE(BringFormToFront(menu.get()));
    EXPECT_FALSE(BringFormToFront(menu.get()));
    EXPECT_TRUE(BringFormToFront(menu.get()));
    EXPECT_EQ(UIBackground().BringToFrontToggle, 1);

    menu->hide();
    // A hidden window is turned away before the toggle flips; otherwise it would be 0 below.
    EXPECT_FALSE(BringFormToFront(menu.get()));
    EXPECT_EQ(UIBackground().BringToFrontToggle, 1);
}

TEST_F(WindowManager, BringToFrontLeavesAnOpenModalWindowOnTop)
{
    auto menu = makeWindow("frmMenu");
    ShowForm(menu.get());
    EnableFullScreenMode();
    QDialog dialog;
    // Starts as true so that the test fails if the timer's code never runs.
    bool raised = true;
    // exec() blocks, so the checks are queued to run inside the dialog's own event loop, while it
    // is modal. The reject() at the end is what lets exec() return.
    QTimer::singleShot(0, &dialog, [&] {
        raised = BringFormToFront(menu.get()); // the menu's late activation
        // This also shows that the refused call left the toggle at 0: had it flipped, this one
        // would turn it back to 0 and return false.
        EXPECT_TRUE(BringFormToFront(&dialog)); // the modal window itself still comes forward
        dialog.reject();
    });
    dialog.exec();
    EXPECT_FALSE(raised);
}

// A modal window whose show event runs pending events (redrawing the shadows does) meets the
// menu's late activation there, before the application counts it as modal.
TEST_F(WindowManager, BringToFrontLeavesAModalWindowBeingShownOnTop)
{
    auto menu = makeWindow("frmMenu");
    ShowForm(menu.get());
    EnableFullScreenMode();
    struct ShowingDialog : QDialog {
        QWidget* owner = nullptr;
        // Empty until the first show event. The test in showEvent asks whether a value is held,
        // not whether it is true, so a stored false is not overwritten by a later event.
        std::optional<bool> raised;
        void showEvent(QShowEvent* event) override
        {
            QDialog::showEvent(event);
            if (!raised)
                raised = BringFormToFront(owner);
        }
    } dialog;
    dialog.owner = menu.get();
    // Queued before exec(), it runs once the dialog's loop is going, which is after the show event
    // has been handled.
    QTimer::singleShot(0, &dialog, [&] { dialog.reject(); });
    dialog.exec();
    ASSERT_TRUE(dialog.raised.has_value());
    EXPECT_FALSE(*dialog.raised);
    // Once it is closed the menu comes forward again.
    EXPECT_TRUE(BringFormToFront(menu.get()));
}

// After a picker or common dialog: in full-screen mode the backdrop comes to the top, and a
// dialog of its own over it (not put inside the backdrop) comes back above it, while a window
// inside the backdrop comes forward with it.
TEST_F(WindowManager, ZOrderKeepsADialogOfItsOwnAboveTheBackdrop)
{
    auto menu = makeWindow("frmMenu");
    ShowForm(menu.get());
    EnableFullScreenMode();
    auto dialog = makeWindow("frmFrameProperties");
    // Shown with plain show(): ShowForm would list it and put it inside the backdrop while the
    // mode is on.
    dialog->show();

    // Qt sends ZOrderChange to a widget that is raised, so the log keeps the order of the raises.
    // The filter returns false to let the event go on to its widget.
    struct RaiseLog : QObject {
        QList<QObject*> raised;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::ZOrderChange)
                raised.append(watched);
            return false;
        }
    } log;
    for (QObject* window : {static_cast<QObject*>(&Backdrop()), static_cast<QObject*>(dialog.get()),
                            static_cast<QObject*>(menu.get())})
        window->installEventFilter(&log);

    ZOrderForm(dialog.get());
    // The order is the point: with the backdrop raised last, it would cover the dialog.
    EXPECT_EQ(log.raised, (QList<QObject*>{&Backdrop(), dialog.get()}));

    log.raised.clear();
    ZOrderForm(menu.get()); // inside the backdrop
    EXPECT_EQ(log.raised, QList<QObject*>{&Backdrop()});

    log.raised.clear();
    dialog->hide();
    ZOrderForm(dialog.get()); // hidden: nothing
    EXPECT_TRUE(log.raised.isEmpty());
}

TEST_F(WindowManager, ShadowPiecesStartTwentyPixelsInsideTheWindow)
{
    // The window ends at (400, 250). The corner piece starts 20 pixels inside that point and
    // reaches 20 beyond it. The bottom piece runs from 80 to 380 and the right one from 30 to 230,
    // each ending where the corner piece starts, so no pixel is darkened twice.
    const ShadowPieces pieces = ShadowPiecesFor(QRect(100, 50, 300, 200));
    EXPECT_EQ(pieces.corner, QRect(380, 230, 40, 40));
    EXPECT_EQ(pieces.bottom, QRect(80, 230, 300, 40));
    EXPECT_EQ(pieces.right, QRect(380, 30, 40, 200));
}

TEST_F(WindowManager, ShadowsAreDrawnOnlyInFullScreenOutsideAGameAndHiddenMenuKeepsIts)
{
    auto menu = makeWindow("frmMenu", QRect(100, 50, 300, 200));
    auto frames = makeWindow("frmFrames", QRect(350, 300, 200, 100));
    ShowForm(menu.get());
    ShowForm(frames.get());
    // Lays out the backdrop before the plain pixels are read, so that they come from the box as it
    // will be used.
    PositionBackground();
    // Each probe lies 5 pixels beyond its window's corner, (400, 250) for the menu and (550, 400)
    // for frames, and outside the other window's shadow, so each answers for one window.
    const QRgb plain = SurfacePixel(405, 255);
    const QRgb plainFrames = SurfacePixel(555, 405);

    RenderShadows(); // mode off
    EXPECT_EQ(SurfacePixel(405, 255), plain);

    EnableFullScreenMode();
    storage::RunningMode().GameSessionActive = true;
    RenderShadows();
    EXPECT_EQ(SurfacePixel(405, 255), plain);

    storage::RunningMode().GameSessionActive = false;
    RenderShadows();
    // Only darker is asked for, not by how much; this needs a background pixel that is not black.
    EXPECT_LT(qGray(SurfacePixel(405, 255)), qGray(plain)); // just beyond the menu's corner
    EXPECT_LT(qGray(SurfacePixel(555, 405)), qGray(plainFrames));

    menu->hide();
    frames->hide();
    // Drawing the shadows again first drops the earlier ones, or the one of the hidden frames
    // window would remain. The menu's is drawn although the menu is hidden.
    RenderShadows();
    EXPECT_LT(qGray(SurfacePixel(405, 255)), qGray(plain));
    EXPECT_EQ(SurfacePixel(555, 405), plainFrames);

    ClearBackground();
    EXPECT_EQ(SurfacePixel(405, 255), plain);
}

TEST_F(WindowManager, AFirstStartTurnsTheModeOnWithoutANotice)
{
    // Nothing is stored yet, which counts as on, and the choice is written to the settings.
    InitializeFullScreenMode();
    EXPECT_TRUE(storage::RunningMode().FullScreenEditor);
    EXPECT_EQ(setting("A", "bBackgroundVisible_3"), "1");
    EXPECT_TRUE(messages.shown().isEmpty());

    // Stored off: stays off.
    ResetUIBackground();
    platform::SettingsStore().SaveSetting("Settings", "A", "bBackgroundVisible_3", "0");
    InitializeFullScreenMode();
    EXPECT_FALSE(storage::RunningMode().FullScreenEditor);
}

TEST_F(WindowManager, TheTaskbarSettingChoosesWorkAreaOrWholeScreen)
{
    // The two areas differ only where the platform reserves part of the screen, as for a taskbar.
    QScreen* screen = QGuiApplication::primaryScreen();
    PositionBackground();
    EXPECT_EQ(Backdrop().geometry(), screen->availableGeometry());
    platform::SettingsStore().SaveSetting("Settings", "A", "bTaskBarVisible_2", "False");
    PositionBackground();
    EXPECT_EQ(Backdrop().geometry(), screen->geometry());
    // BackPicture's corner stays on the screen's corner.
    EXPECT_EQ(Backdrop().BackPicture->mapTo(&Backdrop(), QPoint()) + Backdrop().pos(), screen->geometry().topLeft());
    EXPECT_EQ(Backdrop().BackPicture->size(), screen->geometry().size());
}

TEST_F(WindowManager, ABackgroundPictureNamingNoFileChangesNothing)
{
    const QImage before = Backdrop().BackPicture->picture();
    platform::SettingsStore().SaveSetting("Settings", "A", "BackgroundPicture2", settings.filePath("gone.jpg"));
    LoadBackgroundPicture();
    EXPECT_EQ(Backdrop().BackPicture->picture(), before);
    EXPECT_TRUE(messages.shown().isEmpty());

    // A file that is no picture: the message, and the old picture stays.
    QFile junk(settings.filePath("junk.jpg"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    // Closing writes the buffered bytes out before LoadBackgroundPicture reads the file.
    junk.close();
    platform::SettingsStore().SaveSetting("Settings", "A", "BackgroundPicture2", junk.fileName());
    LoadBackgroundPicture();
    EXPECT_EQ(Backdrop().BackPicture->picture(), before);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.shown()[0].text.startsWith("Unable to load the background picture."));

    // Saved as PNG, which is lossless, so the exact red can be expected back.
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(settings.filePath("red.png")));
    platform::SettingsStore().SaveSetting("Settings", "A", "BackgroundPicture2", settings.filePath("red.png"));
    LoadBackgroundPicture();
    EXPECT_EQ(Backdrop().BackPicture->picture().pixel(0, 0), qRgb(255, 0, 0));
}

TEST_F(WindowManager, AWmfOrEmfBackgroundPictureShowsItsDrawing)
{
    BackPictureBox* box = Backdrop().BackPicture;
    box->resize(640, 480);
    for (const char* name : {"scene.wmf", "scene.emf"}) {
        SCOPED_TRACE(name);
        const QString path = settings.filePath(QLatin1String(name));
        ASSERT_TRUE(metafile_fixtures::CopyTo(QLatin1String(name), path));
        platform::SettingsStore().SaveSetting("Settings", "A", "BackgroundPicture2", path);
        LoadBackgroundPicture();
        // The text after << is evaluated only if the assertion fails, so an empty list is never
        // indexed.
        ASSERT_TRUE(messages.shown().isEmpty()) << messages.shown()[0].text.toStdString();
        const QImage shown = box->drawing(QRect(0, 0, 320, 240));
        ASSERT_EQ(shown.size(), QSize(320, 240));
        for (const auto& probe : metafile_fixtures::Probes)
            EXPECT_TRUE(metafile_fixtures::Near(shown.pixelColor(probe.at), probe.colour))
                << probe.what << " shows " << shown.pixelColor(probe.at).name().toStdString();
    }
}

TEST_F(WindowManager, TheDefaultPictureShowsAtTheCornerWithBlackBeyondIt)
{
    BackPictureBox* box = Backdrop().BackPicture;
    // Larger than the 1280 x 1024 picture, which leaves 120 columns at the right and 76 rows below
    // for the black probes.
    box->resize(1400, 1100);
    const QImage drawing = box->drawing(box->rect());
    ASSERT_EQ(drawing.size(), QSize(1400, 1100));
    EXPECT_EQ(drawing.copy(0, 0, 1280, 1024), box->picture());
    EXPECT_EQ(box->picture(), DefaultBackground());
    for (const QPoint point : {QPoint(1280, 0), QPoint(1399, 500), QPoint(0, 1024), QPoint(1399, 1099)})
        EXPECT_EQ(drawing.pixel(point), qRgb(0, 0, 0)) << point.x() << "," << point.y();
    // The part asked for reaches past the box and is cut, not padded: 1400 - 1270 = 130 by 1100 -
    // 1020 = 80.
    EXPECT_EQ(box->drawing(QRect(1270, 1020, 500, 500)), drawing.copy(1270, 1020, 130, 80));

    // What is drawn over the picture is kept, later parts over earlier ones; a part reaching
    // beyond the box keeps only what lies inside it.
    box->drawOver(QRect(1200, 1000, 150, 60), [](QImage& part, QPoint corner) {
        EXPECT_EQ(corner, QPoint(1200, 1000));
        part.fill(qRgb(255, 255, 255));
    });
    // Cut to the box on both sides: 1400 - 1300 = 100 by 1100 - 1050 = 50. It overlaps the first
    // part.
    box->drawOver(QRect(1300, 1050, 200, 200), [](QImage& part, QPoint corner) {
        EXPECT_EQ(part.size(), QSize(100, 50));
        EXPECT_EQ(part.pixel(0, 0), qRgb(255, 255, 255)); // the part starts from the drawing as it is
        // (1349, 1059) is (49, 9) in this part and also the last pixel of the first one, so blue
        // there shows that the later drawing wins.
        part.setPixel(1349 - corner.x(), 1059 - corner.y(), qRgb(0, 0, 255));
    });
    EXPECT_EQ(box->drawn(), QRegion(QRect(1200, 1000, 150, 60)) + QRect(1300, 1050, 100, 50));
    EXPECT_EQ(SurfacePixel(1200, 1000), qRgb(255, 255, 255));
    EXPECT_EQ(SurfacePixel(1349, 1059), qRgb(0, 0, 255));
    EXPECT_EQ(SurfacePixel(1199, 999), DefaultBackground().pixel(1199, 999));

    // A cleared drawing gives back the picture's own pixels and answers where it changed.
    EXPECT_EQ(box->ClearDrawn(), QRegion(QRect(1200, 1000, 150, 60)) + QRect(1300, 1050, 100, 50));
    EXPECT_EQ(box->drawing(box->rect()), drawing);
    EXPECT_TRUE(box->drawn().isEmpty());
}

TEST_F(WindowManager, TheBoxPaintsItsDrawing)
{
    // A box of its own, so its size and painting do not depend on the shared backdrop.
    BackPictureBox standalone(nullptr);
    BackPictureBox* box = &standalone;
    box->resize(1300, 1040);
    const auto drawStripes = [box] {
        // Reaches over the left and bottom edges, so 390 x 40 pixels of it remain. The second part
        // inverts what is there, which comes out right only if it starts from the picture's
        // pixels.
        box->drawOver(QRect(-10, 1000, 400, 60), [](QImage& part, QPoint) { part.fill(qRgb(10, 200, 30)); });
        box->drawOver(QRect(300, 900, 50, 50), [](QImage& part, QPoint) { part.invertPixels(); });
    };
    drawStripes();
    EXPECT_EQ(PaintedPixels(*box), box->drawing(box->rect()));
    ASSERT_EQ(box->size(), QSize(1300, 1040));

    QImage picture(700, 500, QImage::Format_ARGB32);
    // The colour changes with each step in x and y, so a picture painted one pixel off would not
    // match.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgba(x % 256, y % 256, (x + y) % 256, 255));
    box->setPicture(picture);
    EXPECT_TRUE(box->drawn().isEmpty());
    drawStripes();
    const QImage drawing = box->drawing(box->rect());
    // The picture's last pixel, (187, 243, 174) after the remainders by 256; the next probe lies
    // one column past the edge and is black.
    EXPECT_EQ(drawing.pixel(699, 499), qRgb(699 % 256, 499 % 256, (699 + 499) % 256));
    EXPECT_EQ(drawing.pixel(700, 20), qRgb(0, 0, 0));
    // This part crosses the picture's corner, so it holds picture and black together.
    EXPECT_EQ(box->drawing(QRect(650, 450, 100, 100)), drawing.copy(650, 450, 100, 100));
    EXPECT_EQ(PaintedPixels(*box), drawing);
}

TEST_F(WindowManager, MinimizeNeedsFullScreenMode)
{
    MinimizeEditor();
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].title, "Full-Screen Mode Must Be Enabled");
    EXPECT_TRUE(messages.shown()[0].text.startsWith("In order to be able to minimize Varnholt, you must first turn"));
    EXPECT_EQ(messages.shown()[0].icon, platform::MessageIcon::Information);
}

TEST_F(WindowManager, DraggingAWindowInsideTheBackdropFollowsThePointerAndRedrawsShadows)
{
    auto menu = makeWindow("frmMenu", QRect(100, 50, 300, 200));
    ShowForm(menu.get());
    EnableFullScreenMode();
    RenderShadows();
    DragForm(menu.get(), QPoint(150, 60));
    EXPECT_TRUE(IsDraggingForm());
    // Only the pointer's global position counts: from (150, 60) to (180, 80) is 30 right and 20
    // down, which takes the window from (100, 50) to (130, 70).
    QMouseEvent move(QEvent::MouseMove, QPointF(60, 20), QPointF(180, 80), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(menu.get(), &move);
    EXPECT_EQ(menu->pos(), QPoint(130, 70));
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(60, 20), QPointF(180, 80), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(menu.get(), &release);
    EXPECT_FALSE(IsDraggingForm());
    // The shadow moved with the window; where only its old corner lay, the picture shows again.
    const QRgb plain = Backdrop().BackPicture->picture().pixel(435, 275);
    // The moved window ends at (430, 270), so this point is 5 pixels beyond its corner.
    EXPECT_LT(qGray(SurfacePixel(435, 275)), qGray(plain));
    // Inside the old corner piece, which began at (380, 230), but outside the new pieces: the
    // bottom one starts at y 250 and the right one at x 410.
    EXPECT_EQ(SurfacePixel(390, 235), Backdrop().BackPicture->picture().pixel(390, 235));
}
