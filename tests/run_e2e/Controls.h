#pragma once
// The controls of a program driven on an XSession, found from the listing the program writes
// when asked (platform/WidgetListing.h): a control by its window and its object name or its
// caption, a row of a list by its text or its place in the list, a window by its object name.
// A control is clicked at its centre, wherever its window stands; a check box or an option button
// on its box, at its left end (a click on the blank beyond its caption is lost).
#include "XSession.h"

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <optional>

namespace run_e2e {

// What the tests click, named once: a control of the window whose object name is window (any
// window when empty; a window that stands inside another, as the editor's stand on its backdrop,
// holds the controls inside its rectangle), by its object name and/or its caption; or a row of the
// list or tree named name in that window, by its text or its place among the rows shown (0 the top
// one); or an item of the pop-up menu shown, by its text. Only controls that a click at their
// centre reaches are listed.
struct Target {
    enum class Kind { Control, Row, Window, MenuItem };
    Kind kind = Kind::Control;
    const char* window = "";
    const char* name = "";
    const char* text = "";
    int row = -1;

    // What it is, for a failure's message.
    QString describe() const;
};

constexpr Target ControlNamed(const char* window, const char* name)
{
    return {Target::Kind::Control, window, name, "", -1};
}
constexpr Target ControlCaptioned(const char* window, const char* text)
{
    return {Target::Kind::Control, window, "", text, -1};
}
constexpr Target ControlNamedCaptioned(const char* window, const char* name, const char* text)
{
    return {Target::Kind::Control, window, name, text, -1};
}
constexpr Target RowOf(const char* window, const char* view, int row)
{
    return {Target::Kind::Row, window, view, "", row};
}
constexpr Target RowCalled(const char* window, const char* view, const char* text)
{
    return {Target::Kind::Row, window, view, text, -1};
}
constexpr Target WindowNamed(const char* window)
{
    return {Target::Kind::Window, window, "", "", -1};
}
constexpr Target MenuItem(const char* text)
{
    return {Target::Kind::MenuItem, "", "", text, -1};
}

// The place of a horizontal slider's handle when it shows value (minimum to maximum): the handle
// runs from the slider's left end to its right, and is taken as about as long as the slider is
// thick.
QPoint SliderHandleAt(const QRect& slider, int minimum, int maximum, int value);

// One record of a listing.
struct ListedControl {
    QString kind; // "window", "widget" or "item"
    QString window;
    QString className; // windows and widgets
    QString name;      // the object name; the view's for an item
    QString accessibleName;
    QString text; // the caption, the window's title, the row's text
    QRect geometry;
};

// Reads a listing; the request it answers goes to *answered.
QList<ListedControl> ParseWidgetListing(const QByteArray& listing, QByteArray* answered = nullptr);
// The record the target names in a listing, or nothing.
std::optional<ListedControl> FindTarget(const QList<ListedControl>& listing, const Target& target);
// Every record that matches the target in a listing, in the listing's order; a row by its place
// matches every row of its view.
QList<ListedControl> FindTargets(const QList<ListedControl>& listing, const Target& target);

class Controls {
public:
    // listing: the file the program was told to write (the value of VH_WIDGET_LISTING).
    Controls(const XSession& x, QString listing) : x_(x), listing_(std::move(listing)) {}

    // Asks the program for a listing and waits for its answer; nothing when it gave none within
    // timeoutMs.
    std::optional<QList<ListedControl>> list(int timeoutMs) const;

    // Waits until the target shows and stands still (the same place in two listings); its
    // rectangle on the screen, or nothing with a failure recorded.
    std::optional<QRect> rectOf(const Target& target, int timeoutMs) const;
    // The same, with the rest of its record.
    std::optional<ListedControl> controlOf(const Target& target, int timeoutMs) const;
    // The same for every control the target matches (the tabs of a strip, all named alike): their
    // rectangles in the listing's order once at least one shows and none moves, or none (with a
    // failure recorded).
    QList<QRect> rectsOf(const Target& target, int timeoutMs) const;
    // Where a click reaches the control: its centre, or the box of a check box or an option
    // button; an off-screen point (with the failure recorded) when it never shows.
    QPoint at(const Target& target, int timeoutMs) const;

private:
    // Keeps the last listing beside the test's screens; where.
    QString KeepListing() const;

    const XSession& x_;
    QString listing_;
    mutable int serial_ = 0;
};

} // namespace run_e2e
