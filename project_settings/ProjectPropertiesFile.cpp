/*
 * Moves the dialog's typed texts into the stored settings record and back. Loading seeds the
 * record from the texts, reads the file over it and turns the result into texts again; saving
 * converts the texts into a copy of the record and passes that to the writer. A load that stops on
 * unreadable content marks its path as failed in the storage layer. The last three functions work
 * from that mark: they list the damaged files, word the question and set the files aside, which
 * has to happen before a save.
 */
#include "project_settings/ProjectPropertiesFile.h"

#include "platform/Error.h"
#include "platform/EngineText.h"
#include "platform/SequentialFile.h"
#include "storage/LoadFailures.h"
#include "storage/ProjectSettingsFile.h"
#include "vbscript/VbNumbers.h"

namespace project_settings {

PropertiesLoad LoadProjectProperties(const QString& path, ProjectPropertiesValues& values)
{
    storage::ProjectSettingsState& s = values.settings;
    // The reader fills the record in place, so the numbers on display go in first; otherwise an
    // item that the file lacks would come back as the record's old value and not as the typed one.
    s.FrameSize = qint16(values.frameSizeIndex);
    s.ProjectWidth = qint16(NumericValue(values.width));
    s.ProjectHeight = qint16(NumericValue(values.height));
    s.InventorySpacingH = qint32(NumericValue(values.spacingH));
    s.InventorySpacingV = qint32(NumericValue(values.spacingV));
    PropertiesLoad load;
    try {
        platform::SequentialReader reader = platform::SequentialReader::fromFile(path);
        // The inner try keeps reader in scope for its handler, which needs atEnd() to tell a short
        // file from an unreadable one. A file that cannot be opened goes to the outer handler and
        // is not marked as damaged.
        try {
            storage::ReadProjectSettings(reader, s, storage::SettingsReader::Editor);
        } catch (const platform::FileError& error) {
            load.error = error;
            // A file that only ends early was written by an older version: OK rewrites it. One
            // that holds something unreadable is kept until the author agrees to replace it.
            if (!reader.atEnd()) {
                storage::MarkLoadFailed(path, error);
                load.keptDamaged = true;
            }
        }
    } catch (const platform::FileError& error) {
        load.error = error;
    }
    values.frameSizeIndex = s.FrameSize;
    values.width = QString::number(s.ProjectWidth);
    values.height = QString::number(s.ProjectHeight);
    values.spacingH = QString::number(s.InventorySpacingH);
    values.spacingV = QString::number(s.InventorySpacingV);
    return load;
}

bool KeepShownInMemory(const QString& path, ProjectPropertiesValues& shown, const storage::ProjectSettingsState& loaded)
{
    storage::ProjectSettingsState& s = shown.settings;
    s.SettingsFilePath = path;
    s.ProjectName = loaded.ProjectName;
    s.FrameSize = loaded.FrameSize;
    bool converted = true;
    // Each field converts on its own, so one bad text does not hold back the others. The
    // assignment comes after the conversion returns, so a throw leaves the field's old value.
    const auto convert = [&converted](auto& field, const QString& text, auto conversion) {
        try {
            field = conversion(platform::View(text));
        } catch (const vb::VbError&) {
            converted = false;
        }
    };
    const auto toInteger = [](std::u16string_view text) { return vb::CInt(text); };
    const auto toLong = [](std::u16string_view text) { return vb::CLng(text); };
    convert(s.ProjectWidth, shown.width, toInteger);
    convert(s.ProjectHeight, shown.height, toInteger);
    convert(s.InventorySpacingH, shown.spacingH, toLong);
    convert(s.InventorySpacingV, shown.spacingV, toLong);
    return converted;
}

bool ApplyListedFrameSize(ProjectPropertiesValues& values)
{
    // Index -1 is looked up as 2, the 640 x 480 entry. The custom entry (3) finds no size, so the
    // typed width and height stay.
    const std::optional<FrameSizeText> size = ListedFrameSize(values.frameSizeIndex < 0 ? 2 : values.frameSizeIndex);
    if (!size)
        return false;
    values.width = size->width;
    values.height = size->height;
    return true;
}

storage::ProjectSettingsState SettingsToSave(const QString& path, const ProjectPropertiesValues& values)
{
    storage::ProjectSettingsState s = values.settings;
    s.SettingsFilePath = path;
    s.FrameSize = qint16(values.frameSizeIndex < 0 ? 2 : values.frameSizeIndex);
    try {
        // Val reads only the leading number, so "640 px" gives 640, and halves go to the even
        // side: 800.5 becomes 800 and 801.5 becomes 802. The spacings skip Val, so "12 px" there
        // is an error.
        s.ProjectWidth = vb::CInt(vb::RoundHalfEven(NumericValue(values.width)));
        s.ProjectHeight = vb::CInt(vb::RoundHalfEven(NumericValue(values.height)));
        s.InventorySpacingH = vb::CLng(platform::View(values.spacingH));
        s.InventorySpacingV = vb::CLng(platform::View(values.spacingV));
    } catch (const vb::VbError& error) {
        throw platform::FileError(path, QStringLiteral("Saving"), platform::ErrorText(error));
    }
    return s;
}

storage::ProjectSettingsState SaveProjectProperties(const QString& path, const ProjectPropertiesValues& values)
{
    storage::ProjectSettingsState s = SettingsToSave(path, values);
    // The conversion has already succeeded here: a number that does not convert throws before the
    // file is touched.
    storage::WriteProjectSettingsFile(path, s);
    return s;
}

QStringList DamagedProjectFiles(const QString& configPath)
{
    QStringList damaged;
    // The names are appended without a separator: "Config" in place of "Config/" would look up
    // "ConfigGeneral".
    for (const char* name : {"General", "Texts"})
        if (storage::HasFailedLoad(configPath + QLatin1String(name)))
            damaged << configPath + QLatin1String(name);
    return damaged;
}

QString ReplaceDamagedFilesQuestion(const QStringList& damaged)
{
    return QStringLiteral("The following project files could not be read whole:\n\n") + damaged.join(u'\n') +
           QStringLiteral("\n\nClick OK to keep a copy of each one beside it (ending with \".damaged\") and to save the "
                          "settings shown in their place.");
}

void SetAsideDamagedFiles(const QStringList& damaged)
{
    for (const QString& path : damaged)
        storage::SetAsideDamagedFile(path);
}

} // namespace project_settings
