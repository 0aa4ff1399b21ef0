/*
 * Shows a splash window while the editor is searched for and started, and ends the application
 * afterwards. RunLauncher builds the window, calls Form_Load, shows the window and enters the
 * event loop; from then on two single-shot timers drive the work. One runs the search and start,
 * the other unloads the window if it is still there. Unload and the search handler share two
 * flags, which hold back Ended, and with it the end of the program, while a failure message is
 * open.
 */
#include "launchers/frmLauncher.h"

#include "platform/Clock.h"
#include "platform/MessageBox.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

namespace launchers {
namespace {

constexpr int SplashWidth = 306;
constexpr int SplashHeight = 356;
const QColor BackgroundColour(238, 238, 238);

} // namespace

frmLauncher::frmLauncher(LauncherKind kind, QStringList arguments, QString ownFolder, platform::SettingsStore store,
                         ProgramStarter& starter)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint)
    , kind_(kind)
    , arguments_(std::move(arguments))
    , ownFolder_(std::move(ownFolder))
    , store_(std::move(store))
    , starter_(starter)
{
    setWindowTitle(QStringLiteral("frmLauncher"));
    setFixedSize(SplashWidth, SplashHeight);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, BackgroundColour);
    setPalette(colours);
    setAutoFillBackground(true);

    TimerSearch.setInterval(1500);
    TimerSearch.setSingleShot(true);
    TimerUnload.setInterval(9000);
    TimerUnload.setSingleShot(true);
    connect(&TimerSearch, &QTimer::timeout, this, &frmLauncher::TimerSearch_Timer);
    connect(&TimerUnload, &QTimer::timeout, this, &frmLauncher::TimerUnload_Timer);
}

bool frmLauncher::Form_Load()
{
    // RunLauncher acts on the false return here, as its event loop has not started yet.
    if (!ShouldLaunch(kind_, arguments_)) {
        Unload();
        return false;
    }
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // The screen's own origin is added because it need not be 0,0. On a 1920 x 1080 screen at
        // the origin the window goes to 960 - 153 = 807 and 540 - 178 = 362.
        move(area.x() + area.width() / 2 - width() / 2, area.y() + area.height() / 2 - height() / 2);
    }
    dropShadow.CreateShadow(this, true);
    TimerSearch.start();
    TimerUnload.start();
    return true;
}

void frmLauncher::TimerSearch_Timer()
{
    TimerSearch.stop();
    if (kind_ == LauncherKind::Player) {
        hide();
        // Pending events run before the search, which holds up the event loop until it returns.
        platform::LetEventsRun();
    }
    result_ = SearchAndStart(kind_, store_, ownFolder_, arguments_, starter_);
    if (!result_.started) {
        // Set before the message is shown: if TimerUnload fires meanwhile, Unload closes the
        // splash but leaves Ended to this method.
        messageOpen_ = true;
        platform::MessageRequest request;
        request.title = QStringLiteral("Error");
        request.text = FailureMessage(result_.errorDescription);
        request.icon = platform::MessageIcon::Warning;
        request.buttons = platform::MessageButtons::Ok;
        platform::Messages().show(request);
        // Must be cleared before Unload is called below, which would otherwise withhold Ended and
        // leave the program running.
        messageOpen_ = false;
        if (unloaded_) // TimerUnload came while the message was open
            emit Ended();
        else
            Unload();
        return;
    }
    // The editor launcher's splash stays up after a successful start until TimerUnload fires,
    // about 7.5 seconds after the search timer.
    if (kind_ == LauncherKind::Player)
        Unload();
}

void frmLauncher::TimerUnload_Timer()
{
    TimerUnload.stop();
    Unload();
}

void frmLauncher::Unload()
{
    // Both timers and the search handler can lead here; a later call finds the flag set and does
    // nothing.
    if (unloaded_)
        return;
    unloaded_ = true;
    TimerSearch.stop();
    TimerUnload.stop();
    close();
    if (!messageOpen_)
        emit Ended();
}

void frmLauncher::MoveForm(QWidget* frmRef)
{
    // There is no window handle until the native window exists; the request is then dropped.
    if (QWindow* window = frmRef->windowHandle())
        window->startSystemMove();
}

void frmLauncher::mouseMoveEvent(QMouseEvent* event)
{
    // An exact match: holding a second button along with the left one does not move the window.
    if (event->buttons() == Qt::LeftButton)
        MoveForm(this);
    QWidget::mouseMoveEvent(event);
}

void frmLauncher::paintEvent(QPaintEvent*)
{
    // The splash picture: the program's name on the window's own grey.
    QPainter painter(this);
    painter.fillRect(rect(), BackgroundColour);
    painter.setPen(QColor(150, 150, 150));
    // A one-pixel outline is drawn one pixel beyond the rectangle's width and height, so it is
    // shrunk to keep the right and bottom edges inside the window.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    QFont title = font();
    title.setPointSize(28);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(QColor(60, 60, 60));
    painter.drawText(QRect(0, 110, width(), 60), Qt::AlignCenter, QStringLiteral("Varnholt"));
    QFont subtitle = font();
    subtitle.setPointSize(10);
    painter.setFont(subtitle);
    painter.setPen(QColor(110, 110, 110));
    painter.drawText(QRect(0, 180, width(), 30), Qt::AlignCenter, QStringLiteral("Starting..."));
}

int RunLauncher(LauncherKind kind, int argc, char** argv)
{
    // The arguments are taken before the application object sees them, so that none is taken for
    // one of its own options: they go to the editor unchanged.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (!ShouldLaunch(kind, arguments))
        return 0;

    QApplication application(argc, argv);
    QApplication::setApplicationName(kind == LauncherKind::Player ? QStringLiteral("Varnholt Player")
                                                                  : QStringLiteral("Varnholt Launcher"));
    // The splash can close while the failure message is still open, so the program's end hangs on
    // Ended and not on the last window closing.
    QApplication::setQuitOnLastWindowClosed(false);
    // Declared before the window, which keeps a reference to it, and so destroyed after it.
    DetachedProcessStarter starter;
    frmLauncher window(kind, arguments, QCoreApplication::applicationDirPath(), platform::SettingsStore(), starter);
    // Queued, so that quit runs from the event loop once the method that emitted Ended has
    // returned to it.
    QObject::connect(&window, &frmLauncher::Ended, &application, &QCoreApplication::quit, Qt::QueuedConnection);
    if (!window.Form_Load())
        return 0;
    window.show();
    return application.exec();
}

} // namespace launchers
