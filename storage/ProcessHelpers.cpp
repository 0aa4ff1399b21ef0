/*
 * Starts outside programs and keeps window events running until they end. Both forms of RunAndWait
 * resolve the program through ProgramFile, start a local QProcess with the null device as its
 * input, and then alternate platform::Wait with a zero-length waitForFinished. The command-line
 * form first cuts its text with SplitCommandLine and forwards the program's output; the list form
 * takes its arguments ready made, passes output on line by line and can kill the program. A failed
 * start goes through StartFailure, so a returned box means that nothing ran and nullopt that the
 * program started and has ended.
 */
#include "storage/ProcessHelpers.h"

#include "platform/Clock.h"
#include "platform/FileLookup.h"
#include "storage/GameErrorBox.h"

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
    // A backslash counts as a separator too, so "tools\x.exe" goes to ResolvePath and never to the
    // search path.
    if (program.contains(u'/') || program.contains(u'\\'))
        return platform::ResolvePath(program);
    const QString found = QStandardPaths::findExecutable(program);
    // A name that is not found is returned unchanged, so the failure shows up at the start and is
    // reported there.
    return found.isEmpty() ? program : found;
}

platform::MessageRequest StartFailure(const QString& commandLine, bool gameStyle, const QString& description)
{
    // This box has a fixed text; description appears only in the game's box below.
    if (!gameStyle)
        return {QStringLiteral("Error"),
                QStringLiteral("Error launching external application. Probably file not found (") + commandLine
                    + QStringLiteral(")."),
                platform::MessageIcon::Information, platform::MessageButtons::Ok};
    return GameErrorBox(QStringLiteral(" Error opening the file titled '") + commandLine + QStringLiteral("'.\n\n")
                        + description);
}

} // namespace

QStringList SplitCommandLine(const QString& commandLine)
{
    QStringList result;
    qsizetype i = 0;
    const qsizetype n = commandLine.size();
    while (i < n && IsBlank(commandLine[i]))
        ++i;
    // Empty or all-blank text gives an empty list, which RunAndWait reports as a file not found.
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
    // Text directly after the closing quote still belongs to the program: "a b"c gives a bc.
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
        // Inside quotes blanks are ordinary characters, so an unclosed quote takes the rest of the
        // line.
        while (i < n && (quoted || !IsBlank(commandLine[i]))) {
            if (commandLine[i] == u'\\') {
                qsizetype slashes = 0;
                while (i < n && commandLine[i] == u'\\') {
                    ++slashes;
                    ++i;
                }
                // Three backslashes and a quote add one backslash (3 / 2) and, the count being
                // odd, a literal quote. With two, one backslash is added and the quote is left for
                // the next pass, which toggles quoting.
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
                // With "a""b" the doubled quote adds one quote and quoting stays on, giving a"b.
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
        // Appended even when empty, so "" on the command line passes an empty argument.
        result.append(argument);
    }
    return result;
}

std::optional<platform::MessageRequest> RunAndWait(const QString& commandLine, bool gameStyle)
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
        // -1 means no time limit: the call returns once the program has started or failed to.
        if (!process.waitForStarted(-1)) {
            const QFileInfo file(program);
            failure = file.isFile() ? process.errorString() : QStringLiteral("File not found");
        }
    }
    if (!failure.isEmpty())
        return StartFailure(commandLine, gameStyle, failure);
    const platform::StopCondition ended = [&process] { return process.state() == QProcess::NotRunning; };
    while (!ended()) {
        platform::Wait(PollMilliseconds, ended, true);
        // Lets QProcess notice the end without blocking, so that ended sees the new state.
        process.waitForFinished(0);
    }
    return std::nullopt;
}


std::optional<platform::MessageRequest> RunAndWait(const QString& program, const QStringList& arguments, ProgramRun* run)
{
    ProgramRun ignored;
    // With no run given the results go to a local that is dropped. Only the result fields are
    // reset; the caller's outputLine and stop are kept.
    ProgramRun& result = run ? *run : ignored;
    result.started = false;
    result.stopped = false;
    result.exitCode = -1;
    result.errorOutput.clear();
    QProcess process;
    process.setProgram(program.isEmpty() ? program : ProgramFile(program));
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    // The empty name is tested first, so nothing is waited for when there is no program to start.
    if (program.isEmpty() || !process.waitForStarted(-1)) {
        const QFileInfo file(process.program());
        return StartFailure(QStringList(program).join(u' ') + (arguments.isEmpty() ? QString() : u' ' + arguments.join(u' ')),
                            false, file.isFile() ? process.errorString() : QStringLiteral("File not found"));
    }
    result.started = true;
    QByteArray pending;
    const auto readOutput = [&] {
        pending += process.readAllStandardOutput();
        result.errorOutput += QString::fromLocal8Bit(process.readAllStandardError());
        qsizetype end;
        // A chunk may end in mid-line: "ab\ncd" delivers "ab" and keeps "cd" in pending for the
        // next read. The newline is not passed on.
        while ((end = pending.indexOf('\n')) >= 0) {
            const QByteArray line = pending.left(end);
            pending.remove(0, end + 1);
            if (result.outputLine)
                result.outputLine(line);
        }
    };
    const platform::StopCondition ended = [&] {
        return process.state() == QProcess::NotRunning || (result.stop && result.stop());
    };
    // The loop tests the process and not ended, because a true answer from stop must still reach
    // the kill below.
    while (process.state() != QProcess::NotRunning) {
        platform::Wait(PollMilliseconds, ended, true);
        process.waitForFinished(0);
        readOutput();
        // stop is asked again here after ended may have asked it, so it must keep answering true
        // once it has done so.
        if (process.state() != QProcess::NotRunning && result.stop && result.stop()) {
            process.kill();
            // Waits until the kill has taken effect; the state is then NotRunning and the loop
            // ends.
            process.waitForFinished(-1);
            result.stopped = true;
        }
    }
    readOutput();
    // A last line without a newline is still in pending and is delivered here.
    if (!pending.isEmpty() && result.outputLine)
        result.outputLine(pending);
    // A crash or a kill gives -1, since neither leaves an exit code of the program's own.
    result.exitCode = process.exitStatus() == QProcess::NormalExit && !result.stopped ? process.exitCode() : -1;
    return std::nullopt;
}

} // namespace storage
