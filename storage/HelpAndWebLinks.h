#pragma once
// Opening the help documents of the application folder and the product's web pages.
#include <QString>

namespace storage {

// The product's web site; the plugins page is this address followed by "plugins.htm".
inline constexpr char16_t ProductWebSite[] = u"https://www.varnholt.net/";

// AppPath, or the program's own folder (with a trailing separator) before start-up sets it.
QString ApplicationFolder();

// The help pages are files of the folder's "Help" folder. A page that is not there is not opened:
// the warning box "The help could not be found." names where it was looked for.
enum class HelpOpening { Opened, Missing, Failed };
HelpOpening OpenHelpPage(const QString& page);

// Opens "Help/index.htm" of that folder; only a missing page is reported.
void ShowHelpIndex();
// Opens "Help/vbscript.htm"; a missing page is reported, and when the request cannot be made at
// all, the warning box "Error" / "Error opening help file.".
void ShowVBScriptHelp();

// Shows the site's address and asks to go on; false on Cancel or when the site cannot be opened.
bool VisitWebSite();
// Asks to go on, then opens the plugins page; errors are ignored.
void VisitPluginsWebSite();

} // namespace storage
