/*
 * Stores and reads per-project values as text in the user's settings store, under a section named
 * after the current project. The typed readers and the script parameter functions go through
 * ReadProjectSetting and WriteProjectSetting, which ask ProjectSectionName for the section on each
 * call, so a changed project name takes effect at once. Reading under an unusable name quietly
 * gives defaults, while writing throws; SaveParameter and LoadParameter turn that case into a
 * message box for the script's author or player.
 */
#include "storage/ProjectSection.h"

#include "platform/EngineText.h"
#include "platform/FileError.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "storage/InterfaceTexts.h"
#include "storage/ProjectSettings.h"
#include "storage/SafeNames.h"
#include "vbscript/VbNumbers.h"

namespace storage {
namespace {

double NumericValue(const QString& text)
{
    try {
        return vb::Val(platform::View(text));
    } catch (const vb::VbError&) {
        return 0;
    }
}

// Stricter than NumericValue: the text has to be accepted as a number and fit 16 bits. Both "abc"
// and "40000" give whenNoNumber, the second because CInt can't hold more than 32767.
qint16 IntegerValue(const QString& text, qint16 whenNoNumber)
{
    const vb::NumericText number = vb::ReadNumericText(platform::View(text));
    if (number.status != vb::NumericText::Status::Ok)
        return whenNoNumber;
    try {
        return vb::CInt(number.value);
    } catch (const vb::VbError&) {
        return whenNoNumber;
    }
}

platform::MessageRequest ParameterErrorBox(const QString& verb, const QString& name, const QString& description)
{
    // Text 29 is the box title. Texts 30 and 31 frame the message, which for a failed save of "x"
    // goes on with: Unable to save the parameter named "x". The description comes last.
    return {InterfaceText(29),
            InterfaceText(30) + QStringLiteral("\n\n") + InterfaceText(31) + QStringLiteral(" Unable to ") + verb +
                QStringLiteral(" the parameter named \"") + name + QStringLiteral("\". ") + description,
            platform::MessageIcon::Critical, platform::MessageButtons::Ok};
}

} // namespace

QString ProjectSectionName()
{
    const QString& name = ProjectSettings().ProjectName;
    // The name becomes part of a path in the store, so anything but a plain name is turned into
    // the empty text that callers test for.
    return IsPlainName(name) ? name : QString();
}

QString ReadProjectSetting(const QString& key, const QString& defaultValue)
{
    const QString section = ProjectSectionName();
    if (section.isEmpty())
        return defaultValue;
    return platform::SettingsStore().GetSetting(ProjectSectionApplication, section, key, defaultValue);
}

void WriteProjectSetting(const QString& key, const QString& value)
{
    const QString section = ProjectSectionName();
    // Unlike a read, a write has no default to fall back on, so the caller is told through the
    // exception that nothing was stored.
    if (section.isEmpty())
        throw platform::FileError(ProjectSectionApplication, QStringLiteral("Saving ") + key,
                                  QStringLiteral("the project name \"%1\" can't name a settings section")
                                      .arg(ProjectSettings().ProjectName));
    platform::SettingsStore().SaveSetting(ProjectSectionApplication, section, key, value);
}

QString ProjectSettingBoolean(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString ProjectSettingNumber(double value)
{
    return QString::fromStdU16String(vb::DoubleToText(value));
}

bool ReadDisableTransitions()
{
    // Only the word counts, in any letter case: "TRUE" gives true, but "1" and "-1" give false.
    return ReadProjectSetting(ProjectSectionKey::DisableTransitions, QStringLiteral("False")).toLower() == u"true";
}

bool ReadDisableEffects()
{
    return ReadProjectSetting(ProjectSectionKey::DisableEffects, QStringLiteral("False")).toLower() == u"true";
}

qint16 ReadChangeResolution()
{
    // Two different fallbacks meet here: a missing key is read as "1", while a stored text that is
    // no 16-bit number gives 0.
    return IntegerValue(ReadProjectSetting(ProjectSectionKey::ChangeResolution, QStringLiteral("1")), 0);
}

FramesViewSettings ReadFramesViewSettings()
{
    using namespace ProjectSectionKey;
    // A missing key reads as "0" and so is not set; any other number, such as "-1", counts as set.
    auto isSet = [](const QString& key) { return NumericValue(ReadProjectSetting(key, QStringLiteral("0"))) != 0; };
    FramesViewSettings settings;
    settings.viewFolder = isSet(ViewFolder);
    settings.thumbnails = isSet(Thumbnails);
    const QString views[4] = {View1, View2, View3, View4};
    bool anyView = false;
    for (int i = 0; i < 4; ++i) {
        settings.view[i] = isSet(views[i]);
        anyView = anyView || settings.view[i];
    }
    // Guarantees that at least one view is chosen, also for a project whose section holds no view
    // keys yet.
    if (!anyView)
        settings.thumbnails = true;
    return settings;
}

void WriteFramesViewSettings(const FramesViewSettings& settings)
{
    using namespace ProjectSectionKey;
    auto flag = [](bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); };
    // The keys are written one by one and the first failure throws, so the keys before it keep
    // their new values and the later ones their old.
    WriteProjectSetting(ViewFolder, flag(settings.viewFolder));
    WriteProjectSetting(Thumbnails, flag(settings.thumbnails));
    const QString views[4] = {View1, View2, View3, View4};
    for (int i = 0; i < 4; ++i)
        WriteProjectSetting(views[i], flag(settings.view[i]));
}

qint16 ReadBrowserView()
{
    const qint16 view = IntegerValue(ReadProjectSetting(ProjectSectionKey::BrowserView, QStringLiteral("-1")), -1);
    // The range test catches the -1 of an absent or unreadable value together with numbers such as
    // 3, so callers get 0, 1 or 2.
    return view >= 0 && view <= 2 ? view : 1;
}

void SaveParameter(const QString& sParameterName, const QString& ParameterValue, platform::MessageRequests& problems)
{
    try {
        // The underscore keeps script parameters apart from the program's own keys: a parameter
        // "Path" is stored as "_Path" and can't overwrite "Path".
        WriteProjectSetting(u'_' + sParameterName, ParameterValue);
    } catch (const platform::FileError& error) {
        problems.append(ParameterErrorBox(QStringLiteral("save"), sParameterName, error.message()));
    }
}

QString LoadParameter(const QString& sParameterName, const QString& DefaultParameterValue,
                      platform::MessageRequests& problems)
{
    const QString section = ProjectSectionName();
    // Tested here because ReadProjectSetting would return the default without a word, and the
    // script would not learn that its parameters can't be kept.
    if (section.isEmpty()) {
        problems.append(ParameterErrorBox(QStringLiteral("load"), sParameterName,
                                          QStringLiteral("The project name can't name a settings section.")));
        return QString();
    }
    return ReadProjectSetting(u'_' + sParameterName, DefaultParameterValue);
}

} // namespace storage
