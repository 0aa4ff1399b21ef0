#pragma once
// Multi-line texts between the files and the boxes that edit them. The files keep CR LF line
// breaks, as the Windows program writes them; a text box shows and hands back plain line feeds.
#include <QString>

namespace platform {

// The text as a box shows it: every CR LF becomes a line feed.
QString TextForBox(const QString& stored);

// The text a box shows, as the file stores it: every line break becomes CR LF. When the box still
// shows what stored showed (the author changed nothing), stored itself, byte for byte, whatever
// line breaks it had.
QString TextForFile(const QString& shown, const QString& stored = QString());

} // namespace platform
