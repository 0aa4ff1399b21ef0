/*
 * Checks the project properties in numbered steps and stops at the first one that has something to
 * say, returning a refusal or a question with the tab it concerns. Steps below fromStep are
 * skipped, so a caller can carry on past a question by calling again with a higher number. Most
 * steps only read the values, but the script step may also change them. The order of the steps
 * therefore decides both which message comes first and what has already been changed when a later
 * step stops.
 */
#include "project_settings/ProjectPropertiesChecks.h"

#include "storage/Validation.h"

namespace project_settings {
namespace {

// Sets the error and leaves the question untouched, which is how a refusal differs from the menus
// warning. Without a title argument the title stays a null string.
PropertiesCheck Refusal(int step, int tab, const QString& words, platform::MessageIcon icon, const QString& title = QString())
{
    PropertiesCheck check;
    check.step = step;
    check.tab = tab;
    check.error = platform::Error(words);
    check.icon = icon;
    check.title = title;
    return check;
}

// Both limits are allowed: 10 and 2049 pass, 9 and 2050 don't.
bool OutOfFrameBounds(const QString& text)
{
    const double value = NumericValue(text);
    return value < 10 || value > 2049;
}

} // namespace

// Stops at the first text with a quotation mark and appends that text to the message, so several
// bad texts are reported one at a time. An empty list passes.
std::optional<platform::Error> CheckCustomTexts(const QStringList& texts)
{
    for (const QString& text : texts)
        if (storage::ContainsQuote(text))
            return platform::Error(QStringLiteral("You cannot use quotation marks. Please remove them, and then try again.\n\nThe "
                                                  "problem is in the following text: ") + text);
    return std::nullopt;
}

// The values are taken by non-const reference because step 7 may untick script boxes in them.
PropertiesCheck CheckProjectProperties(ProjectPropertiesValues& values, int fromStep)
{
    using platform::MessageIcon;
    storage::ProjectSettingsState& s = values.settings;
    const QString& title = s.SoftwareTitle;
    if (fromStep <= 1 && title.isEmpty())
        return Refusal(1, GeneralTab, QStringLiteral("Please enter a valid title for your software."), MessageIcon::Information);
    if (fromStep <= 2 && storage::HasInvalidFileNameChars(title) != 0)
        return Refusal(2, GeneralTab, storage::InvalidFileNameCharsMessage(), MessageIcon::Warning);
    if (fromStep <= 3 && (storage::ContainsQuote(s.SoftwareVersion) || storage::ContainsQuote(title)))
        return Refusal(3, GeneralTab, storage::NoQuotesAllowedMessage(), MessageIcon::Information);
    if (fromStep <= 4 &&
        (storage::ContainsQuote(s.AuthorHomepage) || storage::ContainsQuote(s.AuthorEmail) || storage::ContainsQuote(s.AuthorName)))
        return Refusal(4, GeneralTab, storage::NoQuotesAllowedMessage(), MessageIcon::Information);
    // Quotation marks in the custom texts matter only while choice 2 is selected; under another
    // choice they are left alone and not reported.
    if (fromStep <= 5 && s.TextsChoice == 2)
        if (const std::optional<platform::Error> quoted = CheckCustomTexts(values.customTexts))
            return Refusal(5, TextTab, quoted->words(), MessageIcon::Warning);
    // Width and height are tested only for the custom size. One bad side is enough: 640 by 5 is
    // refused because 5 is below 10.
    if (fromStep <= 6 && values.frameSizeIndex == CustomFrameSize && (OutOfFrameBounds(values.width) || OutOfFrameBounds(values.height)))
        return Refusal(6, OptionsTab, QStringLiteral("Please select a valid Frames Size."), MessageIcon::Warning);
    // A script can't hold "|", which stands for its double quotes in the file; a script whose box
    // is unticked is refused as well rather than emptied unseen.
    if (fromStep <= 7) {
        for (const QString* script : {&s.ScriptOnLoad, &s.ScriptOnFrame, &s.ScriptOnMenu})
            if (script->contains(u'|'))
                return Refusal(7, AdvancedTab, QStringLiteral("VBScript code must not contain the following character: |"),
                               MessageIcon::Information, QStringLiteral("Invalid Character"));
        // The pairs hold pointers into the settings, so clearing *ticked changes the caller's
        // values. This happens before the menus warning and the spacing check, so the ticks stay
        // cleared even if one of those stops the run. Only a truly empty script counts; one made
        // of spaces keeps its tick.
        for (auto [ticked, script] : {std::pair{&s.ExecuteScriptOnLoad, &s.ScriptOnLoad}, std::pair{&s.ExecuteScriptOnFrame, &s.ScriptOnFrame},
                                      std::pair{&s.ExecuteScriptOnMenu, &s.ScriptOnMenu}})
            if (*ticked && script->isEmpty())
                *ticked = false;
    }
    // This is a question, not an error, so going on means calling again with fromStep above
    // MenusWarningStep; the same or a lower number brings the warning up again.
    if (fromStep <= MenusWarningStep && s.NeverDisplayMenus) {
        PropertiesCheck check;
        check.step = MenusWarningStep;
        check.tab = OptionsTab;
        check.question =
            QStringLiteral("Warning! You have selected the option \"Never display any menus\". Since the drop-down menu allows the "
                           "end-user to quit the program, if you disable it you must provide another way for the end-user to quit "
                           "the program.\n\nFor example, you can create an \"Exit\" button in every frame of your project. To "
                           "easily do so, create an \"Exit\" button in one of your frames, and then merge that frame with all the "
                           "other frames by using the \"Runtime Frames Merging\" command from the \"PROJECT MENU\".\n\nClick OK to "
                           "continue.");
        check.icon = MessageIcon::Information;
        check.title = QStringLiteral("Warning");
        return check;
    }
    // Either value below 0 is refused, while 0 is accepted. With menus disabled, this step is
    // reached only after the warning has been passed.
    if (fromStep <= 9 && (NumericValue(values.spacingH) < 0 || NumericValue(values.spacingV) < 0))
        return Refusal(9, InventoryTab, QStringLiteral("Invalid horizontal and vertical inventory spacing and margins."), MessageIcon::Warning);
    // Reached when no remaining step objects: the result has neither an error nor a question set.
    return {};
}

} // namespace project_settings
