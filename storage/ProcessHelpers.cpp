#include "storage/ProcessHelpers.h"

#include "platform/Clock.h"
#include "platform/FileLookup.h"
#include "platform/MessageBox.h"
#include "storage/InterfaceTexts.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace storage {
namespace {

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

constexpr qint64 PollMilliseconds = 100;

// The program file of the first element: a name with a separator is a path (found without
// regard to case), a bare name is looked up on the search path.
QString ProgramFile(const QString& program)
{
    if (program.contains(u'/') || program.contains(u'\\'))
        return platform::ResolvePath(program);
    const QString found = QStandardPaths::findExecutable(program);
    return found.isEmpty() ? program : found;
}

void ReportStartFailure(const QString& commandLine, bool gameStyle, const QString& description)
{
    if (!gameStyle) {
        platform::ShowMessage(QStringLiteral("Error launching external application. Probably file not found (")
                                  + commandLine + QStringLiteral(")."),
                              platform::MessageIcon::Information, QStringLiteral("Error"));
        return;
    }
    platform::ShowMessage(InterfaceText(30) + QStringLiteral("\n\n") + InterfaceText(31)
                              + QStringLiteral(" Error opening the file titled '") + commandLine
                              + QStringLiteral("'.\n\n") + description,
                          platform::MessageIcon::Critical, InterfaceText(29));
}

} // namespace

QStringList SplitCommandLine(const QString& commandLine)
{
    QStringList result;
    qsizetype i = 0;
    const qsizetype n = commandLine.size();
    while (i < n && IsBlank(commandLine[i]))
        ++i;
    if (i == n)
        return result;

    // The program: quoted up to the next quote, else up to the first blank.
    QString program;
    if (commandLine[i] == u'"') {
        ++i;
        while (i < n && commandLine[i] != u'"')
            program += commandLine[i++];
        if (i < n)
            ++i;
    }
    while (i < n && !IsBlank(commandLine[i]))
        program += commandLine[i++];
    result.append(program);

    for (;;) {
        while (i < n && IsBlank(commandLine[i]))
            ++i;
        if (i == n)
            break;
        QString argument;
        bool quoted = false;
        while (i < n && (quoted || !IsBlank(commandLine[i]))) {
            if (commandLine[i] == u'\\') {
                qsizetype slashes = 0;
                while (i < n && commandLine[i] == u'\\') {
                    ++slashes;
                    ++i;
                }
                if (i < n && commandLine[i] == u'"') {
                    argument += QString(slashes / 2, u'\\');
                    if (slashes % 2 == 1) {
                        argument += u'"';
                        ++i;
                    }
                } else {
                    argument += QString(slashes, u'\\');
                }
            } else if (commandLine[i] == u'"') {
                if (quoted && i + 1 < n && commandLine[i + 1] == u'"') {
                    argument += u'"';
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                argument += commandLine[i++];
            }
        }
        result.append(argument);
    }
    return result;
}

void RunAndWait(const QString& commandLine, bool gameStyle, bool silent)
{
    const QStringList parts = SplitCommandLine(commandLine);
    QString failure;
    QProcess process;
    if (parts.isEmpty() || parts.first().isEmpty()) {
        failure = QStringLiteral("File not found");
    } else {
        const QString program = ProgramFile(parts.first());
        process.setProgram(program);
        process.setArguments(parts.mid(1));
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.setStandardInputFile(QProcess::nullDevice());
        process.start();
        if (!process.waitForStarted(-1)) {
            const QFileInfo file(program);
            failure = file.isFile() ? process.errorString() : QStringLiteral("File not found");
        }
    }
    if (!failure.isEmpty()) {
        if (!silent)
            ReportStartFailure(commandLine, gameStyle, failure);
        return;
    }
    const platform::StopCondition ended = [&process] { return process.state() == QProcess::NotRunning; };
    while (!ended()) {
        platform::Wait(PollMilliseconds, ended, true);
        process.waitForFinished(0);
    }
}

} // namespace storage
