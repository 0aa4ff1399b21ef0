#include "shell/EditorCommandLine.h"

#include <QFileInfo>

namespace shell {

QString RawCommandLine(const QStringList& arguments)
{
    return arguments.join(QLatin1Char(' '));
}

CommandLineCheck CheckCommandLine(const QString& rawCommandLine)
{
    CommandLineCheck check;
    if (rawCommandLine.size() <= 4)
        return check;
    // Blanks are trimmed before the quotes go, so blanks inside the quotes stay in the name.
    qsizetype first = 0;
    qsizetype last = rawCommandLine.size();
    while (first < last && rawCommandLine.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && rawCommandLine.at(last - 1) == QLatin1Char(' '))
        --last;
    check.argument = rawCommandLine.mid(first, last - first).remove(QLatin1Char('"'));
    const bool isPackageName = check.argument.right(4).toLower() == QStringLiteral(".vh1");
    check.kind = isPackageName && QFileInfo(check.argument).isFile() ? CommandLineCheck::Kind::Package
                                                                     : CommandLineCheck::Kind::Invalid;
    return check;
}

QString InvalidCommandLineMessage(const QString& argument)
{
    return QStringLiteral("Invalid command line arguments.\r\n\r\nFile not found: ") + argument
        + QStringLiteral("\r\n\r\nIf the error persists, please contact the authors of Varnholt.");
}

} // namespace shell
