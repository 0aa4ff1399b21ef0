#pragma once
// A stand-in editor program for tests: a script that writes the name it was started under and
// each of its arguments, NUL-separated, to the file named by VH_ARGV_FILE.
#include <QFile>
#include <QStringList>

namespace launchers::test_support {

inline bool WriteArgumentRecorder(const QString& path)
{
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly))
        return false;
    script.write("#!/bin/sh\n"
                 "out=\"$VH_ARGV_FILE\"\n"
                 "{ printf '%s\\0' \"$0\"; for a in \"$@\"; do printf '%s\\0' \"$a\"; done; } > \"$out.part\" "
                 "&& mv \"$out.part\" \"$out\"\n");
    script.close();
    return script.setPermissions(script.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

// The recorded program path and arguments; empty when nothing was recorded.
inline QStringList ReadRecordedArguments(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    if (bytes.endsWith('\0'))
        bytes.chop(1);
    QStringList items;
    for (const QByteArray& item : bytes.split('\0'))
        items.append(QString::fromLocal8Bit(item));
    return items;
}

} // namespace launchers::test_support
