#include "storage/LoadFailures.h"

#include "platform/AtomicFile.h"
#include "platform/FileError.h"
#include "platform/FileLookup.h"
#include "platform/FolderConfinement.h"
#include "storage/KeptCopies.h"
#include "storage/ProjectPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace storage {
namespace {

struct LoadFailureState {
    QHash<QString, QString> failures; // full path -> what went wrong
};

LoadFailureState& State()
{
    static LoadFailureState state;
    return state;
}

QString KeyOf(const QString& path)
{
    return QFileInfo(platform::ResolvePath(path)).absoluteFilePath();
}

// True when the file at key is gone for good: its folder is there and the file is not. A file whose
// folder is away (removable or network storage that comes back) may come back with it, damaged
// as it was.
bool FileGone(const QString& key)
{
    const QFileInfo file(key);
    return !file.isFile() && file.dir().exists();
}

// The failure marked for path; nothing when there is none. A mark whose file is gone (the author
// deleted it) is forgotten here: there is nothing left in it that a save could lose.
const QString* FailureOf(const QString& path)
{
    const QString key = KeyOf(path);
    const auto failure = State().failures.constFind(key);
    if (failure == State().failures.constEnd())
        return nullptr;
    if (FileGone(key)) {
        State().failures.remove(key);
        return nullptr;
    }
    return &*failure;
}

// True when anything holds the name, a link that leads nowhere included.
bool NameHeld(const QString& path)
{
    return QFileInfo::exists(path) || platform::IsSymbolicLink(path);
}

// Whether a copy the editor kept earlier with the same bytes serves in place of a new one.
enum class EarlierCopy { Ignored, Reused };

// Copies the damaged file at path beside it under the first kept-copy name that nothing holds and
// forgets its failure; an earlier copy of the same bytes serves instead when it is Reused. The
// copy's path, or empty when the file can't be read or the copy can't be written.
QString KeepCopyOf(const QString& path, EarlierCopy earlier)
{
    const QString existing = platform::ResolvePath(path);
    QByteArray bytes;
    try {
        bytes = platform::ReadWholeFileBytes(existing);
    } catch (const platform::FileError&) {
        return QString();
    }
    for (int number = 1;; ++number) {
        const QString copy = KeptCopyPath(existing, number);
        if (NameHeld(copy)) {
            if (earlier == EarlierCopy::Ignored || !IsOwnKeptCopy(copy, bytes, ProjectPaths().ProjectPath))
                continue;
        } else {
            try {
                if (!platform::WriteNewFileAtomically(copy, bytes))
                    continue; // the name was taken meanwhile
            } catch (const platform::FileError&) {
                return QString();
            }
        }
        MarkLoaded(path);
        return copy;
    }
}

} // namespace

void MarkLoadFailed(const QString& path, const platform::FileError& error)
{
    if (!QFileInfo(platform::ResolvePath(path)).isFile())
        return; // a missing file holds nothing that a save could lose
    State().failures.insert(KeyOf(path), error.step() + QStringLiteral(": ") + error.message());
}

void MarkLoaded(const QString& path)
{
    State().failures.remove(KeyOf(path));
}

bool HasFailedLoad(const QString& path)
{
    return FailureOf(path) != nullptr;
}

void ResetLoadFailures()
{
    State() = LoadFailureState();
}

void RefuseIfFailedLoad(const QString& path)
{
    if (const QString* failure = FailureOf(path))
        throw platform::FileError(path, QStringLiteral("Saving"),
                                  QStringLiteral("the file could not be read completely (%1); it is kept as it is")
                                      .arg(*failure));
}

void SaveProjectFile(const QString& path, const QByteArray& bytes)
{
    RefuseIfFailedLoad(path);
    platform::WriteFileAtomically(platform::ResolvePath(path), bytes);
}

QString SetAsideDamagedFile(const QString& path)
{
    return KeepCopyOf(path, EarlierCopy::Ignored);
}

QString KeepDamagedCopy(const QString& path)
{
    return KeepCopyOf(path, EarlierCopy::Reused);
}

} // namespace storage
