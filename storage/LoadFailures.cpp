#include "storage/LoadFailures.h"

#include "platform/AtomicFile.h"
#include "platform/FileError.h"
#include "platform/FileLookup.h"

#include <QFile>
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
    return State().failures.contains(KeyOf(path));
}

void ResetLoadFailures()
{
    State() = LoadFailureState();
}

void RefuseIfFailedLoad(const QString& path)
{
    auto failure = State().failures.constFind(KeyOf(path));
    if (failure != State().failures.constEnd())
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
    const QString existing = platform::ResolvePath(path);
    if (!QFileInfo(existing).isFile())
        return QString();
    QString copy = existing + QStringLiteral(".damaged");
    for (int number = 2; QFileInfo::exists(copy); ++number)
        copy = existing + QStringLiteral(".damaged%1").arg(number);
    if (!QFile::copy(existing, copy))
        return QString();
    MarkLoaded(path);
    return copy;
}

QString KeepDamagedCopy(const QString& path)
{
    const QString existing = platform::ResolvePath(path);
    QByteArray bytes;
    try {
        bytes = platform::ReadWholeFileBytes(existing);
    } catch (const platform::FileError&) {
        return QString();
    }
    QString copy = existing + QStringLiteral(".damaged");
    for (int number = 2; QFileInfo::exists(copy); ++number) {
        try {
            if (platform::ReadWholeFileBytes(copy) == bytes) {
                MarkLoaded(path);
                return copy;
            }
        } catch (const platform::FileError&) {
        }
        copy = existing + QStringLiteral(".damaged%1").arg(number);
    }
    return SetAsideDamagedFile(path);
}

} // namespace storage
