// Shows the game window of a project folder as `run` lays it out and saves a picture of the whole
// screen: gameScreenshot <project folder> <picture.png> [<width> <height>], the last two a game
// mode to enter (the display emulates it) before the window is laid out. It prints the window's client geometry
// and the menu bar's height. The scene is painted magenta and the window's client area dark blue,
// so the picture shows where each lies.
#include "platform/MessageBox.h"
#include "player/windows/Game.h"
#include "storage/DisplayModes.h"
#include "storage/GameInitialisation.h"

#include <QApplication>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 3 && argc != 5)
        return 2;
    // A box would wait for a click that never comes: boxes are answered at once and fail the run.
    platform::ScopedRecordingMessageBox boxes;
    if (!storage::InitializeProject(QString::fromLocal8Bit(argv[1])).ready())
        return 3; // the project has no settings file
    if (argc == 5)
        storage::SetDisplayMode(QString(argv[3]).toLong(), QString(argv[4]).toLong(), false);
    player::Game game;
    game.ResetAll(false);
    game.centralWidget()->setPalette(QPalette(QColor(0, 0, 128)));
    game.PictureBox->setPalette(QPalette(QColor(255, 0, 255)));
    game.show();
    // A busy machine maps and paints the window slowly: each wait ends when its event came, and
    // only a window that never shows runs into the deadline.
    constexpr int DeadlineMs = 60000;
    if (!QTest::qWaitForWindowExposed(&game, DeadlineMs))
        return 4;
    // Lay out again once the window system has framed the window, then wait until the scene is
    // on the screen and two pictures a moment apart agree.
    game.CenterWindowAndPictureBox();
    QScreen* screen = QGuiApplication::primaryScreen();
    const auto takePicture = [&] {
        if (QGuiApplication::platformName() != u"offscreen")
            return screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
        QImage picture(screen->size(), QImage::Format_RGB32);
        picture.fill(Qt::black);
        QPainter painter(&picture);
        painter.drawPixmap(game.geometry().topLeft(), game.grab());
        return picture;
    };
    const auto showsScene = [](const QImage& picture) {
        for (int y = 0; y < picture.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
            for (int x = 0; x < picture.width(); ++x)
                if ((line[x] & 0xffffff) == 0xff00ff)
                    return true;
        }
        return false;
    };
    // A scene that never settles is still saved: the test that reads the picture says what is wrong.
    QImage picture = takePicture();
    const bool settled = QTest::qWaitFor(
        [&] {
            const QImage next = takePicture();
            const bool same = next == picture && showsScene(next);
            picture = next;
            return same;
        },
        DeadlineMs);
    if (!settled)
        qWarning("the scene did not settle within %d ms; saving it as it is", DeadlineMs);
    if (!picture.save(QString::fromLocal8Bit(argv[2])))
        return 5;
    for (const platform::MessageRequest& box : boxes.shown())
        std::fprintf(stderr, "box: %s\n", qPrintable(box.text));
    if (!boxes.shown().isEmpty())
        return 6;
    const QRect client = game.geometry();
    std::printf("client %d %d %d %d menu %d screen %d %d\n", client.x(), client.y(), client.width(), client.height(),
                game.menuBar()->isVisible() ? game.menuBar()->height() : 0, screen->size().width(),
                screen->size().height());
    return 0;
}
