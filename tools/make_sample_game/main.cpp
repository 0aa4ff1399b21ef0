// Writes the sample game into the folder given on the command line.
#include "SampleGame.h"

#include "platform/FileError.h"

#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    // Pictures are drawn off screen; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QTextStream err(stderr);
    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() != 2) {
        err << "Usage: make_sample_game <folder>\n";
        return 2;
    }
    try {
        sample_game::WriteSampleGame(arguments[1]);
    } catch (const platform::FileError& error) {
        err << "make_sample_game: " << QString::fromUtf8(error.what()) << '\n';
        return 1;
    }
    QTextStream(stdout) << "Wrote " << sample_game::SampleGameFiles(arguments[1]).size() << " files into "
                        << arguments[1] << '\n';
    return 0;
}
