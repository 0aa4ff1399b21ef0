#pragma once
// A temporary folder per test, with small helpers to lay out fixture files.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// A file's bytes; empty when it cannot be read.
inline QByteArray FileBytes(const QString& path)
{
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

class TempFolder {
public:
    QString path() const { return dir_.path() + '/'; }
    QString file(const QString& relative) const { return dir_.filePath(relative); }

    // Writes raw bytes, creating the folders on the way.
    QString write(const QString& relative, const QByteArray& bytes = {}) const
    {
        QString target = file(relative);
        QDir().mkpath(QFileInfo(target).path());
        QFile out(target);
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
        return target;
    }

    QByteArray read(const QString& relative) const { return FileBytes(file(relative)); }

    QString mkdir(const QString& relative) const
    {
        QDir().mkpath(file(relative));
        return file(relative) + '/';
    }

private:
    QTemporaryDir dir_;
};
