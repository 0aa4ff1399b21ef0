#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName("Varnholt v4.7.1");
    QWidget window;
    window.setWindowTitle("Varnholt v4.7.1");
    window.resize(640, 480);
    window.show();
    return application.exec();
}
