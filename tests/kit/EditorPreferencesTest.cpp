// The preference table of section "A": a stored value wins, a missing key gives the table's
// default, and keys whose default depends on the windows give the caller's.
#include "KitFixture.h"

#include "kit/EditorPreferences.h"

namespace {

using EditorPreferencesTest = kit_test::KitFixture;

// Each key goes through three states in order: missing, saved, read back. The missing value must
// be read first, since the save ends that state for the rest of the test.
TEST_F(EditorPreferencesTest, MissingKeysGiveTheirDefaultsAndStoredValuesWin)
{
    struct Case {
        const char* key;
        const char* missing;
    };
    for (const Case& c : {Case{"DoNotShowTutorial", "0"}, Case{"bTaskBarVisible_2", "True"}, Case{"LastFontColor", "32768"},
                          Case{"LastFontName", "Arial"}, Case{"LastFontSize", "12"}, Case{"LastFontUnderline_2", "0"},
                          Case{"frmFrames.TView.Width", "2400"}, Case{"frmVBScriptVariables.Width", "6330"},
                          Case{"frmVBScriptVariables.Height", "6375"}, Case{"IconSelect_View3", "True"},
                          Case{"IconSelect_View4", "False"}, Case{"FileSelect_View4", "True"}, Case{"FileSelect_View1", "False"},
                          Case{"ExternalProgram3_Caption", ""}, Case{"BackgroundPicture2", ""}}) {
        SCOPED_TRACE(c.key);
        // The caller's "computed" is passed in but must lose to the table's own default, even
        // where that default is an empty string, as for BackgroundPicture2.
        EXPECT_EQ(kit::ReadPreference(c.key, "computed"), c.missing);
        kit::SavePreference(c.key, "stored");
        EXPECT_EQ(kit::ReadPreference(c.key, "computed"), "stored");
        // Reads the store directly, past the preference functions, to prove that the value landed
        // in section "A" under the same key.
        EXPECT_EQ(setting("A", c.key), "stored");
    }
    // These keys have no fixed default in the table, so the caller's value comes back unchanged.
    for (const char* key : {"frmMenu.Left_DOESNOTEXIST", "frmFrames.Width", "frmVBScript.Top", "frmFileSelect.Height"})
        EXPECT_EQ(kit::ReadPreference(key, "computed"), "computed") << key;
}

TEST_F(EditorPreferencesTest, TheTableNamesEachKeyOnceAndFindsItInAnyCase)
{
    QStringList seen;
    for (const kit::PreferenceKey& entry : kit::PreferenceKeys()) {
        // Lookup ignores case, so two entries differing only in case would leave one of them
        // unreachable or the result ambiguous.
        EXPECT_FALSE(seen.contains(entry.key, Qt::CaseInsensitive)) << entry.key.toStdString();
        seen << entry.key;
    }
    // Asserted, not merely expected, because the next line dereferences the result. A lookup in
    // lower case still yields the key in the table's spelling.
    ASSERT_TRUE(kit::FindPreferenceKey("lastfontcolor"));
    EXPECT_EQ(kit::FindPreferenceKey("lastfontcolor")->key, "LastFontColor");
    EXPECT_FALSE(kit::FindPreferenceKey("NoSuchKey"));
}

} // namespace
