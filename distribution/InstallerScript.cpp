/*
 * Builds the setup script as one string in memory and writes it out once the whole text exists, so
 * a refused name leaves no half-written script. A writer object walks the sections from top to
 * bottom, looks into the project's and the editor's folders, and appends a line where it finds
 * something to install. Absent files that matter add a box to the caller's problem list and the
 * work goes on, whereas a name that would break a quoted line is thrown, caught in one place and
 * turned into an empty text, the sign of failure.
 */
#include "distribution/InstallerScript.h"

#include "platform/AtomicFile.h"
#include "platform/FileError.h"
#include "platform/FileLookup.h"
#include "platform/TextCodec.h"
#include "storage/KeptCopies.h"
#include "storage/MediaNames.h"
#include "storage/MultiCdPlay.h"
#include "storage/PathHelpers.h"

#include <QDir>
#include <QStringList>

namespace distribution {
namespace {

const QString Crlf = QStringLiteral("\r\n");

// A name the script cannot hold; the writing stops with a box that names it.
struct UnsafeName {
    QString name;
};

// An option counts as untouched when it is empty or spells the default in any case: "Default" and
// "DEFAULT" both match "default".
bool IsDefaultText(const QString& value, const QString& defaultText)
{
    return value.isEmpty() || value.compare(defaultText, Qt::CaseInsensitive) == 0;
}

// Callers test this before they join the value to a folder, so the word "default" is not looked up
// as a file name.
bool IsPictureSet(const QString& value) { return !IsDefaultText(value, QStringLiteral("default")); }

// Names and paths go into double quotes with nothing escaped: a double quote, a backslash (read
// as a separator by the compiler) or a control character would change what the line says.
const QString& Checked(const QString& name)
{
    // An empty name passes, and the first bad character ends the check. The result is the
    // reference that came in, so a call can stand inside arg(), but it must not outlive the
    // argument.
    for (const QChar c : name) {
        if (c == u'"' || c == u'\\' || c.unicode() < 32 || c.unicode() == 127 || !platform::IsWindows1252(QString(c)))
            throw UnsafeName{name};
    }
    return name;
}

// [Setup] values: a line break would start a directive of its own.
QString OneLine(const QString& value)
{
    QString line = value;
    // Each break character becomes one space, so the length stays the same: "My\r\nGame" turns
    // into "My", two spaces and "Game".
    for (QChar& c : line) {
        if (c == u'\r' || c == u'\n')
            c = u' ';
    }
    return line;
}

QString Folder(const QString& path) { return platform::ToNativeSeparators(path); }

// The files that an installer may carry: the editor's kept copies of damaged files stay out (the
// setup compiler leaves them out of a wildcard by the same rule); their paths are added to
// keptCopiesLeftOut when given.
QStringList ListFiles(const QString& path, const QString& pattern, QStringList* keptCopiesLeftOut = nullptr)
{
    // A missing folder gives the same empty list as an empty one, so callers need no test of their
    // own before they ask.
    if (path.isEmpty() || !platform::FolderExists(path))
        return {};
    // As a glob, "*.*" wants a dot in the name and would pass over a file called "README"; here it
    // has to mean all files, so it becomes "*".
    const QString fit = pattern.isEmpty() || pattern == QStringLiteral("*.*") ? QStringLiteral("*") : pattern;
    const QDir folder(platform::ResolvePath(path));
    QStringList files = platform::VisibleFiles(folder.path(), fit);
    // The filter also does the reporting: each kept copy is noted at the moment it is dropped.
    // Listing one folder several times can therefore add the same path again.
    files.removeIf([&](const QString& file) {
        if (!storage::IsKeptCopy(folder.filePath(file)))
            return false;
        if (keptCopiesLeftOut)
            keptCopiesLeftOut->append(folder.filePath(file));
        return true;
    });
    return files;
}

// The enabled plugins' control-file names, each followed by "}"; none without the editor's
// plugin services.
QString GetISSTextForPluginsComponents(platform::MessageRequests& problems)
{
    // An empty std::function throws when called, so it is tested first; without a service the text
    // is simply empty.
    const auto& text = InstallerPlugins().pluginComponentsText;
    return text ? text(problems) : QString();
}

// Composes the script for a single call of write(). The text only grows and is not reset, so a
// second call on the same object would append a second script. The input and the problem list are
// borrowed by reference and must outlive the writer.
class ScriptWriter {
public:
    ScriptWriter(const InstallerScriptInput& input, platform::MessageRequests& problems, QStringList* keptCopiesLeftOut)
        : in_(input), options_(input.options), project_(input.project), app_(input.application), problems_(problems),
          keptCopiesLeftOut_(keptCopiesLeftOut) {}

