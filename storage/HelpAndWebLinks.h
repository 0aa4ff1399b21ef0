#pragma once
// Opening the help documents of the application folder and the product's web pages.
#include "platform/MessageBox.h"

#include <QString>

namespace storage {

// The product's web site; the plugins page is this address followed by "plugins.htm".
inline constexpr char16_t ProductWebSite[] = u"https://www.varnholt.net/";

// AppPath, or the program's own folder (with a trailing separator) before start-up sets it.
QString ApplicationFolder();

// The help pages are files of the folder's "Help" folder. A page that is not there is not opened.
enum class HelpOpening { Opened, Missing, Failed };
HelpOpening OpenHelpPage(const QString& page);
// The warning box "The help could not be found.", naming where the page was looked for.
platform::MessageRequest MissingHelpBox(const QString& page);

// Opens "Help/index.htm" of that folder; only a missing page is reported, by the box returned.
platform::MessageRequests OpenHelpIndex();
// Opens a page; a missing page is reported, and when the request cannot be made at all, the
// warning box "Error" / "Error opening help file.".
platform::MessageRequests OpenHelpPageReportingFailure(const QString& page);
// OpenHelpPageReportingFailure of "vbscript.htm".
platform::MessageRequests OpenVBScriptHelp();

// Shows the site's address and asks to go on; false on Cancel or when the site cannot be opened.
bool VisitWebSite(const platform::AskQuestion& ask);
// Asks to go on, then opens the plugins page; errors are ignored.
void VisitPluginsWebSite(const platform::AskQuestion& ask);

} // namespace storage
