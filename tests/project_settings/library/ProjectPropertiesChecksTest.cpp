// The checks of the project properties dialog's OK without a window: each refusal's words, box and
// tab in the fixed order, the question about never displaying menus and going on after it, and the
// ticked empty scripts that OK unticks.
#include "project_settings/ProjectPropertiesChecks.h"

#include <functional>
#include <gtest/gtest.h>

using namespace project_settings;
using platform::MessageIcon;

namespace {

// The baseline that the tests start from: unchanged, it passes each check, so a refusal can come
// only from what the test changed. NeverDisplayMenus stays off, which keeps the menus question out
// of the way.
ProjectPropertiesValues Acceptable()
{
    ProjectPropertiesValues values;
    values.settings.SoftwareTitle = "The Tower";
    // Needed for the size cases: with a listed size the width and height boxes are ignored, so a
    // width of 9 would pass.
    values.frameSizeIndex = CustomFrameSize;
    values.width = "640";
    values.height = "480";
    values.spacingH = values.spacingV = "10";
    // The loop counts from 0 and the words from 1, so customTexts[15] starts as "Text 16".
    for (int i = 0; i < CustomTextCount; ++i)
        values.customTexts << QString("Text %1").arg(i + 1);
    return values;
}

TEST(ProjectPropertiesChecks, EachRefusalHasTodaysWordsBoxAndTab)
{
    // One refusal: change spoils a fresh acceptable set of values, and the other fields hold what
    // the check must hand back for it.
    struct Case {
        const char* what;
        std::function<void(ProjectPropertiesValues&)> change;
        int step;
        int tab;
        QString words;
        MessageIcon icon;
        QString title;
    };
    const QString quotes = "You cannot use quotation marks: \"";
    // Rows stand in step order. The menus question has a test of its own, because it comes back as
    // a question and not as an error.
    const Case cases[] = {
        {"empty title", [](auto& v) { v.settings.SoftwareTitle.clear(); }, 1, GeneralTab, "Please enter a valid title for your software.",
         MessageIcon::Information, ""},
        {"a comma in the title", [](auto& v) { v.settings.SoftwareTitle = "A, B"; }, 2, GeneralTab,
         "Sorry, a filename cannot contain any of the following characters:\n\" \\ / : * ? < > | ,", MessageIcon::Warning, ""},
        {"a quote in the title", [](auto& v) { v.settings.SoftwareTitle = "A \"B\""; }, 2, GeneralTab,
         "Sorry, a filename cannot contain any of the following characters:\n\" \\ / : * ? < > | ,", MessageIcon::Warning, ""},
        {"a quote in the version", [](auto& v) { v.settings.SoftwareVersion = "1\""; }, 3, GeneralTab, quotes, MessageIcon::Information, ""},
        {"a quote in the author", [](auto& v) { v.settings.AuthorName = "\"Ada\""; }, 4, GeneralTab, quotes, MessageIcon::Information, ""},
        {"a quote in the web site", [](auto& v) { v.settings.AuthorHomepage = "a\"b"; }, 4, GeneralTab, quotes, MessageIcon::Information, ""},
        {"a quote in an own text", [](auto& v) {
             // Own texts are checked only when chosen; without this line the quote below would
             // pass.
             v.settings.TextsChoice = 2;
             v.customTexts[15] = "say \"hi\"";
         }, 5, TextTab, "You cannot use quotation marks. Please remove them, and then try again.\n\nThe problem is in the following text: say \"hi\"",
         MessageIcon::Warning, ""},
        {"width 9", [](auto& v) { v.width = "9"; }, 6, OptionsTab, "Please select a valid Frames Size.", MessageIcon::Warning, ""},
        {"height 2050", [](auto& v) { v.height = "2050"; }, 6, OptionsTab, "Please select a valid Frames Size.", MessageIcon::Warning, ""},
        {"width not a number", [](auto& v) { v.width = "wide"; }, 6, OptionsTab, "Please select a valid Frames Size.", MessageIcon::Warning, ""},
        {"a bar in an unticked script", [](auto& v) { v.settings.ScriptOnFrame = "a | b"; }, 7, AdvancedTab,
         "VBScript code must not contain the following character: |", MessageIcon::Information, "Invalid Character"},
        {"negative spacing", [](auto& v) { v.spacingV = "-1"; }, 9, InventoryTab,
         "Invalid horizontal and vertical inventory spacing and margins.", MessageIcon::Warning, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each row, since a fault left from an earlier row would be refused first
        // and hide the later step.
        ProjectPropertiesValues values = Acceptable();
        c.change(values);
        const PropertiesCheck check = CheckProjectProperties(values);
        ASSERT_FALSE(check.passed());
        EXPECT_EQ(check.step, c.step);
        EXPECT_EQ(check.tab, c.tab);
        // Must stop the test here when there is no error, because the next line dereferences it.
        ASSERT_TRUE(check.error.has_value());
        EXPECT_EQ(check.error->words().toStdString(), c.words.toStdString());
        EXPECT_EQ(check.icon, c.icon);
        EXPECT_EQ(check.title, c.title);
        EXPECT_TRUE(check.question.isEmpty());
    }
}

TEST(ProjectPropertiesChecks, PassingValuesAndTheLimitsOfEachCheck)
{
    // Edges that still pass: a title of blanks is not empty, 10 and 2049 are the outermost sizes,
    // and a number may have a fraction or trailing letters. Spacing that is no number passes too,
    // as only negative spacing is refused here.
    const std::function<void(ProjectPropertiesValues&)> passing[] = {
        [](auto& v) { v.settings.SoftwareTitle = "   "; },
        [](auto& v) { v.width = "10"; v.height = "2049"; },
        [](auto& v) { v.width = "2048.9"; v.height = "10px"; },
        [](auto& v) { v.frameSizeIndex = 5; v.width = "1"; }, // a listed size ignores the boxes
        [](auto& v) { v.customTexts[0] = "say \"hi\""; },      // own texts not chosen
        [](auto& v) { v.spacingH = "0"; v.spacingV = "abc"; },
    };
    for (const auto& change : passing) {
        ProjectPropertiesValues values = Acceptable();
        change(values);
        const PropertiesCheck check = CheckProjectProperties(values);
        EXPECT_TRUE(check.passed()) << check.step;
    }
}

TEST(ProjectPropertiesChecks, TheMenusQuestionComesInItsPlaceAndOkGoesOnAfterIt)
{
    ProjectPropertiesValues values = Acceptable();
    values.settings.NeverDisplayMenus = true;
    // A second fault, refused at step 9, shows that the question is returned before the spacing is
    // looked at.
    values.spacingH = "-5";
    PropertiesCheck check = CheckProjectProperties(values);
    EXPECT_EQ(check.step, MenusWarningStep);
    EXPECT_EQ(check.tab, OptionsTab);
    EXPECT_FALSE(check.error.has_value());
    EXPECT_EQ(check.title, "Warning");
    EXPECT_EQ(check.icon, MessageIcon::Information);
    EXPECT_TRUE(check.question.startsWith("Warning! You have selected the option \"Never display any menus\"."));
    EXPECT_TRUE(check.question.endsWith("\n\nClick OK to continue."));
    // Agreed: the spacing is checked next.
    check = CheckProjectProperties(values, check.step + 1);
    // The second argument is the step to begin with. Starting one past the question keeps it from
    // being asked again, so the -5 is reached.
    EXPECT_EQ(check.step, 9);
    values.spacingH = "5";
    // NeverDisplayMenus is still on, so this passes only because the check begins after the
    // question.
    EXPECT_TRUE(CheckProjectProperties(values, MenusWarningStep + 1).passed());
    // A refusal before the question stops OK without asking.
    values.width = "5";
    // 5 is below the smallest width of 10, and step 6 comes before the question although the menus
    // option is still on.
    EXPECT_EQ(CheckProjectProperties(values).step, 6);
}

TEST(ProjectPropertiesChecks, TickedEmptyScriptsAreUntickedOnceTheScriptsPass)
{
    ProjectPropertiesValues values = Acceptable();
    // A reference, because the check itself changes the ticks in values and the expectations below
    // must see that.
    storage::ProjectSettingsState& s = values.settings;
    s.ExecuteScriptOnLoad = s.ExecuteScriptOnFrame = s.ExecuteScriptOnMenu = true;
    s.ScriptOnFrame = "Score = 1";
    // The bar makes step 7 refuse, while the menu script stays empty with its tick on.
    s.ScriptOnLoad = "a | b";
    EXPECT_EQ(CheckProjectProperties(values).step, 7);
    EXPECT_TRUE(s.ExecuteScriptOnMenu) << "a refused script leaves the ticks";
    s.ScriptOnLoad.clear();
    // Makes OK stop at a later step, which shows that the unticking is done once the scripts pass
    // and stays done even when OK is then refused.
    values.spacingH = "-1";
    EXPECT_EQ(CheckProjectProperties(values).step, 9);
    EXPECT_FALSE(s.ExecuteScriptOnLoad);
    // This script has text, so its tick stays.
    EXPECT_TRUE(s.ExecuteScriptOnFrame);
    EXPECT_FALSE(s.ExecuteScriptOnMenu);
}

TEST(ProjectPropertiesChecks, CustomTextsNameTheFirstQuotedText)
{
    EXPECT_FALSE(CheckCustomTexts({"a", "b"}).has_value());
    // Two texts hold quotes; the error must name "b", the earlier one, and not "c".
    const std::optional<platform::Error> quoted = CheckCustomTexts({"a", "\"b\"", "\"c\""});
    ASSERT_TRUE(quoted.has_value());
    EXPECT_TRUE(quoted->words().endsWith("The problem is in the following text: \"b\""));
}

} // namespace
