#pragma once
// The player-facing texts of a game (buttons, questions, the framing of error boxes, CD prompts,
// option menus): a table numbered 1 to 52 with room up to 60, filled with one of two built-in
// wordings or with the author's own texts from Config/Texts.
#include "platform/FileError.h"
#include "platform/MessageBox.h"

#include <QString>
#include <array>
#include <optional>

namespace storage {

constexpr int InterfaceTextsInUse = 52;
constexpr int InterfaceTextsCapacity = 60;

struct InterfaceTextState {
    // Index 0 is never used; 53 to 60 are filled only by a custom file with more than 52 texts.
    std::array<QString, InterfaceTextsCapacity + 1> Texts;
};

InterfaceTextState& InterfaceTexts();
// Empties every entry (the state of a program that has loaded no project).
void ResetInterfaceTexts();

// Entry number of the table; empty for a number outside 0 to 60.
QString InterfaceText(int number);

// The built-in wording of text number (1 to 52): the game wording or the program wording.
QString DefaultInterfaceText(int number, bool gameWording);

// Fills numbers 1 to 52 with the game wording (true) or the program wording (false); 0 and 53 to
// 60 are left alone.
void SetDefaultTexts(bool gameWording);

// Fills the table from ConfigPath/Texts: the program wording when the file is missing, a built-in
// wording for the sets 0 and 1, the stored texts over the program wording for set 2; any other set
// leaves the table as it is. A file that cannot be read adds the box "Unable to load text." to
// problems for the caller's window and leaves the program wording (with entries 53 to 60 already
// read); the error (file and item) is returned and the file is marked as failed, so the texts
// writer will not replace it.
std::optional<platform::FileError> LoadInterfaceTexts(platform::MessageRequests& problems);

} // namespace storage
