#pragma once
// The paint programs that the main menu's "MS Paint..." command may start on this desktop.
#include <QList>
#include <QString>
#include <QStringList>

namespace shell {

struct ProgramStart {
    QString program; // a path, as found
    QStringList arguments;
    friend bool operator==(const ProgramStart&, const ProgramStart&) = default;
};

// The image editors to try, in order, each once: the paint programs known by name that lie on the
// PATH ("Pbrush", "MSPaint", then the usual Linux paint programs), then the desktop's applications
// (".desktop" entries of the XDG data folders, in name order) that open images and are raster
// graphics editors. An entry's command keeps its fixed arguments and drops its field codes ("%f",
// "%U"...), so the editor opens without a file; an entry that is hidden, names no image type,
// is a viewer only, or whose program can't be found is left out, as is a garbled or oversized one.
QList<ProgramStart> ImageEditorCandidates();

// The command of a desktop entry's "Exec" value as a program and its arguments (quotes and
// escapes of the desktop entry format resolved, field codes dropped); an empty program when the
// value is malformed.
ProgramStart DesktopEntryCommand(const QString& exec);

} // namespace shell
