#pragma once
// How a project file that could not be read whole is reported. The game keeps its own words
// (its error box, interface texts 29 to 31); the editor names the file and the item, and shows a
// bad value as a short excerpt with its unprintable characters escaped, so garbage in a file
// never reaches a box as it stands.
#include "platform/MessageBox.h"

#include <QString>

namespace platform { class FileError; }

namespace storage {

enum class LoadErrorWords { Game, Editor };

// The text with every character that a box would not show plainly written as an escape
// ("\r", "\n", "\t", "\x07", "\u2028"), cut to at most maxLength characters of the original
// text, "..." marking a cut.
QString EscapedExcerpt(const QString& text, int maxLength = 60);

// The editor's box text: the introduction, then the file, the item (or the step) and what was
// wrong, escaped and cut.
QString EditorLoadErrorText(const QString& introduction, const platform::FileError& error);

// The warning box titled "Error Reading Project File" that shows EditorLoadErrorText, for the
// window to show.
platform::MessageRequest EditorLoadErrorBox(const QString& introduction, const platform::FileError& error);

} // namespace storage
