#pragma once
// Small helpers of the distribution tests: fixture files in a temporary folder and whole-tree
// comparison.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace distribution_test {

inline void WriteFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write fixture %s", qPrintable(path));
    file.write(content);
}

inline QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return file.readAll();
}

// Relative path -> content of every file below the folder, hidden ones included.
inline QMap<QString, QByteArray> Tree(const QString& folder)
{
    QMap<QString, QByteArray> tree;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        tree.insert(QDir(folder).relativeFilePath(path), ReadFile(path));
    }
    return tree;
}

inline QByteArray Int32(qint32 value) { return QByteArray(reinterpret_cast<const char*>(&value), 4); }
inline QByteArray Int16(qint16 value) { return QByteArray(reinterpret_cast<const char*>(&value), 2); }

// One archive entry as the archive stores it.
inline QByteArray Entry(const QByteArray& path, const QByteArray& content)
{
    return Int16(static_cast<qint16>(path.size())) + path + Int32(static_cast<qint32>(content.size())) + content;
}

} // namespace distribution_test