    QString write()
    {
        writeSetup();
        writeDirs();
        writeFiles();
        writeIcons();
        line(QString());
        line(QStringLiteral("[Run]"));
        // The [Files] section copies the contents of RootPath straight into {app}, so a file to
        // run is looked for in RootPath and started from {app}. A missing one adds its box and
        // gets no line.
        for (const QString& file : options_.FilesToRun) {
            if (isFile(project_.RootPath + file))
                line(QStringLiteral("Filename: \"{app}\\%1\"").arg(Checked(file)));
        }
        line(QString());
        line(QStringLiteral("[UninstallDelete]"));
        line(QStringLiteral("Type: files; Name: \"{app}\\Temp001.dat\""));
        // The dirifempty type removes the game folder only when nothing is left in it, so files
        // made after the installation keep it in place.
        line(QStringLiteral("Type: dirifempty; Name: \"{app}\""));
        return text_;
    }

private:
    // The section methods add their text through here, which keeps the line ends uniform; an empty
    // string gives the blank line between sections.
    void line(const QString& text) { text_ += text + Crlf; }
    // AnyFile for a line of the script; the kept copies that the line's files leave out are noted.
    bool anyFile(const QString& path, const QString& pattern) { return !ListFiles(path, pattern, keptCopiesLeftOut_).isEmpty(); }
    // A failed test adds a box, so this is more than a question. Conditions put the "is the option
    // set" test in front of it, and swapping the two would warn about options that nobody chose.
    bool isFile(const QString& path) { return IsFile(path, problems_); }
    void warn(const QString& title, const QString& text)
    {
        problems_.append({title, text, platform::MessageIcon::Warning, platform::MessageButtons::Ok});
    }

    bool messageFileExists(const QString& option) { return isFile(app_.MessagesPath + option); }

    void writeSetup()
    {
        const QString title = OneLine(in_.SoftwareTitle);
        line(QStringLiteral("[Setup]"));
        line(QStringLiteral("Bits=32"));
        line(QStringLiteral("AppName=") + title);
        line(QStringLiteral("AppVerName=") + title);
        line(QStringLiteral("AppCopyright=") + OneLine(in_.SoftwareVersion));
        // The title becomes a folder name here, so it has to pass the stricter check too: "A\B"
        // would otherwise install into a folder B inside A.
        line(QStringLiteral("DefaultDirName={pf}\\") + Checked(title));
        line(QStringLiteral("DefaultGroupName=") + title);
        line(QStringLiteral("MinVersion=4,4"));
        line(QStringLiteral("AlwaysCreateUninstallIcon=1"));
        // Relative sources further down, such as "Config\*.*", are resolved by the setup compiler
        // against this folder.
        line(QStringLiteral("SourceDir=") + Checked(project_.ProjectPath));
        // The option holds the bare colour name, and the prefix completes it: "Blue" is written as
        // "clBlue".
        if (!options_.WizardBackColor.isEmpty())
            line(QStringLiteral("BackColor=cl") + OneLine(options_.WizardBackColor));
        if (options_.DistributionMode == 1 || options_.DistributionMode == 2)
            line(QStringLiteral("DiskSpanning=1"));
        // Only mode 1 fixes the size of a part; mode 2 spans disks without naming one. The six
        // zeros are appended as text, so 650 gives 650000000 and a large value such as 4000 gives
        // 4000000000 without a product that could overflow 32 bits.
        if (options_.DistributionMode == 1)
            line(QStringLiteral("DiskSize=") + QString::number(options_.SplitSizeMB) + QStringLiteral("000000"));
        // Checked once for the four options below, and even when none of them is set, so an
        // unusable messages path stops the script in any case.
        const QString messages = Checked(app_.MessagesPath);
        if (IsFileOptionSet(options_.LicenseFile) && messageFileExists(options_.LicenseFile))
            line(QStringLiteral("LicenseFile=") + messages + OneLine(options_.LicenseFile));
        if (IsFileOptionSet(options_.InfoBeforeFile) && messageFileExists(options_.InfoBeforeFile))
            line(QStringLiteral("InfoBeforeFile=") + messages + OneLine(options_.InfoBeforeFile));
        if (IsFileOptionSet(options_.InfoAfterFile) && messageFileExists(options_.InfoAfterFile))
            line(QStringLiteral("InfoAfterFile=") + messages + OneLine(options_.InfoAfterFile));
        // The language has a default text of its own; the plain word "default" would be taken for
        // a file name here.
        if (!IsDefaultText(options_.WizardLanguage, QStringLiteral("default (english)")) && messageFileExists(options_.WizardLanguage))
            line(QStringLiteral("MessagesFile=") + messages + OneLine(options_.WizardLanguage));
    }

