#pragma once
// The information trailer: a text appended to the end of an existing file, followed by the
// one-based position at which the text starts (nine ASCII digits with leading zeros) and the
// marker "^". Readers of the file's own content stop where their data ends and never see it.
#include "platform/MessageBox.h"

#include <QByteArrayView>
#include <QString>
#include <optional>

namespace distribution {

// Appends the text (Windows-1252) and the trailer fields. A failure adds its box to problems and
// answers false, leaving the file as it was.
bool AddInfoToFile(const QString& filePath, const QString& text, platform::MessageRequests& problems);

// The trailer's text; empty when the file has none or on error (whose box is added to problems).
QString ReadInfoToFile(const QString& filePath, platform::MessageRequests& problems);

// The one-based start position held in the ten bytes that end a file with a trailer (nine
// digits and the marker, which is not looked at); nothing when the nine bytes are not digits.
std::optional<qint64> TrailerStartPosition(QByteArrayView lastTenBytes);

// True when the file's last ten bytes form a trailer whose start lies inside the file: the test
// for "already carries a trailer". A file that merely ends in "^" does not count.
bool EndsWithTrailer(QByteArrayView lastTenBytes, qint64 fileSize);

} // namespace distribution
