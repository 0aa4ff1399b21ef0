/*
 * Describes the resource categories in one table and derives everything else from it: captions,
 * folders, filters, listing folders and the checks on file names. A category number is an index
 * into that table, and most functions answer a number outside it with an empty value. Filters have
 * the form "description|patterns", and the part after the bar is what NameFitsPatterns tests names
 * against. The last functions keep a picker's view style in the editor settings, with one set of
 * keys for icons and one shared by the other pickers.
 */
#include "authoring_tools/ResourceCategories.h"

#include "platform/FileError.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "storage/MediaNames.h"
#include "storage/ProjectPaths.h"
#include "storage/TextHelpers.h"

#include <array>

namespace authoring {

namespace {

// Names a folder instead of holding its path, so that the constant table needs no paths and PathOf
// can look them up on each call. None marks the two roots, which have no single folder.
enum class Folder { None, Areas, Frames, Icons, External, Root, Components, Messages, InventoryGraphics,
                    SoftwareIcons, Plugins };

struct CategoryRow {
    const char* caption;
    Folder folder;
    const char* filter; // nullptr: the all-supported filter, or the videos' of the video category
};

// The position of a row is its category number, so the order must agree with the constants in the
// header, such as IconsCategory at 3 and SharedRootCategory at 10. Captions must stay distinct, as
// GetCategoryNumber finds a category by its caption and CategoryNodeKey uses it as a key.
const std::array<CategoryRow, ResourceCategoryCount> Categories{{
    {"Project Resource Files (all but icons)", Folder::None, nullptr},
    {"Hotspot Graphic Files", Folder::Areas, "Graphic Files (jpg,bmp,gif,wmf,emf,ico,cur)|*.jpg;*.bmp;*.gif;*.wmf;*.emf;*.ico;*.cur"},
    {"Frame Backgrounds", Folder::Frames, "Graphic Files (jpg,bmp,gif,wmf,emf)|*.jpg;*.bmp;*.gif;*.wmf;*.emf"},
    {"Icons and Cursors", Folder::Icons, "Icons and Cursors (*.ico,*.cur)|*.ico;*.cur"},
    {"Video Files", Folder::Frames, nullptr},
    {"Sound Files", Folder::Areas, "Sound Files (*.wav,*.mp3,*.wma,*.ogg,*.mid,*.midi,*.au,*.snd,*.rmi,*.mpa,*.mp2,*.wm,*.asf)|*.wav;*.mp3;*.wma;*.ogg;*.mid;*.midi;*.au;*.snd;*.rmi;*.mpa;*.mp2;*.wm;*.asf"},
    {"Rippling Water Masks", Folder::Frames, "Rippling Water Masks (*.rwm)|*.rwm"},
    {"External Files", Folder::External, "All Files (*.*)|*.*"},
    {"Root Files", Folder::Root, "All Files (*.*)|*.*"},
    {"Custom ActiveX Components", Folder::Components, "ActiveX Controls (*.ocx)|*.ocx"},
    {"Shared Resource Files (All)", Folder::None, nullptr},
    {"Text Documents", Folder::Messages, "Text Documents (*.txt)|*.txt"},
    {"Inventory Graphics", Folder::InventoryGraphics, "Graphic Files (*.jpg,*.bmp,*.gif)|*.jpg;*.bmp;*.gif"},
    {"Software Icons", Folder::SoftwareIcons, "Icons (*.ico)|*.ico"},
    {"Installation Wizard Languages", Folder::Messages, "Installation Wizard Languages (*.isl)|*.isl"},
    {"Plugins OCX Files", Folder::Plugins, "ActiveX Controls (*.ocx)|*.ocx"},
}};

bool InRange(int category) { return category >= 0 && category < ResourceCategoryCount; }

QString PathOf(Folder folder)
{
    // The first six folders come from the open project and the last four from the application, so
    // only the former depend on which project is open.
    const auto& project = storage::ProjectPaths();
    const auto& application = storage::ApplicationPaths();
    switch (folder) {
    case Folder::None: return QString();
    case Folder::Areas: return project.AreasPath;
    case Folder::Frames: return project.FramesPath;
    case Folder::Icons: return project.IconsPath;
    case Folder::External: return project.ExternalPath;
    case Folder::Root: return project.RootPath;
    case Folder::Components: return project.ComponentsPath;
    case Folder::Messages: return application.MessagesPath;
    case Folder::InventoryGraphics: return application.InventoryGraphicsPath;
    case Folder::SoftwareIcons: return application.SoftwareIconsPath;
    case Folder::Plugins: return application.PluginsPath;
    }
    return QString();
}

// "description (items)|patterns", the items being the patterns with commas between them, without
// their "*." when bare is true.
QString FilterOf(const QString& description, const QString& patterns, bool bare)
{
    // With the patterns "*.avi;*.wmv" and the description "Video Files", the result is "Video
    // Files (*.avi,*.wmv)|*.avi;*.wmv", or "Video Files (avi,wmv)|*.avi;*.wmv" when bare. The
    // patterns after the bar stay untouched because they are split at the semicolons later.
    QString items = patterns;
    if (bare)
        items.remove(QStringLiteral("*."));
    return description + QStringLiteral(" (") + items.replace(u';', u',') + QStringLiteral(")|") + patterns;
}

// Reading and saving the view style must use the same two names, or saved styles would not be
// found and the defaults would come back.
const QString SettingsApplication = QStringLiteral("Settings");
const QString SettingsSection = QStringLiteral("A");

} // namespace

// The videos of this platform stand after the classic ones.
const QString AllSupportedFilter = FilterOf(
    QStringLiteral("All Supported File Types"),
    QStringLiteral("*.jpg;*.bmp;*.gif;*.wmf;*.emf;*.ico;*.cur;*.avi;*.mpg;*.mpeg;*.mpe;*.m1v;*.wmv;")
        + QLatin1String(storage::PlatformVideoPatterns)
        + QStringLiteral(";*.mp3;*.wav;*.wma;*.mid;*.midi;*.ogg;*.au;*.snd;*.rmi;*.mpa;*.mp2;*.wm;*.asf;*.txt;*.isl;*.rwm;"
                         "*.ocx;*.exe;*.com"),
    true);

QString CategoryCaption(int category)
{
    return InRange(category) ? QString::fromLatin1(Categories[category].caption) : QString();
}

QString CategoryNodeKey(int category)
{
    if (category == ProjectRootCategory)
        return QStringLiteral("rootnode");
    if (category == SharedRootCategory)
        return QStringLiteral("sharedrootnode");
    return CategoryCaption(category);
}

QString CategoryFolder(int category)
{
    return InRange(category) ? PathOf(Categories[category].folder) : QString();
}

QString CategoryFilter(int category)
{
    if (!InRange(category))
        return QString();
    // Three rows have no filter of their own: the videos, whose patterns are asked for on each
    // call, and the two roots, which take the all-supported filter.
    if (const char* filter = Categories[category].filter)
        return QString::fromLatin1(filter);
    if (category == VideosCategory)
        return FilterOf(QStringLiteral("Video Files"), storage::VideoFilePatterns(), false);
    return AllSupportedFilter;
}

QString CategoryPatterns(int category)
{
    return storage::GetTextAfterLastBar(CategoryFilter(category));
}

// The answer 0 is ambiguous: it is returned for the first category's own caption and for a text
// that matches no caption. A caller that must tell them apart has to check the caption itself.
qint16 GetCategoryNumber(const QString& caption)
{
    for (int category = 0; category < ResourceCategoryCount; ++category) {
        if (CategoryCaption(category).compare(caption, Qt::CaseInsensitive) == 0)
            return static_cast<qint16>(category);
    }
    return ProjectRootCategory;
}

QList<ListedFolder> CategoryListingFolders(int category)
{
    // The project root names its folders directly instead of going through categories 1 to 9,
    // because several of those share a folder: hotspot graphics and sounds both use the areas
    // folder, which would then be listed twice. The icons folder is left out, as the caption says.
    if (category == ProjectRootCategory) {
        const QString all = storage::GetTextAfterLastBar(AllSupportedFilter);
        const auto& project = storage::ProjectPaths();
        return {{project.AreasPath, all},
                {project.FramesPath, all},
                {project.ExternalPath, QStringLiteral("*.*")},
                {project.RootPath, QStringLiteral("*.*")},
                {project.ComponentsPath, QStringLiteral("*.ocx")}};
    }
    QList<ListedFolder> folders;
    if (category == SharedRootCategory) {
        // The messages folder comes up twice here, for category 11 with "*.txt" and for 14 with
        // "*.isl", so the different patterns keep the two listings apart.
        for (int shared = 11; shared <= 15; ++shared)
            folders.append({CategoryFolder(shared), CategoryPatterns(shared)});
    } else if (InRange(category)) {
        // A single category gives one entry, and a number outside the table leaves the list empty.
        folders.append({CategoryFolder(category), CategoryPatterns(category)});
    }
    return folders;
}

bool NameFitsPatterns(const QString& fileName, const QString& patterns)
{
    // One fitting pattern is enough, and an empty pattern list fits nothing. Spaces around a
    // pattern are ignored, so "*.jpg; *.bmp" works as well.
    for (const QString& pattern : patterns.split(u';', Qt::SkipEmptyParts)) {
        const QString trimmed = pattern.trimmed();
        if (trimmed == QLatin1String("*.*") || trimmed == QLatin1String("*"))
            return true;
        // Only patterns of the form "*.ext" are understood besides the two that take everything;
        // one such as "data*.txt" is skipped and fits no name.
        if (!trimmed.startsWith(QLatin1String("*.")))
            continue;
        const QString suffix = trimmed.mid(1); // ".jpg"
        // The suffix keeps its dot, so "photo.JPG" fits "*.jpg" but "photojpg" does not. The size
        // test refuses a name that is nothing but the extension, such as ".jpg".
        if (fileName.size() > suffix.size() && fileName.endsWith(suffix, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool IsExtensionValid(const QString& fileName, int category, platform::MessageRequests& problems)
{
    // The roots must be let through before the patterns are looked at, since their filter is the
    // all-supported one and would refuse a name like "data.xml".
    if (category == ProjectRootCategory || category == SharedRootCategory)
        return true;
    const QString patterns = CategoryPatterns(category);
    if (NameFitsPatterns(fileName, patterns))
        return true;
    problems.append({QStringLiteral("Invalid File Type"),
                     QStringLiteral("You must select a file of the following types:\n\n") + patterns + QStringLiteral("\n\n"),
                     platform::MessageIcon::Information});
    return false;
}

bool IsExtensionSupported(const QString& fileName, platform::MessageRequests& problems)
{
    // No category is exempt here, so "data.xml" is refused even though IsExtensionValid lets it
    // into a root.
    const QString patterns = storage::GetTextAfterLastBar(AllSupportedFilter);
    if (NameFitsPatterns(fileName, patterns))
        return true;
    problems.append({QStringLiteral("Invalid File Extension"),
                     QStringLiteral("The extension must be one of the following:\n\n") + patterns + QStringLiteral("\n\n"),
                     platform::MessageIcon::Information});
    return false;
}

QString ViewKeyPrefix(int category)
{
    if (category == ProjectRootCategory || category == SharedRootCategory || !InRange(category))
        return QString();
    // All pickers but the icon picker share one prefix, so a style saved for sounds is also the
    // one that hotspot graphics start with.
    return category == IconsCategory ? QStringLiteral("IconSelect_View") : QStringLiteral("FileSelect_View");
}

QList<bool> ReadViewStyle(int category)
{
    const QString prefix = ViewKeyPrefix(category);
    // Four entries are returned in this case too, so a caller can index the result without
    // checking its size.
    if (prefix.isEmpty())
        return {false, false, false, false};
    // Without saved settings the icon picker starts with the third entry, List, and the others
    // with the fourth, Details.
    const QList<bool> defaults = category == IconsCategory ? QList<bool>{false, false, true, false}
                                                           : QList<bool>{false, false, false, true};
    const platform::SettingsStore store;
    QList<bool> checked;
    // Keys count from 1 and the lists from 0, so "FileSelect_View4" belongs to defaults[3]. Each
    // entry is read on its own, and nothing here makes sure that exactly one is checked.
    for (int entry = 1; entry <= 4; ++entry) {
        const QString fallback = defaults[entry - 1] ? QStringLiteral("True") : QStringLiteral("False");
        const QString value = store.GetSetting(SettingsApplication, SettingsSection, prefix + QString::number(entry), fallback);
        checked.append(value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0);
    }
    return checked;
}

void SaveViewStyle(int category, const QList<bool>& checked)
{
    const QString prefix = ViewKeyPrefix(category);
    if (prefix.isEmpty())
        return;
    try {
        platform::SettingsStore store;
        for (int entry = 1; entry <= 4; ++entry) {
            // A list shorter than four is filled up with unchecked entries: {false, true} is saved
            // as False, True, False, False. Entries past the fourth are ignored.
            const bool on = entry - 1 < checked.size() && checked[entry - 1];
            store.SaveSetting(SettingsApplication, SettingsSection, prefix + QString::number(entry),
                              on ? QStringLiteral("True") : QStringLiteral("False"));
        }
    } catch (const platform::FileError&) {
    }
}

} // namespace authoring