    void writeDirs()
    {
        line(QString());
        line(QStringLiteral("[Dirs]"));
        const QString scheme = Checked(in_.SchemeName);
        // The folders are named whether or not [Files] has something for them, so they exist after
        // the installation even when empty. Only the scheme name was checked, because the joined
        // "Schemes\..." holds a backslash that Checked would refuse.
        for (const QString& dir : {QStringLiteral("Config"), QStringLiteral("Inventory"), QStringLiteral("Icons"),
                                   QStringLiteral("External"), QStringLiteral("Schemes"), QStringLiteral("Schemes\\") + scheme,
                                   QStringLiteral("Frames"), QStringLiteral("FramesData"), QStringLiteral("Areas"),
                                   QStringLiteral("CPData")})
            line(QStringLiteral("Name: \"{app}\\%1\"").arg(dir));
    }

    // Wildcard entries are written only after a look into the folder, because the setup compiler
    // stops with an error on a source that matches nothing. Kept copies do not count as a match,
    // since the compiler skips them as well.
    void writeFiles()
    {
        line(QString());
        line(QStringLiteral("[Files]"));
        const bool cdMode = options_.DistributionMode == 3;
        const bool media = options_.ChangeAudioVideoExtensions;
        const QString scheme = in_.SchemeName;
        const QString schemeFolder = app_.SchemesPath + scheme + u'/';
        // With an empty scheme name the path would point at the folder that holds all the schemes,
        // so that case is shut out before the folder is listed.
        if (!scheme.isEmpty() && anyFile(schemeFolder, QString()))
            line(QStringLiteral("Source: \"%1*.*\"; DestDir: \"{app}\\Schemes\\%2\"").arg(Checked(Folder(schemeFolder)), Checked(scheme)));
        const QString runtime = in_.BuildFolder + in_.SoftwareTitle;
        // Tested with FileExists rather than isFile: when the runtime copy is absent, the line is
        // left out without a box.
        if (!in_.SoftwareTitle.isEmpty() && platform::FileExists(runtime))
            line(QStringLiteral("Source: \"%1\"; DestDir: \"{app}\"").arg(Checked(runtime)));
        if (anyFile(project_.ConfigPath, QString()))
            line(QStringLiteral("Source: \"Config\\*.*\"; DestDir: \"{app}\\Config\""));
        PrintFramesDataFiles();
        // Kinds 1 to 3 are missing from this list because PrintFramesDataFiles has just dealt with
        // them and has to choose file by file; these three can go out as wildcards.
        for (const QString& k : {QStringLiteral("0"), QStringLiteral("4"), QStringLiteral("5")}) {
            if (anyFile(project_.FramesDataPath, QStringLiteral("*.fm") + k))
                line(QStringLiteral("Source: \"FramesData\\*.fm%1\"; DestDir: \"{app}\\FramesData\"").arg(k));
        }
        if (anyFile(project_.FramesDataPath, QStringLiteral("*.dlg")))
            line(QStringLiteral("Source: \"FramesData\\*.dlg\"; DestDir: \"{app}\\FramesData\""));
        PrintFileName(project_.IconsPath, QStringLiteral("Icons"), QString(), media);
        // In mode 3 the files that the CD index assigns to a disc must not be installed as well.
        // The numbers 1 and 2 are the folder kinds under which the index lists Frames and Areas.
        // Icons are installed whole in each mode.
        if (cdMode) {
            PrintOnlyHardDiskFiles(project_.FramesPath, QStringLiteral("Frames"), 1, media);
            PrintOnlyHardDiskFiles(project_.AreasPath, QStringLiteral("Areas"), 2, media);
        } else {
            PrintFileName(project_.FramesPath, QStringLiteral("Frames"), QString(), media);
            PrintFileName(project_.AreasPath, QStringLiteral("Areas"), QString(), media);
        }
        // The file is staged under one name and installed under another, and mode 3 is the only
        // one that carries it.
        if (cdMode && platform::FileExists(in_.BuildFolder + QStringLiteral("Temp.dat")))
            line(QStringLiteral("Source: \"%1Temp.dat\"; DestDir: \"{app}\"; DestName: \"RunFromCD.dat\"").arg(Checked(in_.BuildFolder)));
        if (anyFile(project_.ExternalPath, QString()))
            line(QStringLiteral("Source: \"%1*.*\"; DestDir: \"{app}\\External\"").arg(Checked(project_.ExternalPath)));
        if (anyFile(project_.CompiledPluginsPath, QString()))
            line(QStringLiteral("Source: \"%1*.*\"; DestDir: \"{app}\\CPData\"").arg(Checked(project_.CompiledPluginsPath)));
        if (anyFile(project_.RootPath, QString()))
            line(QStringLiteral("Source: \"%1*.*\"; DestDir: \"{app}\"").arg(Checked(project_.RootPath)));
        // These components may be shared with other programs: one already present is not replaced,
        // the file is counted as shared, and it stays when the game is uninstalled.
        if (anyFile(project_.ComponentsPath, QStringLiteral("*.ocx")))
            line(QStringLiteral("Source: \"%1*.ocx\"; DestDir: \"{app}\"; CopyMode: onlyifdoesntexist; Flags: sharedfile uninsneveruninstall regserver")
                     .arg(Checked(project_.ComponentsPath)));
        writePluginControlFiles();
        if (IsFileOptionSet(options_.ReadmeFile) && isFile(app_.MessagesPath + options_.ReadmeFile)
            && !platform::FileExists(project_.ExternalPath + QStringLiteral("ReadMe.txt")))
            line(QStringLiteral("Source: \"%1%2\"; DestDir: \"{app}\"; DestName: \"ReadMe.txt\"; Flags: isreadme")
                     .arg(Checked(app_.MessagesPath), Checked(options_.ReadmeFile)));
        if (in_.InventoryCustomGraphics) {
            // The two pictures are judged separately, so one may be the default while the other is
            // installed.
            for (const QString& picture : {in_.InventoryButtonPicture, in_.InventoryBackgroundPicture}) {
                if (IsPictureSet(picture) && isFile(app_.InventoryGraphicsPath + picture))
                    line(QStringLiteral("Source: \"%1%2\"; DestDir: \"{app}\\Inventory\"").arg(Checked(app_.InventoryGraphicsPath), Checked(picture)));
            }
        }
        if (IsPictureSet(options_.ProgramIcon) && isFile(app_.SoftwareIconsPath + options_.ProgramIcon))
            line(QStringLiteral("Source: \"%1%2\"; DestDir: \"{app}\"").arg(Checked(app_.SoftwareIconsPath), Checked(options_.ProgramIcon)));
    }

