#pragma once
// The checks that dialogs run on names that become file names and on free texts stored in
// project files, with their fixed messages. Nothing here shows a box: the boxes are in
// storage/windows/ValidationBoxes.h, and widget-free callers show the requests below.
// HasInvalidFileNameChars answers with the standard code 7 (No) for refused, 0 for accepted.
#include "platform/MessageBox.h"

#include <QString>

namespace storage {

// 7 when the text holds any of \ / : * ? " < > | or a comma; 0 otherwise.
qint16 HasInvalidFileNameChars(const QString& text);
// The words listing the characters that a file name cannot hold, and their warning box.
QString InvalidFileNameCharsMessage();
platform::MessageRequest InvalidFileNameCharsBox();

bool ContainsQuote(const QString& text);
// The words "You cannot use quotation marks: \"", and their information box.
QString NoQuotesAllowedMessage();
platform::MessageRequest NoQuotesAllowedBox();

// The first character of the title that is not plain ASCII (above code 127), whole when it is
// a surrogate pair; empty when there is none.
QString FirstUnsupportedTitleCharacter(const QString& title);

// The information box "OBSOLETE DATA FOUND" about a hotspot's old sound settings.
platform::MessageRequest ObsoleteAudioBox();

} // namespace storage
