#pragma once
// The threads of a process as /proc shows them: how many there are and what they are called.
#include <QDir>
#include <QFile>
#include <QString>
#include <QtGlobal>

namespace fixtures {

// The process's folder in /proc: this program's when process is 0.
inline QString ProcessFolder(qint64 process = 0)
{
    return process ? QStringLiteral("/proc/%1").arg(process) : QStringLiteral("/proc/self");
}

inline int ThreadCount(qint64 process = 0)
{
    return int(QDir(ProcessFolder(process) + QStringLiteral("/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// How many threads of the process carry that name.
inline int ThreadsNamed(const QByteArray& name, qint64 process = 0)
{
    int named = 0;
    const QDir tasks(ProcessFolder(process) + QStringLiteral("/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == name)
            ++named;
    }
    return named;
}

} // namespace fixtures