    void writeIcons()
    {
        line(QString());
        line(QStringLiteral("[Icons]"));
        const QString title = Checked(in_.SoftwareTitle);
        QString icon;
        // The condition is the same as for the [Files] line that installs the icon, so the
        // shortcut does not point at an icon that was left out. Without one the text stays empty
        // and the entry carries no IconFilename.
        if (IsPictureSet(options_.ProgramIcon) && isFile(app_.SoftwareIconsPath + options_.ProgramIcon))
            icon = QStringLiteral("; IconFilename: \"{app}\\%1\"").arg(Checked(options_.ProgramIcon));
        // Both values go into one arg() call, which fills the places in a single pass. With two
        // chained calls, a title such as "Area %2" would have its own "%2" replaced by the icon
        // text.
        line(QStringLiteral("Name: \"{group}\\%1\"; Filename: \"{app}\\%1\"%2; WorkingDir: \"{app}\"").arg(title, icon));
        if (IsFileOptionSet(options_.ReadmeFile) && options_.CreateReadmeIcon && isFile(app_.MessagesPath + options_.ReadmeFile))
            line(QStringLiteral("Name: \"{group}\\ReadMe\"; Filename: \"{app}\\ReadMe.txt\""));
    }

    void fileLine(const QString& folderName, const QString& file, bool media)
    {
        // The file's own name is checked before the compiled name is worked out. C++ leaves the
        // order of the arguments below open, so without this line the error box might name the
        // compiled name, which the author would not find in the project.
        Checked(file);
        line(QStringLiteral("Source: \"%1\\%2\"; DestDir: \"{app}\\%1\"; DestName: \"%3\"")
                 .arg(folderName, Checked(file), Checked(storage::GetCompiledFileName(file, false, media))));
    }

