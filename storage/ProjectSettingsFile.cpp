/*
 * Turns the project settings into a run of 64 positional items and back. ReadProjectSettings and
 * ProjectSettingsFileBytes walk the same positions in the same order, and nothing in the data
 * names an item, so a change to one must be matched in the other. Reading fills the state item by
 * item and may end early at a guard. Writing first builds all the bytes in memory through
 * SettingsWriter and only then hands them to SaveProjectFile. The script texts trade their double
 * quotes for bars on the way out and get them back on the way in.
 */
#include "storage/ProjectSettingsFile.h"

#include "platform/EngineText.h"
#include "platform/FileError.h"
#include "platform/SequentialFile.h"
#include "storage/LoadFailures.h"
#include "storage/MediaNames.h"
#include "vbscript/VbNumbers.h"

namespace storage {
namespace {

// Item 22 is read back only by the dialog; the game skips it whatever it holds.
void ReadTextsChoiceItem(platform::SequentialReader& reader, qint16& textsChoice)
{
    // Takes the raw item instead of a typed read, so that a number and a text are both accepted
    // and another kind just leaves textsChoice as it was.
    const platform::SequentialItem item = reader.readItem();
    if (item.kind != platform::SequentialItem::Kind::Number && item.kind != platform::SequentialItem::Kind::Text)
        return;
    const vb::NumericText number = vb::ReadNumericText(platform::View(item.text));
    // Only 0, 1 and 2 are stored, so the cast can't overflow. An item holding 2 sets textsChoice
    // to 2; a 7, or a text that isn't a number, keeps the previous value without an error.
    if (number.status == vb::NumericText::Status::Ok && (number.value == 0 || number.value == 1 || number.value == 2))
        textsChoice = qint16(number.value);
}

// Collects the items and checks the free texts, which the quoted item form can't hold with a
// double quote in them.
class SettingsWriter {
public:
    // The path serves only to name the file in an error; the class itself opens no file.
    explicit SettingsWriter(QString path) : path_(std::move(path)) {}

