#pragma once
// The copies the editor keeps of a damaged project file before it replaces the file: beside it,
// "<name>.damaged", then "<name>.damaged2", "<name>.damaged3" ... as those names are held. They
// stay in the project for the author; nothing made for players from the project (a package, an
// installer) carries them, and the job that leaves them out names them in its report.
#include <QByteArray>
#include <QString>

namespace storage {

// The kept copy of path with the given number: 1 gives "<path>.damaged", 2 "<path>.damaged2" ...
QString KeptCopyPath(const QString& path, int number);

// True when fileName (a name without its folder) is one that KeptCopyPath gives.
bool IsKeptCopyName(const QString& fileName);

// True when path is a copy the editor kept: a regular file under a name KeptCopyPath gives whose
// original (the name without ".damaged" and its number) is a file beside it, in any letter case.
// The editor keeps a copy only beside the file it copies and replaces that file rather than
// removing it, so a file of such a name without its original is the author's own ("car.damaged"
// in a folder without "car"), and goes where the author's files go.
bool IsKeptCopy(const QString& path);

// True when copy is a kept copy that the editor wrote and that holds exactly bytes: a regular
// file under that name itself (not a link, nor a file with a second name through a hard link)
// whose real path lies inside folder. Anything else under that name is the author's, and is
// passed over for the next free name.
bool IsOwnKeptCopy(const QString& copy, const QByteArray& bytes, const QString& folder);

} // namespace storage
