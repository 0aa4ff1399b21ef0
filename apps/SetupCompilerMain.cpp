// The setup compiler: "setup-compiler /cc <script>" writes the installer into "Output" beside the
// script, with the installer program that lies beside this program at its head.
#include "installer/SetupCompiler.h"

#include <QCoreApplication>
#include <QDir>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    return installer::SetupCompilerMain(QCoreApplication::arguments(),
                                       QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("installer-stub")));
}