    // Writes a line for each file instead of a wildcard, because DestName can differ from file to
    // file.
    void PrintFileName(const QString& folderPath, const QString& folderName, const QString& pattern, bool media)
    {
        if (folderPath.isEmpty() || folderName.isEmpty())
            return;
        for (const QString& file : ListFiles(folderPath, pattern, keptCopiesLeftOut_))
            fileLine(folderName, file, media);
    }

    // Starts from all files in the folder and strikes out those that the index places on a CD;
    // what remains belongs on the hard disk. Nothing is written until the whole index has been
    // applied, so a failure gives a box and no lines for this folder, never a partly filtered
    // list.
    void PrintOnlyHardDiskFiles(const QString& folderPath, const QString& folderName, qint16 folderNumber, bool media)
    {
        if (folderPath.isEmpty() || folderName.isEmpty())
            return;
        QStringList files = ListFiles(folderPath, QString(), keptCopiesLeftOut_);
        const QString index = project_.ConfigPath + QStringLiteral("CDContents");
        if (!platform::FileExists(index)) {
            warn(QStringLiteral("Error"),
                 QStringLiteral("File Not Found: ") + index + Crlf + Crlf + QStringLiteral("The output file may not work properly."));
            return;
        }
        try {
            const storage::CdIndexFile contents = storage::ReadCdIndexFile(platform::ResolvePath(index));
            for (const storage::CdIndexEntry& entry : contents.entries) {
                // CD number 0 leaves a file in the list, so it is installed. Entries of the other
                // folder kind are passed over because the same file name may occur in both
                // folders.
                if (entry.cdNumber == 0 || entry.folderKind != folderNumber)
                    continue;
                // Going backwards keeps the remaining indexes valid after a removal. The loop does
                // not stop at the first hit: where the file system tells case apart, "Hall.bmp"
                // and "hall.bmp" both go for one entry.
                for (qsizetype i = files.size() - 1; i >= 0; --i) {
                    if (files[i].compare(entry.fileName, Qt::CaseInsensitive) == 0)
                        files.removeAt(i);
                }
            }
        } catch (const platform::FileError&) {
            warn(QStringLiteral("Error"),
                 QStringLiteral("An error has occurred while selecting the files to be installed on the end-user hard disk."));
            return;
        }
        for (const QString& file : files)
            fileLine(folderName, file, media);
    }

    // For the kinds 1 to 3 a .mr file takes the place of the .fm file with the same base name.
    // With hall.mr2, hall.fm2 and door.fm2 in the folder, the wildcard carries hall.mr2, door.fm2
    // gets a line by name, and hall.fm2 stays out.
    void PrintFramesDataFiles()
    {
        const QString folder = project_.FramesDataPath;
        for (int k = 1; k <= 3; ++k) {
            if (anyFile(folder, QStringLiteral("*.mr%1").arg(k)))
                line(QStringLiteral("Source: \"FramesData\\*.mr%1\"; DestDir: \"{app}\\FramesData\"").arg(k));
            for (const QString& file : ListFiles(folder, QStringLiteral("*.fm%1").arg(k), keptCopiesLeftOut_)) {
                if (platform::FileExists(folder + storage::RemoveExtension(file) + QStringLiteral(".mr%1").arg(k)))
                    continue;
                line(QStringLiteral("Source: \"FramesData\\%1\"; DestDir: \"{app}\\FramesData\"").arg(Checked(file)));
            }
        }
    }

