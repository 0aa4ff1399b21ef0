#pragma once
// The setup compiler's reading of an installer script: Windows-1252 text in six sections,
// [Setup] with "Directive=value" lines and the others with "Name: value; Name: "value"" lines.
// Only what an installer of ours can do is accepted: files go below the game folder "{app}",
// shortcuts below the menu group "{group}"; anything else stops the reading with its line number.
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace installer {

class SetupScriptError : public std::runtime_error {
public:
    SetupScriptError(QString file, int line, QString what)
        : std::runtime_error((file + QStringLiteral(":%1: ").arg(line) + what).toStdString())
        , file_(std::move(file)), line_(line), what_(std::move(what)) {}
    const QString& file() const { return file_; }
    int line() const { return line_; }
    const QString& description() const { return what_; }
    // "<script>:<line>: <what>"
    QString message() const { return QString::fromStdString(std::runtime_error::what()); }

private:
    QString file_;
    int line_;
    QString what_;
};

// Flags of a file entry.
enum SetupFileFlag : quint32 {
    FlagIsReadme = 1,
    FlagNeverUninstall = 2,
    FlagOnlyIfDoesntExist = 4,     // CopyMode: onlyifdoesntexist
    FlagSkipIfSameOrOlder = 8,     // CopyMode: alwaysskipifsameorolder
};

struct SetupScriptFile {
    int line = 0;
    QString source;   // '/'-separated; absolute, or relative to SourceDir; may end in a wildcard
    QString destDir;  // relative to the game folder, '/'-separated; empty for the folder itself
    QString destName; // empty: the source's name
    quint32 flags = 0;
};

struct SetupScriptIcon {
    int line = 0;
    QString name;         // below the menu group
    QString filename;     // relative to the game folder
    QString workingDir;   // relative to the game folder; empty for the folder itself
    QString iconFilename; // relative to the game folder; empty when none
};

struct SetupScriptUninstallDelete {
    int line = 0;
    bool dirIfEmpty = false; // else "files"
    QString name;            // relative to the game folder; empty for the folder itself
};

struct SetupScript {
    QString path;
    // [Setup] directives by lower-case name, and the line of each.
    QMap<QString, QString> setup;
    QMap<QString, int> setupLines;
    QList<QPair<int, QString>> dirs; // line, relative folder
    QList<SetupScriptFile> files;
    QList<SetupScriptIcon> icons;
    QList<QPair<int, QString>> run;  // line, program relative to the game folder
    QList<SetupScriptUninstallDelete> uninstallDelete;

    QString value(const char* directive) const { return setup.value(QString::fromLatin1(directive).toLower()); }
};

// Reads and checks the script. Throws SetupScriptError.
SetupScript ParseSetupScript(const QString& path, const QByteArray& bytes);
SetupScript ReadSetupScript(const QString& path);

// A path below "{app}" ("{app}", "{app}\Frames") as a relative '/'-path; throws naming the line.
QString AppRelativePath(const QString& scriptPath, int line, const QString& value, const QString& what);

} // namespace installer
