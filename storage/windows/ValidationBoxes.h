#pragma once
// The boxes of the name and text checks (storage/Validation.h). CheckTitleCharacters answers with
// the standard codes 1 (OK) or 2 (Cancel).
#include <QString>

namespace storage {

// The warning box listing the characters that a file name cannot hold.
void ShowInvalidFileNameChars();
// The information box "You cannot use quotation marks: \"".
void ShowNoQuotesAllowed();
// The information box "OBSOLETE DATA FOUND" about a hotspot's old sound settings.
void ShowObsoleteAudioMessage();

// 1 when every character of the title is plain ASCII (code 127 or less). At the first other
// character, shows the skinned stop box naming it and answers 2; the title is not changed.
qint16 CheckTitleCharacters(const QString& title);

} // namespace storage
