#pragma once
// A listing of the program's visible windows and their controls, for tests that drive the real
// program on a display: when the environment variable VH_WIDGET_LISTING names a file, the
// program watches for "<file>.request" and, each time one appears, removes it and writes the file
// whole, headed by the request's first line. Without the variable nothing is watched and
// nothing written; programs started from this one do not inherit it.
//
// The listing is UTF-8, one record a line, fields separated by tabs (tabs and line breaks in a
// text become spaces), geometry in screen pixels (x, y, width, height):
//   listing <request's first line>
//   window  <window object name> <class> <title> <geometry>
//   widget  <window object name> <class> <object name> <accessible name> <text> <geometry>
//   item    <window object name> <view object name> <row's text> <geometry>
//   item    <window object name> <tab bar object name> <tab's text> <geometry>
//   item    <menu object name> <menu object name> <action's text> <geometry>
// "widget" records list each visible control of a window that a click at its centre reaches (not
// one that another widget covers there; text: the plain caption of a label, link or button);
// "item" records the rows of a list or tree shown in its viewport, top to bottom, the tabs of a
// tab bar shown, left to right, and the items of a pop-up menu shown (after the menu's "window"
// record), top to bottom.
#include <QByteArray>

namespace platform {

inline constexpr char WidgetListingVariable[] = "VH_WIDGET_LISTING";

// Starts watching for requests when the variable is set; call once the application object exists.
void ListWidgetsWhenAsked();

// The listing of the application's visible windows now, headed by the request.
QByteArray WidgetListing(const QByteArray& request);

} // namespace platform
