#pragma once
// Starting an outside program and waiting for it. The command line is split into a program and
// its arguments by the rules of the Windows command line and started directly, never through a
// shell, so no text in it can turn into a second command.
#include "platform/MessageBox.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace storage {

// Splits a command line as Windows programs read theirs: blanks separate arguments, double
// quotes group them ("" inside quotes is one quote), and backslashes are literal except before
// a quote (2n backslashes and a quote give n backslashes and toggle quoting; 2n+1 give n and a
// literal quote). The first element, the program, ends at the first blank outside quotes and
// keeps its backslashes.
QStringList SplitCommandLine(const QString& commandLine);

// Starts the program of the command line and returns when it has ended, letting window events
// run every 100 ms meanwhile; the game's stopping flag does not end the wait. A program that
// cannot be started gives the box that reports it, for the window to show or pass over: with
// gameStyle false the information box "Error launching external application. Probably file not
// found (<command>).", with gameStyle true the game's error box (interface texts 29 to 31, then
// " Error opening the file titled '<command>'." and the reason).
std::optional<platform::MessageRequest> RunAndWait(const QString& commandLine, bool gameStyle);

// What a caller of the argument-list form may watch and learn of the run.
struct ProgramRun {
    // Each line of the program's standard output, as it comes.
    std::function<void(const QByteArray& line)> outputLine;
    // Asked at every poll; when it answers true the program is killed.
    std::function<bool()> stop;
    // Filled in: whether it started, was killed by stop, its exit code and its standard error.
    bool started = false;
    bool stopped = false;
    int exitCode = -1;
    QString errorOutput;
};

// The same wait for a program and its arguments as they are: a blank in a path splits nothing.
// A program that cannot be started gives the box of the command-line form with gameStyle false.
std::optional<platform::MessageRequest> RunAndWait(const QString& program, const QStringList& arguments,
                                                   ProgramRun* run = nullptr);

} // namespace storage
