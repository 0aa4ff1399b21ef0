/*
 * Keeps one table of texts for the whole program and fills it from two built-in wordings or from
 * the project's Texts file. LoadInterfaceTexts picks the source, SetDefaultTexts copies a built-in
 * wording in, and ReadCountedTexts lays custom texts over it. InterfaceText returns whatever the
 * table holds at that moment, so it gives empty strings until something has filled it.
 */
#include "storage/InterfaceTexts.h"

#include "platform/FileError.h"
#include "platform/FileLookup.h"
#include "platform/MessageBox.h"
#include "platform/SequentialFile.h"
#include "storage/InterfaceTextsFile.h"
#include "storage/LoadFailures.h"
#include "storage/ProjectPaths.h"

namespace storage {
namespace {

// One row of the table. A game wording of nullptr falls back to the program wording, while an
// empty string there would count as a wording of its own and come out empty.
struct Wording {
    const char* program;
    const char* game; // nullptr: the same as the program wording
};

// Numbers 1 to 52; 16, 20, 28, 39 and 42 are empty in both wordings.
const Wording BuiltInTexts[InterfaceTextsInUse] = {
    {"Start", "Start New Game"},
    {"  Load...", "Load Game..."},
    {"Exit", nullptr},
    {"Created By:", nullptr},
    {"E-mail:", nullptr},
    {"Web site:", nullptr},
    {"Change display resolution to", nullptr},
    {"  Save...", "Save Game..."},
    {"Please select something.", nullptr},
    {"Do you really want to quit?", nullptr},
    {"Cancel", nullptr},
    {"Exit", nullptr},
    {"Do you want to open the default mail client to send an e-mail to:", nullptr},
    {"Do you want to visit", nullptr},
    {"(You must be connected to the Internet)", nullptr},
    {"", nullptr},
    {"Load", "Load a previously saved game"},
    {"Select the file you wish to load and click 'LOAD'", "Select the game you wish to load and click 'LOAD'"},
    {"LOAD", nullptr},
    {"", nullptr},
    {"Save", "Save the current game"},
    {"Remove Selected", nullptr},
    {"Please enter a name (32 characters max)", nullptr},
    {"already exists. Do you want to replace it?", nullptr},
    {"SAVE", nullptr},
    {"Remove Saved File", "Remove Saved Game"},
    {"Do you really want to remove", nullptr},
    {"", nullptr},
    {"Error", nullptr},
    {"An error has occurred. The program may not work properly. Click OK and then press Ctrl+Q to quit.",
     "An error has occurred. The game may not work properly. Click OK and then press Ctrl+Q to quit."},
    {"Error description:", nullptr},
    {"Do you want to continue anyway? (not recommended)", nullptr},
    {"The following file is missing:", nullptr},
    {"This file may have been moved or removed from its original location. The program may not work properly "
     "until the missing file is placed back in its original location. Click OK and then press Ctrl+Q to quit.",
     "This file may have been moved or removed from its original location. The game may not work properly "
     "until the missing file is placed back in its original location. Click OK and then press Ctrl+Q to quit."},
    {"Please do not use any of the following characters:", nullptr},
    {"Please insert the CD in the CD-Rom drive and then click 'OK'.",
     "Please insert the CD in the CD-ROM drive and then click 'OK'."},
    {"CD-Rom drive:", "CD-ROM Drive:"},
    {"The selected device is unavailable. Make sure that the CD-Rom drive letter is right and that the disk is "
     "properly inserted, and then try again.",
     "The selected device is unavailable. Make sure that the CD-ROM drive letter is right and that the disk is "
     "properly inserted, and then try again."},
    {"", nullptr},
    {"Warning! Your system is set to use large fonts. This program will NOT work properly if you don't change "
     "this setting. Do you want to continue anyway? (not recommended)",
     nullptr},
    {"To fix the problem, go to the 'Control Panel' (from the 'Settings' menu of the Start Menu), double-click "
     "'Display', click the 'Settings' tab, click 'Advanced...', select 'Small Fonts' under 'Font size', click "
     "'OK', and then restart your computer.",
     nullptr},
    {"", nullptr},
    {"The following folder is missing:", nullptr},
    {"Make sure that the disk is properly inserted, and then try again.", nullptr},
    {"File Not Found:", nullptr},
    {"The file may be missing, or you may have inserted the wrong CD.", nullptr},
    {"Please insert the CD#", nullptr},
    {"in the CD-Rom drive and click OK to continue...", nullptr},
    {"Options", nullptr},
    {"Disable Transitions", nullptr},
    {"Disable Real-Time Effects", nullptr},
    {"Toggle Full-Screen / Windowed Mode", nullptr},
};

} // namespace

InterfaceTextState& InterfaceTexts()
{
    static InterfaceTextState state;
    return state;
}

// Assigns into the one table, so references already handed out stay valid. This also empties
// entries 53 to 60, which SetDefaultTexts does not touch.
void ResetInterfaceTexts()
{
    InterfaceTexts() = InterfaceTextState();
}

QString InterfaceText(int number)
{
    // The array has 61 slots, so 60 is still a valid index and 61 is the first one refused.
    if (number < 0 || number > InterfaceTextsCapacity)
        return QString();
    return InterfaceTexts().Texts[number];
}

QString DefaultInterfaceText(int number, bool gameWording)
{
    if (number < 1 || number > InterfaceTextsInUse)
        return QString();
    // Texts are numbered from 1 and rows from 0: number 2 is row 1 and gives "Load Game..." in the
    // game wording, while number 3 has no game wording and gives "Exit" either way.
    const Wording& wording = BuiltInTexts[number - 1];
    return QString::fromLatin1(gameWording && wording.game ? wording.game : wording.program);
}

void SetDefaultTexts(bool gameWording)
{
    for (int number = 1; number <= InterfaceTextsInUse; ++number)
        InterfaceTexts().Texts[number] = DefaultInterfaceText(number, gameWording);
}

std::optional<platform::FileError> LoadInterfaceTexts(platform::MessageRequests& problems)
{
    const QString path = platform::ResolveInFolder(ProjectPaths().ConfigPath, "Texts");
    // An empty ConfigPath or a missing file is not an error: no box is added and the file is
    // marked neither loaded nor failed.
    if (ProjectPaths().ConfigPath.isEmpty() || !platform::FileExists(path)) {
        SetDefaultTexts(false);
        return std::nullopt;
    }
    try {
        platform::SequentialReader reader = platform::SequentialReader::fromFile(path);
        const int set = ReadTextsChoice(reader);
        if (set == 0 || set == 1) {
            SetDefaultTexts(set == 1);
        } else if (set == 2) {
            // The program wording goes in first because the file may hold fewer than 52 texts:
            // with a count of 10, numbers 11 to 52 keep the built-in words.
            SetDefaultTexts(false);
            // Item 1 was the choice. The five skipped here are the version text, the preset name
            // and three empty texts, which brings the reader to the count.
            reader.skipItems(5);
            ReadCountedTexts(reader, InterfaceTexts());
        }
        // Also reached when the choice was -1, with the table unchanged.
        MarkLoaded(path);
        return std::nullopt;
    } catch (const platform::FileError& error) {
        MarkLoadFailed(path, error);
        problems.append({QStringLiteral("Error"), QStringLiteral("Unable to load text."),
                         platform::MessageIcon::Critical, platform::MessageButtons::Ok});
        // The failure can come after some custom texts are stored, so 1 to 52 are filled again
        // rather than left as a mix.
        SetDefaultTexts(false);
        return error;
    }
}

} // namespace storage
