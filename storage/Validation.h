#pragma once
// The checks that dialogs run on names that become file names and on free texts stored in
// project files, with their fixed messages. Checks that answer with numbers use the standard
// answer codes: 7 (No) for refused or missing, 0 for accepted; CheckTitleCharacters answers
// 1 (OK) or 2 (Cancel).
#include <QString>

namespace storage {

// 7 when the text holds any of \ / : * ? " < > | or a comma; 0 otherwise. Shows nothing.
qint16 HasInvalidFileNameChars(const QString& text);
// The warning box listing the characters that a file name cannot hold, and its words.
void ShowInvalidFileNameChars();
QString InvalidFileNameCharsMessage();

bool ContainsQuote(const QString& text);
// The information box "You cannot use quotation marks: \"", and its words.
void ShowNoQuotesAllowed();
QString NoQuotesAllowedMessage();

// 1 when every character of the title is plain ASCII (code 127 or less). At the first other
// character, shows the skinned stop box naming it and answers 2; the title is not changed.
qint16 CheckTitleCharacters(const QString& title);

// The information box "OBSOLETE DATA FOUND" about a hotspot's old sound settings.
void ShowObsoleteAudioMessage();

} // namespace storage