    void writePluginControlFiles()
    {
        QString text = GetISSTextForPluginsComponents(problems_);
        // Character 165 is accepted as a separator too, so both are brought to one before the
        // split.
        text.replace(QChar(165), u'}');
        QStringList pieces = text.split(u'}');
        // The text "a.ocx}b.ocx}" splits into "a.ocx", "b.ocx" and an empty piece, which goes. An
        // empty text still splits into one empty piece, so there is something to remove and no
        // plugin is left.
        pieces.removeLast(); // the text after the last separator
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            const QString path = app_.PluginsPath + pieces[i];
            if (!pieces[i].isEmpty() && platform::FileExists(path)) {
                // The number is the position in the list, padded to six digits: the first file
                // becomes cp000000.ocx and the third cp000002.ocx. A missing file uses up its
                // number, so those after it keep theirs.
                line(QStringLiteral("Source: \"%1\"; DestDir: \"{app}\\CPData\"; DestName: \"cp%2.ocx\"; Flags: sharedfile uninsneveruninstall regserver")
                         .arg(Checked(path)).arg(i, 6, 10, QLatin1Char('0')));
            } else {
                warn(QStringLiteral("Plugin File Missing"),
                     QStringLiteral("WARNING! The following file was not found:") + Crlf + path + Crlf + Crlf
                         + QStringLiteral("The file is supposed to be associated with one of the plugins that you have enabled from the \"Plugins\" tab of the Project Properties.")
                         + Crlf + Crlf + QStringLiteral("The compilation process will continue, but the missing file will not be included in the distribution package."));
            }
        }
    }

    const InstallerScriptInput& in_;
    const DistributionOptions& options_;
    const storage::ProjectPathState& project_;
    const storage::ApplicationPathState& app_;
    QString text_;
    platform::MessageRequests& problems_;
    // May be null, in which case kept copies are left out without being noted.
    QStringList* keptCopiesLeftOut_;
};

} // namespace

InstallerPluginSeams& InstallerPlugins()
{
    // Made on the first call and shared by the whole process, so a service installed through the
    // returned reference is seen by later script builds.
    static InstallerPluginSeams seams;
    return seams;
}

QString InstallerScriptPath(const InstallerScriptInput& input)
{
    return input.application.UserDataPath + input.ProjectName + QStringLiteral(".iss");
}

bool AnyFile(const QString& path, const QString& pattern)
{
    // A folder that holds nothing but kept copies answers false.
    return !ListFiles(path, pattern).isEmpty();
}

bool IsFile(const QString& path, platform::MessageRequests& problems)
{
    if (platform::FileExists(path))
        return true;
    problems.append({QStringLiteral("File Not Found"),
                     QStringLiteral("Unable to find '") + path + QStringLiteral("'.") + Crlf + Crlf
                         + QStringLiteral("Varnholt will continue creating the installation, but this file will not be distributed. If it is a system file, try reinstalling Varnholt."),
                     platform::MessageIcon::Warning, platform::MessageButtons::Ok});
    return false;
}

QString InstallerScriptText(const InstallerScriptInput& input, platform::MessageRequests& problems, QStringList* keptCopiesLeftOut)
{
    try {
        // When a name is refused, the partial text goes away with the temporary writer, but boxes
        // and kept-copy paths gathered up to that point stay in the caller's lists.
        return ScriptWriter(input, problems, keptCopiesLeftOut).write();
    } catch (const UnsafeName& unsafe) {
        problems.append({QStringLiteral("Error"),
                         QStringLiteral("The name '") + unsafe.name
                             + QStringLiteral("' cannot be written into the installation script: it holds a double quote, a backslash, a control character or a character outside the Windows character set.")
                             + Crlf + Crlf + QStringLiteral("Please rename it and create the installation again."),
                         platform::MessageIcon::Critical, platform::MessageButtons::Ok});
        return QString();
    }
}

bool CreateFiles(const InstallerScriptInput& input, platform::MessageRequests& problems, QStringList* keptCopiesLeftOut)
{
    const QString text = InstallerScriptText(input, problems, keptCopiesLeftOut);
    // A finished script has at least its section headings, so an empty text can only mean a
    // refused name. Its box is already in the list, and the file on disk has not been touched.
    if (text.isEmpty())
        return false;
    try {
        platform::WriteFileAtomically(InstallerScriptPath(input), platform::EncodeWindows1252(text));
        return true;
    } catch (const platform::FileError&) {
        problems.append({QStringLiteral("Error"),
                         QStringLiteral("An error has occurred while creating the file '") + InstallerScriptPath(input) + QStringLiteral("'."),
                         platform::MessageIcon::Critical, platform::MessageButtons::Ok});
        return false;
    }
}

} // namespace distribution
