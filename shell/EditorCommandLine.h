#pragma once
// The editor's command line: nothing, or the path of one single-file package (".vh1"), with or
// without double quotes. There are no switches.
#include <QString>
#include <QStringList>

namespace shell {

struct CommandLineCheck {
    enum class Kind {
        Ignored, // four characters or fewer: the editor opens as usual
        Package, // an existing file whose name ends in ".vh1" in any letter case
        Invalid, // anything else: the program shows InvalidCommandLineMessage and ends
    };
    Kind kind = Kind::Ignored;
    // The command line trimmed of blanks, then stripped of every double quote.
    QString argument;
};

// The command line as one text: the program's arguments joined by one blank, as a launcher that
// appends its own command line hands them over.
QString RawCommandLine(const QStringList& arguments);

// Decides what the command line asks for. Only an ordinary file counts as existing, not a folder.
CommandLineCheck CheckCommandLine(const QString& rawCommandLine);

// The warning shown for an invalid command line (titled "Error").
QString InvalidCommandLineMessage(const QString& argument);

} // namespace shell
