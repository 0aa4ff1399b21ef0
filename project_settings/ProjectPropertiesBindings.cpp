/*
 * Builds the table that ties dialog controls to fields of ProjectPropertiesValues, each entry
 * pairing a function that produces the shown value with one that stores the value read back. Small
 * helpers make the common entries from a pointer to member, and entries that need clamping or
 * conversion supply their own lambdas. The functions receive the values object on each call and
 * keep no state, so one list serves any number of projects. Nothing is validated here beyond
 * keeping option and index numbers in range; rules that span several controls belong to
 * CheckProjectProperties.
 */
#include "project_settings/ProjectPropertiesBindings.h"

#include <algorithm>

namespace project_settings {
namespace {

using State = storage::ProjectSettingsState;
using Values = ProjectPropertiesValues;

// Both members have defaults, so a plain {} means loaded, saved and started empty, while an entry
// can still spell out a pair such as {BindingUse::LoadOnly, true}.
struct Flags {
    BindingUse use = BindingUse::LoadAndSave;
    bool keepsSetUpValue = false;
};
constexpr Flags SetUpKept{BindingUse::LoadAndSave, true};

// Adapts functions that have nothing to report to the signature ControlBinding expects, dropping
// the MessageRequests argument. An entry whose conversion can report a problem can't go through
// here and has to fill in a ControlBinding itself. The control name is read as Latin-1.
ControlBinding Bind(const char* control, ControlKind kind, Flags flags, std::function<QVariant(const Values&)> value,
                    std::function<void(Values&, const QVariant&)> take)
{
    return ControlBinding{QLatin1String(control), kind, flags.use, flags.keepsSetUpValue,
                          [value = std::move(value)](const Values& v, platform::MessageRequests&) { return value(v); },
                          [take = std::move(take)](Values& v, const QVariant& shown, platform::MessageRequests&) {
                              take(v, shown);
                          }};
}

// A stored text shown as it is (Text, ComboText, Cursor or Script).
ControlBinding Setting(const char* control, QString State::*field, ControlKind kind = ControlKind::Text, Flags flags = {})
{
    // The lambda captures the pointer to member, not a settings object, so it stays valid whatever
    // values it is later applied to.
    return Bind(control, kind, flags, [field](const Values& v) { return QVariant(v.settings.*field); },
                [field](Values& v, const QVariant& shown) { v.settings.*field = shown.toString(); });
}

// The type of the field picks the overload: a bool or qint16 member becomes a check box, a QString
// member a text-like control.
ControlBinding Setting(const char* control, bool State::*field, Flags flags = {})
{
    return Bind(control, ControlKind::Check, flags, [field](const Values& v) { return QVariant(v.settings.*field); },
                [field](Values& v, const QVariant& shown) { v.settings.*field = shown.toBool(); });
}

// A tick stored as 1 or 0.
ControlBinding Setting(const char* control, qint16 State::*field, Flags flags = {})
{
    // Any non-zero number shows as ticked, but only 1 or 0 is written back: a stored -1 shows a
    // tick and becomes 1 once the control is read back.
    return Bind(control, ControlKind::Check, flags, [field](const Values& v) { return QVariant(v.settings.*field != 0); },
                [field](Values& v, const QVariant& shown) { v.settings.*field = shown.toBool() ? 1 : 0; });
}

// A box whose text the dialog keeps as typed.
ControlBinding Typed(const char* control, QString Values::*field)
{
    // These fields sit directly in ProjectPropertiesValues rather than in its settings, and stay
    // text here. CheckProjectProperties reads them as numbers through NumericValue.
    return Bind(control, ControlKind::Text, SetUpKept, [field](const Values& v) { return QVariant(v.*field); },
                [field](Values& v, const QVariant& shown) { v.*field = shown.toString(); });
}

// A picture stored "" or "DEFAULT" (any case) for the built-in one, which the button shows as its
// placeholder and hands back empty.
ControlBinding Picture(const char* control, QString State::*field)
{
    // Reading back normalises the built-in picture: a stored "Default" is shown as an empty name
    // and returns as "", while any other file name passes through unchanged.
    return Bind(
        control, ControlKind::Picture, {},
        [field](const Values& v) { return QVariant(storage::IsDefaultPictureName(v.settings.*field) ? QString() : v.settings.*field); },
        [field](Values& v, const QVariant& shown) { v.settings.*field = shown.toString(); });
}

// The push order is the order in which the dialog walks the controls, so a new entry goes at its
// value's place in Config/General, not simply at the end.
std::vector<ControlBinding> MakeBindings()
{
    std::vector<ControlBinding> list;
    // The entry still carries a function to store the name, but readBack() is false for it, so
    // code that reads controls back must ask that first.
    list.push_back(Setting("txtName", &State::ProjectName, ControlKind::Text, {BindingUse::LoadOnly, true}));
    list.push_back(Setting("txtTavrinName", &State::SoftwareTitle, ControlKind::Text, SetUpKept));
    list.push_back(Setting("Combo1", &State::InitialFrame, ControlKind::ComboText));
    list.push_back(Setting("txtVersion", &State::SoftwareVersion));
    list.push_back(Typed("txtWidth", &Values::width));
    list.push_back(Typed("txtHeight", &Values::height));
    list.push_back(Setting("txtAuthor", &State::AuthorName));
    list.push_back(Setting("txtEmail", &State::AuthorEmail));
    list.push_back(Setting("txtHomepage", &State::AuthorHomepage));
    list.push_back(Setting("chkChangeResolution", &State::ShowChangeResolutionOption, SetUpKept));
    list.push_back(Setting("Combo2", &State::SchemeName, ControlKind::ComboText));
    list.push_back(Setting("CheckHideLoad", &State::HideLoadButton));
    list.push_back(Setting("CheckHideSave", &State::HideSaveButton));
    // A group with no button chosen reads as -1, which max turns into 0, so the stored choice is
    // never negative. Choice 2 is the one that makes CheckProjectProperties look at the custom
    // texts.
    list.push_back(Bind(
        "OptionTexts", ControlKind::Option, SetUpKept, [](const Values& v) { return QVariant(int(v.settings.TextsChoice)); },
        [](Values& v, const QVariant& shown) { v.settings.TextsChoice = qint16(std::max(0, shown.toInt())); }));
    list.push_back(Typed("txtHBorder", &Values::spacingH));
    list.push_back(Typed("txtVBorder", &Values::spacingV));
    list.push_back(Setting("CheckAdvancedInventory", &State::UseDropDownInventory, SetUpKept));
    list.push_back(Setting("CheckScrollAppear", &State::InventoryAppearProgressively, SetUpKept));
    list.push_back(Setting("CheckScrollDisappear", &State::InventoryDisappearProgressively, SetUpKept));
    list.push_back(Setting("CheckInvisibleWhenEmpty", &State::InventoryInvisibleWhenEmpty, SetUpKept));
    list.push_back(Setting("CheckAutoPopUp", &State::InventoryAutoPopUp, SetUpKept));
    // The bool is shown as button 1 for true and button 0 for false. Only 1 reads back as true, so
    // a group with none chosen (-1) gives false.
    list.push_back(Bind(
        "optInventoryGraphics", ControlKind::Option, {}, [](const Values& v) { return QVariant(v.settings.InventoryCustomGraphics ? 1 : 0); },
        [](Values& v, const QVariant& shown) { v.settings.InventoryCustomGraphics = shown.toInt() == 1; }));
    list.push_back(Picture("ARInventorySelect1", &State::InventoryButtonPicture));
    list.push_back(Picture("ARInventorySelect2", &State::InventoryBackgroundPicture));
    // An index below 0, as from a list with nothing selected, is stored as 0.
    list.push_back(Bind(
        "ComboDisplayResolution", ControlKind::ComboIndex, SetUpKept,
        [](const Values& v) { return QVariant(int(v.settings.DisplayResolution)); },
        [](Values& v, const QVariant& shown) { v.settings.DisplayResolution = qint16(std::max(0, shown.toInt())); }));
    // An empty cursor name is shown as "DEFAULT" and stored as that word when read back, the
    // reverse of the picture buttons, which turn "DEFAULT" into an empty name.
    list.push_back(Bind(
        "lblMousePointer", ControlKind::Cursor, SetUpKept,
        [](const Values& v) { return QVariant(v.settings.DefaultCursor.isEmpty() ? QStringLiteral("DEFAULT") : v.settings.DefaultCursor); },
        [](Values& v, const QVariant& shown) { v.settings.DefaultCursor = shown.toString(); }));
    list.push_back(Setting("CheckWindowed", &State::RunInWindow));
    list.push_back(Setting("chkBypassInitialScreen", &State::BypassInitialScreen));
    list.push_back(Setting("chkHideLogo", &State::HideLogo));
    list.push_back(Setting("chkHideDisableTransitions", &State::HideDisableTransitionsOption));
    list.push_back(Setting("chkHideDisableEffects", &State::HideDisableEffectsOption));
    list.push_back(Setting("ChkDisableDropDownMenu", &State::NeverDisplayMenus));
    // The tick and its script are bound independently, here and for the frame and menu scripts.
    // Clearing a tick that has no script is left to CheckProjectProperties.
    list.push_back(Setting("chkVBScriptOnLoad", &State::ExecuteScriptOnLoad));
    list.push_back(Setting("txtVBScriptOnLoad", &State::ScriptOnLoad, ControlKind::Script));
    list.push_back(Setting("chkVBScriptOnFrame", &State::ExecuteScriptOnFrame));
    list.push_back(Setting("txtVBScriptOnFrame", &State::ScriptOnFrame, ControlKind::Script));
    // Filled in without Bind because both conversions between the stored platform and the button
    // number take the list of problems.
    list.push_back(ControlBinding{
        QStringLiteral("optTargetPlatform"), ControlKind::Option, BindingUse::LoadAndSave, false,
        [](const Values& v, platform::MessageRequests& problems) {
            return QVariant(int(storage::TargetPlatformToOptionButtonNumber(v.settings.TargetPlatform, problems)));
        },
        [](Values& v, const QVariant& shown, platform::MessageRequests& problems) {
            // With no button chosen the number is -1 and the stored platform is kept, instead of
            // falling back to button 0 as the text choice does.
            if (shown.toInt() >= 0)
                v.settings.TargetPlatform = storage::OptionButtonNumberToTargetPlatform(qint16(shown.toInt()), problems);
        }});
    list.push_back(Setting("chkRightClickOpensInventory", &State::RightClickOpensInventory));
    list.push_back(Setting("chkVBScriptOnMenu", &State::ExecuteScriptOnMenu));
    list.push_back(Setting("txtVBScriptOnMenu", &State::ScriptOnMenu, ControlKind::Script));
    list.push_back(Picture("ARInventorySelect3", &State::MenuIconPicture));
    list.push_back(Setting("chkShowOptionToToggleFullScreen", &State::ShowToggleFullScreenOption));
    list.push_back(Setting("chkHideCursorDuringVideoPlayback", &State::HideCursorDuringVideo));
    list.push_back(Setting("chkDontSkipVideosOnClick", &State::DontSkipVideosOnClick));
    // 1 is stored as 1 and everything else, including -1 for none chosen, as 0. The value function
    // is present, but shown() is false, so it is not meant for filling the control.
    list.push_back(Bind(
        "optLogoBackColor", ControlKind::Option, {BindingUse::SaveOnly, false}, [](const Values& v) { return QVariant(int(v.settings.LogoBackColor)); },
        [](Values& v, const QVariant& shown) { v.settings.LogoBackColor = shown.toInt() == 1 ? 1 : 0; }));
    list.push_back(Setting("CheckLogoFloat", &State::LogoFloat, {BindingUse::SaveOnly, false}));
    // By this point in the walk the width and height boxes already have their texts. The index is
    // stored as it comes, without clamping, and decides whether CheckProjectProperties tests those
    // two texts.
    list.push_back(Bind(
        "ComboFrameSize", ControlKind::ComboIndex, SetUpKept, [](const Values& v) { return QVariant(v.frameSizeIndex); },
        [](Values& v, const QVariant& shown) { v.frameSizeIndex = shown.toInt(); }));
    return list;
}

} // namespace

const std::vector<ControlBinding>& ProjectPropertiesBindings()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference and to the entries in it.
    static const std::vector<ControlBinding> list = MakeBindings();
    return list;
}

} // namespace project_settings
