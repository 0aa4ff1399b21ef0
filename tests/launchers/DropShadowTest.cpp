/*
 * Tests the shadow window that DropShadow lays around an owner widget: its geometry, when it shows
 * and hides, its replacement, and the pixels it produces. After CreateShadow the tests act on the
 * owner alone, by moving, resizing, hiding or sending it events, and read the outcome through
 * handler(). One set of expected greys serves both pixel tests, once on a picture composed in
 * memory and once on a photograph of an X screen taken in a child run of this same program.
 */
#include "launchers/DropShadow.h"
#include "launchers/DropShadowConstants.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

using namespace launchers;

namespace {

// A plain window filled with one colour.
class Plain : public QWidget {
public:
    explicit Plain(QColor colour, Qt::WindowFlags flags = Qt::FramelessWindowHint)
        : QWidget(nullptr, flags), colour_(colour) {}

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), colour_); }

private:
    QColor colour_;
};

// Sends the activation straight to the widget, so the tests don't depend on the window system
// giving it focus. sendEvent delivers before it returns, which lets the event live on the stack
// and the caller check the shadow at once.
void Activate(QWidget* window)
{
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(window, &activate);
}

TEST(DropShadow, FollowsItsOwnersPlaceAndSize)
{
    Plain owner(Qt::blue);
    owner.setGeometry(100, 100, 306, 356);
    DropShadow shadow;
    shadow.CreateShadow(&owner, true);
    ASSERT_NE(shadow.handler(), nullptr);
    QWidget* window = shadow.handler()->shadowWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->geometry(), QRect(92, 92, 329, 379));
    // The owner is not shown yet: with the second argument true, the shadow is visible from its
    // creation.
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(shadow.handler()->size(), 15);

    owner.show();
    owner.move(200, 150);
    EXPECT_EQ(window->geometry(), QRect(192, 142, 329, 379));
    owner.resize(100, 50);
    // The shadow is 8 + 15 = 23 pixels larger than its owner each way, so 100 x 50 gives 123 x 73,
    // and a resize leaves its top left corner in place.
    EXPECT_EQ(window->geometry(), QRect(192, 142, 123, 73));
}

TEST(DropShadow, NeverHiddenShadowStaysWhenItsOwnerGoes)
{
    // Both modes go through the same steps. Deactivating or hiding the owner hides the shadow only
    // when neverHide is false, while activation shows it in either mode.
    for (bool neverHide : {true, false}) {
        Plain owner(Qt::blue);
        owner.setGeometry(100, 100, 50, 50);
        DropShadow shadow;
        shadow.CreateShadow(&owner, neverHide);
        owner.show();
        QWidget* window = shadow.handler()->shadowWindow();
        QEvent deactivate(QEvent::WindowDeactivate);
        QApplication::sendEvent(&owner, &deactivate);
        EXPECT_EQ(window->isVisible(), neverHide);
        Activate(&owner);
        EXPECT_TRUE(window->isVisible());
        owner.hide();
        EXPECT_EQ(window->isVisible(), neverHide);
    }
}

TEST(DropShadow, SecondShadowReplacesTheFirstAndChildWindowsGetNone)
{
    Plain owner(Qt::blue);
    owner.setGeometry(10, 10, 40, 40);
    DropShadow shadow;
    shadow.CreateShadow(&owner, true);
    // QPointer turns null when its widget is destroyed, so the check below proves that the first
    // shadow window is gone by the time the second CreateShadow returns.
    QPointer<QWidget> first = shadow.handler()->shadowWindow();
    shadow.CreateShadow(&owner, true);
    EXPECT_TRUE(first.isNull());
    EXPECT_NE(shadow.handler()->shadowWindow(), nullptr);

    // A widget with a parent and no window flag is not a top-level window. For it, as for a null
    // owner, CreateShadow must leave the handler null.
    QWidget child(&owner);
    DropShadow none;
    none.CreateShadow(&child, true);
    none.CreateShadow(nullptr, true);
    EXPECT_EQ(none.handler(), nullptr);
}

