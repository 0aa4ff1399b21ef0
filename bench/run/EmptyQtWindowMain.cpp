// The peer of `run`'s start in bench/run: a Qt program that shows one empty window and waits.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Empty Qt window"));
    window.resize(320, 240);
    window.show();
    return application.exec();
}
