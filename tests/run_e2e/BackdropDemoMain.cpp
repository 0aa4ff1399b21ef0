// A small program for the backdrop's end-to-end test: a main menu stand-in ("Main Menu", with the
// skinned title bar) shown through the window manager with full-screen mode on. Keys pressed in
// any of its windows drive it: m shows a skinned message box, h hides the menu, s shows it again,
// q quits full-screen mode (the menu is given back to the desktop), x ends the program.
#include "kit/UIBackgroundModule.h"
#include "kit/VHTitleBarControl.h"
#include "kit/frmMessageBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>

namespace {

class Keys : public QObject {
public:
    explicit Keys(QWidget* menu) : menu_(menu) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_M: {
            platform::SkinnedMessageRequest request;
            request.title = "A box above the backdrop";
            request.text = "The backdrop stays below this box.";
            request.buttons = {"OK"};
            platform::ShowMessageBox(request);
            kit::RenderShadows();
            return true;
        }
        case Qt::Key_H: kit::HideForm(menu_, true); kit::RenderShadows(); return true;
        case Qt::Key_S: kit::ShowForm(menu_); kit::RenderShadows(); return true;
        case Qt::Key_Q: kit::QuitFullScreenMode(); return true;
        case Qt::Key_X: QApplication::quit(); return true;
        default: return false;
        }
    }

private:
    QWidget* menu_;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    kit::InstallSkinnedMessageBox();
    QWidget menu(nullptr, Qt::Window | Qt::FramelessWindowHint);
    menu.setObjectName("frmMenu");
    menu.setWindowTitle("Main Menu");
    menu.setGeometry(200, 150, 400, 260);
    QPalette white = menu.palette();
    white.setColor(QPalette::Window, Qt::white);
    menu.setPalette(white);
    menu.setAutoFillBackground(true);
    kit::VHTitleBarControl bar(&menu);
    bar.setTitle("Main Menu");
    bar.ResizeRedraw();
    QLabel body("The main menu stands here.", &menu);
    body.move(20, 60);
    Keys keys(&menu);
    application.installEventFilter(&keys);
    kit::UIBackground().MainMenuLoading = true;
    kit::EnableFullScreenMode();
    kit::UIBackground().MainMenuLoading = false;
    kit::ShowForm(&menu);
    kit::Backdrop().show();
    kit::RenderShadows();
    const int result = application.exec();
    kit::ResetUIBackground();
    return result;
}
