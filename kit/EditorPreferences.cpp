#include "kit/EditorPreferences.h"

#include "platform/SettingsStore.h"

namespace kit {
namespace {

PreferenceKey Fixed(const QString& key, const QString& value)
{
    return {key, value};
}

PreferenceKey Computed(const QString& key)
{
    return {key, std::nullopt};
}

QList<PreferenceKey> MakeTable()
{
    QList<PreferenceKey> table{
        Fixed(QStringLiteral("DoNotShowTutorial"), QStringLiteral("0")),
        // Nothing writes these two: the main menu opens 30 and 18 pixels from the work area's corner.
        Computed(QStringLiteral("frmMenu.Left_DOESNOTEXIST")),
        Computed(QStringLiteral("frmMenu.Top_DOESNOTEXIST")),
        // Written when the editor quits or full-screen mode goes on; read by nothing.
        Computed(QStringLiteral("frmMenu.Left")),
        Computed(QStringLiteral("frmMenu.Top")),
        Fixed(QStringLiteral("BackgroundPicture2"), QString()),
        // Empty until the first start has set the mode.
        Fixed(QStringLiteral("bBackgroundVisible_3"), QString()),
        Fixed(QStringLiteral("bTaskBarVisible_2"), QStringLiteral("True")),
    };
    for (int n = 0; n <= 3; ++n) {
        table << Fixed(QStringLiteral("ExternalProgram%1_Caption").arg(n), QString())
              << Fixed(QStringLiteral("ExternalProgram%1_Link").arg(n), QString());
    }
    table << Fixed(QStringLiteral("LastFontColor"), QStringLiteral("32768"))
          << Fixed(QStringLiteral("LastFontName"), QStringLiteral("Arial"))
          << Fixed(QStringLiteral("LastFontSize"), QStringLiteral("12"))
          << Fixed(QStringLiteral("LastFontBold_2"), QStringLiteral("0"))
          << Fixed(QStringLiteral("LastFontItalic_2"), QStringLiteral("0"))
          << Fixed(QStringLiteral("LastFontStrikethru_2"), QStringLiteral("0"))
          << Fixed(QStringLiteral("LastFontUnderline_2"), QStringLiteral("0"))
          // From the main menu's right edge plus 300 twips to 50 pixels short of the work area's
          // right edge, and from its top to 40 pixels short of the bottom; the tree 160 pixels.
          << Computed(QStringLiteral("frmFrames.Width"))
          << Computed(QStringLiteral("frmFrames.Height"))
          << Fixed(QStringLiteral("frmFrames.TView.Width"), QStringLiteral("2400"))
          // Half-way across the main menu, two frame heights below its top, at the design size.
          << Computed(QStringLiteral("frmVBScript.Left"))
          << Computed(QStringLiteral("frmVBScript.Top"))
          << Computed(QStringLiteral("frmVBScript.Width"))
          << Computed(QStringLiteral("frmVBScript.Height"))
          << Fixed(QStringLiteral("frmVBScriptVariables.Width"), QStringLiteral("6330"))
          << Fixed(QStringLiteral("frmVBScriptVariables.Height"), QStringLiteral("6375"))
          // The outer size around the picker's default-size frame; the preview's design size.
          << Computed(QStringLiteral("frmFileSelect.Width"))
          << Computed(QStringLiteral("frmFileSelect.Height"))
          << Computed(QStringLiteral("frmFileSelect.FramePreview.Width"))
          << Computed(QStringLiteral("frmFileSelect.FramePreview.Height"));
    for (int view = 1; view <= 4; ++view)
        table << Fixed(QStringLiteral("IconSelect_View%1").arg(view), view == 3 ? QStringLiteral("True") : QStringLiteral("False"));
    for (int view = 1; view <= 4; ++view)
        table << Fixed(QStringLiteral("FileSelect_View%1").arg(view), view == 4 ? QStringLiteral("True") : QStringLiteral("False"));
    return table;
}

} // namespace

const QList<PreferenceKey>& PreferenceKeys()
{
    static const QList<PreferenceKey> table = MakeTable();
    return table;
}

std::optional<PreferenceKey> FindPreferenceKey(const QString& key)
{
    for (const PreferenceKey& entry : PreferenceKeys())
        if (entry.key.compare(key, Qt::CaseInsensitive) == 0)
            return entry;
    return std::nullopt;
}

std::optional<QString> StoredPreference(const QString& key)
{
    return platform::SettingsStore().ReadString(PreferencesApplication, PreferencesSection, key);
}

QString ReadPreference(const QString& key, const QString& computedDefault)
{
    if (std::optional<QString> stored = StoredPreference(key))
        return *stored;
    const std::optional<PreferenceKey> entry = FindPreferenceKey(key);
    return entry && entry->fixedDefault ? *entry->fixedDefault : computedDefault;
}

void SavePreference(const QString& key, const QString& value)
{
    platform::SettingsStore().SaveSetting(PreferencesApplication, PreferencesSection, key, value);
}

} // namespace kit
