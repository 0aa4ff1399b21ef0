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
    if (!QTest::qWaitForWindowExposed(&game, 10000))
        return 4;
    // Lay out again once the window system has framed the window, then let it settle.
    game.CenterWindowAndPictureBox();
    QTest::qWait(500);

    QScreen* screen = QGuiApplication::primaryScreen();
    QImage picture;
    if (QGuiApplication::platformName() == u"offscreen") {
        picture = QImage(screen->size(), QImage::Format_RGB32);
        picture.fill(Qt::black);
        QPainter painter(&picture);
        painter.drawPixmap(game.geometry().topLeft(), game.grab());
    } else {
        picture = screen->grabWindow(0).toImage();
    }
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