// Paints the shadow of a 306 x 356 owner over a white desktop and checks the darkened pixels:
// 127 where the gradient is full next to the owner, 219 on the visible top and left edges.
void CheckShadowPixels(const QImage& screen, const QRect& owner)
{
    // Reading red alone is enough, as the backdrop is white and the shadow black, which leaves the
    // three channels equal.
    auto grey = [&](int x, int y) { return qRed(screen.pixel(x, y)); };
    const int middleX = owner.center().x(), middleY = owner.center().y();
    EXPECT_EQ(grey(middleX, owner.bottom() + 1), 127);
    // QRect::right() is the last column inside the owner, so + 1 is the first one of the shadow.
    // With x = 406 and the shadow starting at 92 this is column 314 of 329, depth 15, alpha 255.
    EXPECT_EQ(grey(owner.right() + 1, middleY), 127);
    EXPECT_EQ(grey(middleX, owner.bottom() + 15), 255);   // the last row of the shadow: alpha 0
    EXPECT_EQ(grey(owner.left() - 1, middleY), 219);      // alpha 71
    EXPECT_EQ(grey(middleX, owner.top() - 1), 219);
    EXPECT_EQ(grey(middleX, owner.top() - 8), 255);       // the first row: alpha 0
    EXPECT_EQ(grey(owner.right() + 40, middleY), 255);    // beyond the shadow
}

TEST(DropShadow, PaintsTheDesktopDarkenedByTheGradient)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    Plain desktop(Qt::white);
    desktop.setGeometry(screen->geometry());
    desktop.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&desktop));

    Plain owner(Qt::blue);
    const QRect ownerRect(100, 100, 306, 356);
    owner.setGeometry(ownerRect);
    DropShadow shadow;
    shadow.CreateShadow(&owner, true);
    owner.show();
    Activate(&owner);
    ASSERT_FALSE(shadow.handler()->snapshot().isNull());

    QWidget* window = shadow.handler()->shadowWindow();
    QImage painted(screen->geometry().size(), QImage::Format_RGB32);
    painted.fill(Qt::white);
    {
        // The painter must be destroyed before the picture is read, hence the block of its own.
        QPainter compose(&painted);
        compose.drawPixmap(window->geometry().topLeft(), window->grab());
    }
    CheckShadowPixels(painted, ownerRect);
}

// On a real X display (xvfb): the same shadow photographed from the screen. Run by the test below
// in a virtual display of its own.
TEST(DropShadowOnScreen, ShadowDarkensTheScreenUnderXvfb)
{
    // The variable marks the child run. Without it the child would start another child instead of
    // testing.
    if (qEnvironmentVariable("VH_XVFB_CHILD") != "1") {
        // Running here would photograph whatever display the tests were started on.
        if (QGuiApplication::platformName() == "xcb")
            GTEST_SKIP() << "runs in its own virtual display only";
        const QString xvfbRun = QStandardPaths::findExecutable("xvfb-run");
        if (xvfbRun.isEmpty())
            GTEST_SKIP() << "xvfb-run is not installed";
        QProcess child;
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("VH_XVFB_CHILD", "1");
        environment.insert("QT_QPA_PLATFORM", "xcb");
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(xvfbRun, {"-a", "-s", "-screen 0 800x600x24", QCoreApplication::applicationFilePath(),
                              "--gtest_filter=DropShadowOnScreen.*"});
        ASSERT_TRUE(child.waitForFinished(60000)) << "the virtual display did not finish";
        const QString output = QString::fromLocal8Bit(child.readAll());
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        // Exit code 0 alone is not enough: a skipped test, or a filter that matches nothing, also
        // ends with 0 but reports no passed test.
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
        return;
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    Plain desktop(Qt::white);
    desktop.setGeometry(screen->geometry());
    desktop.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&desktop));
    const auto photograph = [screen] { return screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32); };
    // The white desktop is drawn on the screen.
    ASSERT_TRUE(QTest::qWaitFor([&] { return photograph().pixel(QPoint(120, 500)) == qRgb(255, 255, 255); }, 30000));

    // Bypassing the window manager keeps the owner at exactly the given place and without a frame,
    // on which the fixed pixel positions rely.
    Plain owner(Qt::blue, Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    const QRect ownerRect(100, 100, 306, 356);
    owner.setGeometry(ownerRect);
    DropShadow shadow;
    shadow.CreateShadow(&owner, true);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    Activate(&owner);
    QWidget* window = shadow.handler()->shadowWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // The owner and the first row of its shadow are drawn.
    QImage photographed;
    // Repaints reach the screen with a delay, so photographs are taken until both pixels are
    // right. The last one is kept, and after a timeout the checks below still run on it and show
    // which pixels differ.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            photographed = photograph();
            return qBlue(photographed.pixel(ownerRect.center())) == 255
                && qRed(photographed.pixel(ownerRect.center().x(), ownerRect.bottom() + 1)) == 127;
        },
        30000));
    EXPECT_EQ(qBlue(photographed.pixel(ownerRect.center())), 255); // the owner lies above its shadow
    CheckShadowPixels(photographed, ownerRect);
}

} // namespace
