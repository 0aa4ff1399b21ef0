#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName("Varnholt");
    QWidget window;
    window.setWindowTitle("Varnholt");
    window.resize(640, 480);
    window.show();
    return application.exec();
}
