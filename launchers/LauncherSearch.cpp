/*
 * Chooses an editor program from the settings records and a folder's contents and hands it to a
 * starter object. SearchAndStart drives the chain: records are read and ranked, a folder is
 * picked, its matching programs are listed and the last name is started. The steps below it report
 * trouble by throwing LaunchError, which SearchAndStart catches and turns into text in its result.
 * Nothing is remembered from one call to the next.
 */
#include "launchers/LauncherSearch.h"

#include "platform/FileLookup.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>

namespace launchers {

const QString DownloadPageAddress = QStringLiteral("https://www.varnholt.net/download.htm");

namespace {

const QString RecordsApplication = QStringLiteral("Settings");

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

} // namespace

std::int16_t TransformVersionString(const QString& sVersion)
{
    QString text = sVersion;
    text.remove(QStringLiteral("Version "), Qt::CaseSensitive);
    // Without the dots the digits form one run; otherwise reading would stop at the first dot.
    text.remove(u'.');

    qsizetype i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    std::int32_t number = 0;
    for (; i < text.size(); ++i) {
        if (IsBlank(text[i]))
            continue;
        if (text[i] < u'0' || text[i] > u'9')
            break;
        number = number * 10 + (text[i].unicode() - u'0');
        // Checked after each digit, so the next step starts from at most 32767 and reaches at most
        // 327679, which fits 32 bits, and the final cast to 16 bits loses nothing.
        if (number > 32767)
            throw LaunchError(QStringLiteral("Overflow"));
    }
    // A short number is scaled to three digits and lands just below its own ".0" form: "Version
    // 4.6" gives 46 and then 459, while "Version 4.60" gives 460.
    return std::int16_t(number < 100 ? number * 10 - 1 : number);
}

QString AddBackSlash(const QString& sText)
{
    if (!sText.isEmpty() && (sText.endsWith(u'/') || sText.endsWith(u'\\')))
        return sText;
    return sText + u'/';
}

QList<platform::SettingEntry> ReadEditorRecords(const platform::SettingsStore& store)
{
    QList<platform::SettingEntry> records = store.GetAllSettings(RecordsApplication, QStringLiteral("VP"));
    // The second section is read only when the first yields nothing, so records of the two are
    // never mixed.
    if (records.isEmpty())
        records = store.GetAllSettings(RecordsApplication, QStringLiteral("VH path"));
    return records;
}

qsizetype ChooseEditorRecord(const QList<platform::SettingEntry>& records)
{
    int bestRank = 0;
    qsizetype chosen = 0;
    for (qsizetype i = 0; i < records.size(); ++i) {
        int rank = TransformVersionString(records[i].key);
        // With >= the later of two equal ranks wins: ranks 469, 471, 471 choose index 2.
        if (rank >= bestRank) {
            bestRank = rank;
            chosen = i;
        }
    }
    return chosen;
}

QString EditorProgramPattern()
{
#ifdef Q_OS_WIN
    return QStringLiteral("Varnholt v*.exe");
#else
    return QStringLiteral("Varnholt v*");
#endif
}

QStringList FindEditorPrograms(const QString& folder)
{
    const QString resolved = platform::ResolvePath(platform::ToNativeSeparators(folder));
    if (folder.isEmpty() || !QFileInfo(resolved).isDir())
        throw LaunchError(QStringLiteral("Path not found: '%1'").arg(folder));
    QDir directory(resolved);
    // QDir leaves hidden and system entries out unless they are asked for.
    const QFileInfoList entries = directory.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    const QString pattern = EditorProgramPattern();
    QStringList names;
    for (const QFileInfo& entry : entries)
        if (entry.isExecutable() && platform::MatchesPattern(entry.fileName(), pattern, Qt::CaseInsensitive))
            names.append(entry.fileName());
    // Names equal but for case are ordered by an exact comparison, so the last name, the one
    // SearchAndStart takes, does not depend on the listing order.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        int order = a.compare(b, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });
    return names;
}

bool DetachedProcessStarter::start(const QString& program, const QStringList& arguments, QString& error)
{
    // The object only carries the settings; the detached process lives on after it is destroyed.
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (process.startDetached())
        return true;
    error = QStringLiteral("Unable to start '%1': %2").arg(program, process.errorString());
    return false;
}

bool ShouldLaunch(LauncherKind kind, const QStringList& arguments)
{
    return kind == LauncherKind::Editor || !arguments.isEmpty();
}

LaunchResult SearchAndStart(LauncherKind kind, const platform::SettingsStore& store, const QString& ownFolder,
                            const QStringList& arguments, ProgramStarter& starter)
{
    LaunchResult result;
    try {
        // The editor launcher needs the records too, although it searches its own folder: without
        // any it starts nothing, and a version text that overflows fails its launch as well.
        const QList<platform::SettingEntry> records = ReadEditorRecords(store);
        if (records.isEmpty())
            return result;
        const qsizetype chosen = ChooseEditorRecord(records);
        const QString folder = kind == LauncherKind::Player ? records[chosen].value : ownFolder;
        const QStringList names = FindEditorPrograms(folder);
        if (names.isEmpty())
            return result;
        // The folder is resolved just as FindEditorPrograms does it, so the name is joined to the
        // folder it was listed from.
        const QString program = AddBackSlash(platform::ResolvePath(platform::ToNativeSeparators(folder)))
            + names.last();
        QString error;
        if (!starter.start(program, arguments, error))
            throw LaunchError(error);
        result.started = true;
        result.program = program;
    } catch (const LaunchError& failure) {
        result.errorDescription = failure.description();
    }
    return result;
}

QString FailureMessage(const QString& errorDescription)
{
    return QStringLiteral("Unable to start Varnholt. Please reinstall the program. If the error persists, "
                          "please contact the authors. ")
        + errorDescription + QStringLiteral("\r\n\r\n")
        + QStringLiteral("To download the latest version of the program, please visit: ") + DownloadPageAddress;
}

} // namespace launchers
