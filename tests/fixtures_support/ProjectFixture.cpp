/*
 * Lays out a project folder on disk for tests, mostly through the storage writers. The constructor
 * makes the folders and fills the settings in memory, which reach the disk only through
 * writeGeneral. The writing methods return the fixture, so calls can be chained. Signing and
 * creating as the editor does work through the current project that storage keeps outside the
 * fixture, so both first make this fixture the current one.
 */
#include "ProjectFixture.h"

#include "platform/IniFile.h"
#include "platform/TextCodec.h"
#include "storage/InterfaceTexts.h"
#include "storage/InterfaceTextsFile.h"
#include "storage/ProjectFolder.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectProcedures.h"
#include "storage/ProjectSettingsFile.h"
#include "storage/ProjectSignature.h"
#include "storage/ProjectVariablesFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The one name serves as project name and title. The initial frame is only named here; its files
// have to be written separately.
storage::ProjectSettingsState DefaultSettings(const QString& name)
{
    storage::ProjectSettingsState s;
    s.ProjectName = name;
    s.SoftwareTitle = name;
    s.FrameSize = 2;
    s.InitialFrame = QStringLiteral("Start");
    s.SoftwareVersion = QStringLiteral("1.0");
    s.ProjectWidth = 640;
    s.ProjectHeight = 480;
    s.ShowChangeResolutionOption = 1;
    s.SignatureRequired = true;
    s.InventorySpacingH = 10;
    s.InventorySpacingV = 10;
    s.UseDropDownInventory = true;
    s.InventoryAppearProgressively = true;
    s.InventoryDisappearProgressively = true;
    s.InventoryInvisibleWhenEmpty = true;
    s.InventoryAutoPopUp = true;
    s.DefaultCursor = QStringLiteral("DEFAULT");
    return s;
}

} // namespace

// The path ends in a slash, so relative names can be appended directly. Folders that already exist
// are kept with their contents.
ProjectFixture::ProjectFixture(const QString& parentFolder, const QString& name)
    : path_(storage::FolderPathWithSeparator(parentFolder) + name + u'/'), settings_(DefaultSettings(name))
{
    for (const char* folder : {"Frames", "FramesData", "Areas", "Icons", "Config", "External", "Thumbnails", "Root",
                               "Components"})
        QDir().mkpath(path_ + QLatin1String(folder));
}

ProjectFixture& ProjectFixture::writeGeneral()
{
    storage::WriteProjectSettingsFile(file("Config/General"), settings_);
    return *this;
}

ProjectFixture& ProjectFixture::writeTexts(int set, const QStringList& texts)
{
    // An empty list stands for the default texts, numbered from 1 to InterfaceTextsInUse; a list
    // with entries is written as given, without being filled up.
    QStringList written = texts;
    if (written.isEmpty()) {
        for (int number = 1; number <= storage::InterfaceTextsInUse; ++number)
            written << storage::DefaultInterfaceText(number, false);
    }
    storage::WriteInterfaceTextsFile(file("Config/Texts"), set, QString(), written);
    return *this;
}

ProjectFixture& ProjectFixture::writeVariables(const QStringList& integerNames, const QStringList& variantNames)
{
    storage::WriteVariablesList(file("Config/Variables"), integerNames, variantNames);
    return *this;
}

ProjectFixture& ProjectFixture::writeProcedures(const QString& procedures, bool enciphered)
{
    if (enciphered) {
        // The enciphered form needs both the key in Config/More and bytes made with the checksum
        // of the name, so the file belongs to the name in force at this call.
        writeMoreValue(QStringLiteral("ProcEncr"), QStringLiteral("1"));
        writeFile(QStringLiteral("Config/Procedures"),
                  storage::ProjectProceduresFileBytes(procedures, storage::GetTextChecksum(name())));
    } else {
        writeFile(QStringLiteral("Config/Procedures"),
                  platform::EncodeWindows1252(QStringLiteral("PROJECT PROCEDURES\r\n------------------\r\n") +
                                              storage::EditorVersionText() + QStringLiteral("\r\n") + procedures +
                                              QStringLiteral("\r\n")));
    }
    return *this;
}

ProjectFixture& ProjectFixture::writeMoreValue(const QString& key, const QString& value)
{
    // Loading before saving keeps the keys set by earlier calls, such as ProcEncr.
    platform::IniFile more = platform::IniFile::Load(file("Config/More"));
    more.setValue(QStringLiteral("General"), key, value);
    more.save();
    return *this;
}

ProjectFixture& ProjectFixture::sign()
{
    // Saving the signature takes no path, so the current project must be set first. Problems are
    // shown as messages, not returned, and the chain goes on either way.
    makeCurrent();
    platform::MessageRequests problems;
    storage::SaveProjectSignature(problems);
    platform::ShowMessages(problems);
    return *this;
}

ProjectFixture& ProjectFixture::createAsEditor()
{
    makeCurrent();
    storage::InstallProjectFileSteps();
    platform::MessageRequests problems;
    storage::CreateNewProjectFolders(problems);
    storage::SaveProjectSignature(problems);
    platform::ShowMessages(problems);
    // Written after the editor's own steps, so that Config/General holds this fixture's settings
    // whatever those steps left there.
    writeGeneral();
    writeTexts(0);
    return *this;
}

void ProjectFixture::makeCurrent() const
{
    storage::SetProjectPaths(path_);
    // Only the name is copied into the shared settings; the other fields there keep the values
    // they had.
    storage::ProjectSettings().ProjectName = settings_.ProjectName;
}

ProjectFixture& ProjectFixture::writeFile(const QString& relative, const QByteArray& bytes)
{
    const QString target = file(relative);
    // Opening a file for writing doesn't create its folder, so the parents are made first. If
    // opening fails, nothing is written and the fixture is returned as usual.
    QDir().mkpath(QFileInfo(target).path());
    QFile out(target);
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        out.write(bytes);
    return *this;
}

ProjectFixture& ProjectFixture::writeLines(const QString& relative, const QStringList& lines)
{
    // Each line gets its own ending, the last one too: "a" and "b" become six bytes, and an empty
    // list makes an empty file.
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return writeFile(relative, platform::EncodeWindows1252(text));
}

QByteArray ProjectFixture::readFile(const QString& relative) const
{
    QFile in(file(relative));
    // A file that can't be opened gives the same empty result as a file without content.
    if (!in.open(QIODevice::ReadOnly))
        return {};
    return in.readAll();
}

QStringList GeneralFileLines(const storage::ProjectSettingsState& settings, const QString& settingsFilePath)
{
    QString text = platform::DecodeWindows1252(storage::ProjectSettingsFileBytes(settings, settingsFilePath));
    QStringList lines = text.split(QStringLiteral("\r\n"));
    // Text that ends in a line break splits into one extra empty string, which is dropped:
    // "a\r\nb\r\n" gives two lines. Only that one goes, so blank lines before it stay.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}