    void text(const QString& value)
    {
        // Counted before the check, so that the error names the item being written: a quote in
        // AuthorName, the ninth call, gives "Writing item 9". This holds only while every item,
        // retired ones included, goes through text, number or boolean.
        ++position_;
        if (value.contains(u'"'))
            throw platform::FileError(path_, QStringLiteral("Writing item %1").arg(position_),
                                      QStringLiteral("the text holds a double quote"));
        writer_.writeString(value);
    }
    void number(qint64 value)
    {
        // Numbers and booleans need no check, but they must be counted, or the position reported
        // for a later text would be too low.
        ++position_;
        writer_.writeInteger(value);
    }
    void boolean(bool value)
    {
        ++position_;
        writer_.writeBoolean(value);
    }
    QByteArray bytes() const { return writer_.bytes(); }

private:
    QString path_;
    platform::SequentialWriter writer_;
    int position_ = 0;
};

} // namespace

// The order of the statements is the file format: a read or a skip with the wrong count shifts
// every later item. A file may end only at a guard. One that ends after item 16 returns with
// SchemeName set and HideLoadButton onwards untouched; one that ends after item 20 passes the
// guard and fails at item 21, with HideLoadButton already stored. Callers that want known values
// for the rest must reset the state first.
void ReadProjectSettings(platform::SequentialReader& r, ProjectSettingsState& s, SettingsReader who)
{
    s.ProjectName = r.readString();                      // 1
    s.SettingsFilePath = r.readString();                 // 2
    s.SoftwareTitle = r.readString();                    // 3
    s.FrameSize = r.readInteger();                       // 4
    s.InitialFrame = r.readString();                     // 5
    s.SoftwareVersion = r.readString();                  // 6
    s.ProjectWidth = r.readInteger();                    // 7
    s.ProjectHeight = r.readInteger();                   // 8
    s.AuthorName = r.readString();                       // 9
    s.AuthorEmail = r.readString();                      // 10
    s.AuthorHomepage = r.readString();                   // 11
    // The only guard that depends on the reader. For SettingsReader::Editor the next read runs
    // even at the end of the file and reports the missing item 12.
    if (who == SettingsReader::Game && r.atEnd()) return;
    s.ShowChangeResolutionOption = r.readInteger();      // 12
    if (r.atEnd()) return;
    // Retired items still take up their positions, so they must be stepped over to reach item 16.
    r.skipItems(3);                                      // 13-15 retired
    s.SchemeName = r.readString();                       // 16
    if (r.atEnd()) return;
    r.skipItems(3);                                      // 17-19 retired
    s.HideLoadButton = r.readBoolean();                  // 20
    s.HideSaveButton = r.readBoolean();                  // 21
    // Read in its place for either reader, since the item has to be consumed before the guard that
    // follows.
    ReadTextsChoiceItem(r, s.TextsChoice);               // 22
    if (r.atEnd()) return;
    // Only a text of exactly one apostrophe turns the requirement on; any other text turns it off.
    // CheckProjectSignature uses the result to decide about projects without a link number.
    s.SignatureRequired = r.readString() == u"'";        // 23
    r.skipItems(1);                                      // 24 retired
    s.InventorySpacingH = r.readLong();                  // 25
    s.InventorySpacingV = r.readLong();                  // 26
    s.UseDropDownInventory = r.readBoolean();            // 27
    s.InventoryAppearProgressively = r.readBoolean();    // 28
    s.InventoryDisappearProgressively = r.readBoolean(); // 29
    s.InventoryInvisibleWhenEmpty = r.readBoolean();     // 30
    s.InventoryAutoPopUp = r.readBoolean();              // 31
    s.InventoryCustomGraphics = r.readBoolean();         // 32
    s.InventoryButtonPicture = r.readString();           // 33
    s.InventoryBackgroundPicture = r.readString();       // 34
    s.DisplayResolution = r.readInteger();               // 35
    r.skipItems(2);                                      // 36-37 retired
    s.DefaultCursor = r.readString();                    // 38
    if (r.atEnd()) return;
    r.skipItems(2);                                      // 39-40 retired
    s.RunInWindow = r.readBoolean();                     // 41
    if (r.atEnd()) return;
    r.skipItems(1);                                      // 42 retired
    s.BypassInitialScreen = r.readBoolean();             // 43
    s.HideLogo = r.readBoolean();                        // 44
    if (r.atEnd()) return;
    r.skipItems(1);                                      // 45 retired
    s.HideDisableTransitionsOption = r.readBoolean();    // 46
    if (r.atEnd()) return;
    s.HideDisableEffectsOption = r.readBoolean();        // 47
    if (r.atEnd()) return;
    s.NeverDisplayMenus = r.readBoolean();               // 48
    if (r.atEnd()) return;
    r.skipItems(3);                                      // 49-51 retired
    s.ExecuteScriptOnLoad = r.readBoolean();             // 52
    // The bars stand for double quotes, which a quoted item can't hold.
    s.ScriptOnLoad = BarsToQuotes(r.readString());       // 53
    s.ExecuteScriptOnFrame = r.readBoolean();            // 54
    s.ScriptOnFrame = BarsToQuotes(r.readString());      // 55
    if (r.atEnd()) return;
    // Matters only for a file that ends here: a true flag then leaves the target at 1. A false
    // flag changes nothing, so the target keeps its earlier value.
    if (r.readBoolean())                                 // 56 the retired handheld flag
        s.TargetPlatform = 1;
    if (r.atEnd()) return;
    // Replaces whatever the flag chose: a true item 56 followed by a 2 ends as target 2.
    s.TargetPlatform = r.readLong();                     // 57
    if (r.atEnd()) return;
    s.RightClickOpensInventory = r.readBoolean();        // 58
    if (r.atEnd()) return;
    s.ExecuteScriptOnMenu = r.readBoolean();             // 59
    s.ScriptOnMenu = BarsToQuotes(r.readString());       // 60
    s.MenuIconPicture = r.readString();                  // 61
    if (r.atEnd()) return;
    s.ShowToggleFullScreenOption = r.readBoolean();      // 62
    s.HideCursorDuringVideo = r.readBoolean();           // 63
    s.DontSkipVideosOnClick = r.readBoolean();           // 64
}

// Writes all 64 items whatever the settings hold, so a file made here passes every guard of the
// reader. Nothing reaches the disk from here, and a text with a double quote throws before any
// bytes are returned.
QByteArray ProjectSettingsFileBytes(const ProjectSettingsState& s, const QString& settingsFilePath)
{
    SettingsWriter w(settingsFilePath);
    w.text(s.ProjectName);                          // 1
    // Comes from the parameter, not from s.SettingsFilePath, so a project saved to a new place
    // records the new path. The state in memory isn't updated.
    w.text(settingsFilePath);                       // 2
    w.text(s.SoftwareTitle);                        // 3
    w.number(s.FrameSize);                          // 4
    w.text(s.InitialFrame);                         // 5
    w.text(s.SoftwareVersion);                      // 6
    w.number(s.ProjectWidth);                       // 7
    w.number(s.ProjectHeight);                      // 8
    w.text(s.AuthorName);                           // 9
    w.text(s.AuthorEmail);                          // 10
    w.text(s.AuthorHomepage);                       // 11
    w.number(s.ShowChangeResolutionOption);         // 12
    // Placeholders that keep SchemeName at position 16; the reader skips them.
    w.text({}); w.text({}); w.text({});             // 13-15 retired
    w.text(s.SchemeName);                           // 16
    w.text({}); w.text({}); w.boolean(false);       // 17-19 retired
    w.boolean(s.HideLoadButton);                    // 20
    w.boolean(s.HideSaveButton);                    // 21
    w.number(s.TextsChoice);                        // 22
    // Written whatever s.SignatureRequired says, so the next load sets SignatureRequired to true.
    w.text(QStringLiteral("'"));                    // 23: this editor signs its projects
    w.text({});                                     // 24 retired
    w.number(s.InventorySpacingH);                  // 25
    w.number(s.InventorySpacingV);                  // 26
    w.boolean(s.UseDropDownInventory);              // 27
    w.boolean(s.InventoryAppearProgressively);      // 28
    w.boolean(s.InventoryDisappearProgressively);   // 29
    w.boolean(s.InventoryInvisibleWhenEmpty);       // 30
    w.boolean(s.InventoryAutoPopUp);                // 31
    w.boolean(s.InventoryCustomGraphics);           // 32
    w.text(s.InventoryButtonPicture);               // 33
    w.text(s.InventoryBackgroundPicture);           // 34
    w.number(s.DisplayResolution);                  // 35
    w.text({}); w.text({});                         // 36-37 retired
    w.text(s.DefaultCursor);                        // 38
    w.text({}); w.text({});                         // 39-40 retired
    w.boolean(s.RunInWindow);                       // 41
    w.text({});                                     // 42 retired
    w.boolean(s.BypassInitialScreen);               // 43
    w.boolean(s.HideLogo);                          // 44
    w.boolean(false);                               // 45 retired
    w.boolean(s.HideDisableTransitionsOption);      // 46
    w.boolean(s.HideDisableEffectsOption);          // 47
    w.boolean(s.NeverDisplayMenus);                 // 48
    w.number(0); w.text({}); w.boolean(false);      // 49-51 retired
    w.boolean(s.ExecuteScriptOnLoad);               // 52
    // Quotes must become bars before text() sees the script, because text() throws on a double
    // quote.
    w.text(QuotesToBars(s.ScriptOnLoad));           // 53
    w.boolean(s.ExecuteScriptOnFrame);              // 54
    w.text(QuotesToBars(s.ScriptOnFrame));          // 55
    // Always false, since item 57 carries the target for every platform, including 1.
    w.boolean(false);                               // 56 the retired handheld flag
    w.number(s.TargetPlatform);                     // 57
    w.boolean(s.RightClickOpensInventory);          // 58
    w.boolean(s.ExecuteScriptOnMenu);               // 59
    w.text(QuotesToBars(s.ScriptOnMenu));           // 60
    w.text(s.MenuIconPicture);                      // 61
    w.boolean(s.ShowToggleFullScreenOption);        // 62
    w.boolean(s.HideCursorDuringVideo);             // 63
    w.boolean(s.DontSkipVideosOnClick);             // 64
    return w.bytes();
}

void WriteProjectSettingsFile(const QString& path, const ProjectSettingsState& settings)
{
    // The bytes are complete before SaveProjectFile is called, so a text that can't be written
    // leaves an existing file as it was.
    SaveProjectFile(path, ProjectSettingsFileBytes(settings, path));
}

} // namespace storage
