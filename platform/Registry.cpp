/*
 * Answers registry calls from a settings store: each call checks its hive, joins hive and key path
 * into one section name, and reads or writes the value under that section. The exception is a read
 * of the documents folder value, which is recognised before the store is asked and answered from
 * the system's standard paths.
 */
#include "platform/Registry.h"

#include "platform/FileError.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QStandardPaths>

namespace platform {
namespace {

const QString RegistryApplication = QStringLiteral("Registry");

// An empty name marks an unknown hive; reads and writes test for it before they touch the store.
QString HiveName(quint32 hive)
{
    switch (hive) {
    case HKEY_CLASSES_ROOT: return QStringLiteral("HKEY_CLASSES_ROOT");
    case HKEY_CURRENT_USER: return QStringLiteral("HKEY_CURRENT_USER");
    case HKEY_LOCAL_MACHINE: return QStringLiteral("HKEY_LOCAL_MACHINE");
    case HKEY_USERS: return QStringLiteral("HKEY_USERS");
    default: return QString();
    }
}

// "HIVE\key\path": separators at either end of the key path are dropped.
QString SectionFor(quint32 hive, const QString& keyPath)
{
    QString path = keyPath;
    while (path.startsWith(u'\\'))
        path.remove(0, 1);
    while (path.endsWith(u'\\'))
        path.chop(1);
    return HiveName(hive) + u'\\' + path;
}

bool IsDocumentsFolderValue(quint32 hive, const QString& keyPath, const QString& valueName)
{
    // Comparing the built section rather than the raw key path lets paths with extra backslashes
    // at either end match too.
    return hive == HKEY_CURRENT_USER
        && SectionFor(hive, keyPath).compare(
               QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"),
               Qt::CaseInsensitive) == 0
        && valueName.compare(QStringLiteral("Personal"), Qt::CaseInsensitive) == 0;
}

QString DocumentsFolder()
{
    QString folder = QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    if (folder == QStringLiteral("."))
        return QString();
    // The size test keeps a lone "/" from being trimmed to nothing.
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

} // namespace

QString RegReadString(quint32 hive, const QString& keyPath, const QString& valueName)
{
    if (HiveName(hive).isEmpty())
        return QString();
    if (IsDocumentsFolderValue(hive, keyPath, valueName))
        return DocumentsFolder();
    QString value = SettingsStore().ReadString(RegistryApplication, SectionFor(hive, keyPath), valueName)
                        .value_or(QString());
    // A stored text "ab\0cd" has its NUL at index 2 and comes back as "ab".
    qsizetype nul = value.indexOf(QChar(u'\0'));
    return nul < 0 ? value : value.left(nul);
}

void RegWriteString(quint32 hive, const QString& keyPath, const QString& valueName, const QString& data)
{
    if (HiveName(hive).isEmpty())
        return;
    try {
        SettingsStore().SaveSetting(RegistryApplication, SectionFor(hive, keyPath), valueName, data);
    } catch (const FileError&) {
        // Callers do not look at the outcome of a registry write.
    }
}

} // namespace platform
