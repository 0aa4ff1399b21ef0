/*
 * Finds where something stands on the driven program's screen by asking that program for a text
 * listing of its windows, widgets and items. A request with a fresh number goes into a file, and
 * the listing file is read again and again until it carries that number. Its lines become records,
 * which are filtered by the target's window, name and text. The waiting lookups repeat the whole
 * round trip until two listings in a row agree, so that a click is not aimed at something still
 * moving.
 */
#include "Controls.h"

#include "Waits.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <gtest/gtest.h>

namespace run_e2e {
namespace {

constexpr int ListingPollMs = 50;
constexpr int ReaskMs = 5000;

// Reads x, y, width and height from four fields starting at first. With fewer fields the rectangle
// is null; a field that is not a number counts as 0.
QRect GeometryFrom(const QList<QByteArray>& fields, qsizetype first)
{
    if (fields.size() < first + 4)
        return {};
    return QRect(fields[first].toInt(), fields[first + 1].toInt(), fields[first + 2].toInt(),
                 fields[first + 3].toInt());
}

} // namespace

// The strings must not be null, since their first character is read to see whether they are empty.
// A row's text goes before its number, as in FindTarget.
QString Target::describe() const
{
    QString what;
    switch (kind) {
    case Kind::Control:
        what = QStringLiteral("the control");
        if (*name)
            what += QStringLiteral(" named %1").arg(QString::fromUtf8(name));
        if (*text)
            what += QStringLiteral(" captioned \"%1\"").arg(QString::fromUtf8(text));
        break;
    case Kind::Row:
        what = *text ? QStringLiteral("the row \"%1\" of %2").arg(QString::fromUtf8(text), QString::fromUtf8(name))
                     : QStringLiteral("row %1 of %2").arg(row).arg(QString::fromUtf8(name));
        break;
    case Kind::Window:
        return QStringLiteral("the window %1").arg(QString::fromUtf8(window));
    case Kind::MenuItem:
        return QStringLiteral("the menu item \"%1\"").arg(QString::fromUtf8(text));
    }
    if (*window)
        what += QStringLiteral(" in the window %1").arg(QString::fromUtf8(window));
    return what;
}

// Lines of an unknown kind or with the wrong number of fields are skipped, among them the empty
// piece after a last line break. Without a "listing" line *answered is left as it was.
QList<ListedControl> ParseWidgetListing(const QByteArray& listing, QByteArray* answered)
{
    QList<ListedControl> controls;
    for (const QByteArray& line : listing.split('\n')) {
        const QList<QByteArray> f = line.split('\t');
        if (f[0] == "listing") {
            if (answered)
                *answered = f.value(1);
        } else if (f[0] == "window" && f.size() == 8) {
            // A window's own name fills both window and name, so it is found by name and its
            // controls by comparing window.
            controls.append({"window", QString::fromUtf8(f[1]), QString::fromUtf8(f[2]), QString::fromUtf8(f[1]), {},
                             QString::fromUtf8(f[3]), GeometryFrom(f, 4)});
        } else if (f[0] == "widget" && f.size() == 10) {
            controls.append({"widget", QString::fromUtf8(f[1]), QString::fromUtf8(f[2]), QString::fromUtf8(f[3]),
                             QString::fromUtf8(f[4]), QString::fromUtf8(f[5]), GeometryFrom(f, 6)});
        } else if (f[0] == "item" && f.size() == 8) {
            controls.append({"item", QString::fromUtf8(f[1]), {}, QString::fromUtf8(f[2]), {}, QString::fromUtf8(f[3]),
                             GeometryFrom(f, 4)});
        }
    }
    return controls;
}

QList<ListedControl> FindTargets(const QList<ListedControl>& listing, const Target& target)
{
    const QString window = QString::fromUtf8(target.window);
    const QString name = QString::fromUtf8(target.name);
    const QString text = QString::fromUtf8(target.text);
    // The window: a top-level one, or one that stands inside another (the editor's windows stand
    // on its backdrop), whose controls are those inside its rectangle.
    std::optional<ListedControl> scope;
    // A top-level window takes the place of a widget of the same name found earlier; among widgets
    // alone the first one stays.
    for (const ListedControl& c : listing)
        if (!window.isEmpty() && c.name == window && (c.kind == "window" || c.kind == "widget")
            && (!scope || c.kind == "window"))
            scope = c;
    if (target.kind == Target::Kind::Window)
        return scope ? QList<ListedControl>{*scope} : QList<ListedControl>();
    // A window that was asked for but is not listed gives nothing, rather than matches from other
    // windows.
    if (!window.isEmpty() && !scope)
        return {};
    const auto inScope = [&](const ListedControl& c) {
        if (!scope)
            return true;
        if (scope->kind == "window")
            return c.window == scope->window;
        // The centre decides, so a control may stick out: in a window 200 wide at x 100 (up to
        // 299), a control 40 wide at x 270 has its centre at 289 and belongs, while one at x 290
        // has it at 309 and does not.
        return c.window == scope->window && scope->geometry.contains(c.geometry.center());
    };
    QList<ListedControl> found;
    // Whether the records read last are a pop-up menu's (its items follow its window record).
    bool inMenu = false;
    for (const ListedControl& c : listing) {
        // This comes before the scope check, so that a window out of scope still ends the menu
        // before it.
        if (c.kind == "window")
            inMenu = c.className == "QMenu";
        if (!inScope(c))
            continue;
        switch (target.kind) {
        case Target::Kind::Window:
            break;
        case Target::Kind::Control:
            if (c.kind == "widget" && (name.isEmpty() || c.name == name) && (text.isEmpty() || c.text == text))
                found.append(c);
            break;
        case Target::Kind::Row:
            if (c.kind == "item" && c.name == name && (text.isEmpty() || c.text == text))
                found.append(c);
            break;
        case Target::Kind::MenuItem:
            if (c.kind == "item" && inMenu && c.text == text)
                found.append(c);
            break;
        }
    }
    return found;
}

std::optional<ListedControl> FindTarget(const QList<ListedControl>& listing, const Target& target)
{
    const QList<ListedControl> found = FindTargets(listing, target);
    // Only a row without text is picked by its place: row 2 of five gives found[2], and row -1 or
    // 5 gives nothing. Other targets take the first match.
    const qsizetype n = target.kind == Target::Kind::Row && !*target.text ? target.row : 0;
    if (n < 0 || n >= found.size())
        return std::nullopt;
    return found[n];
}

std::optional<QList<ListedControl>> Controls::list(int timeoutMs) const
{
    // A new number for each call keeps an answer left over from an earlier one from being taken
    // for this one.
    const QByteArray serial = QByteArray::number(++serial_);
    const QString requestPath = listing_ + QStringLiteral(".request");
    // QSaveFile puts the file in place only on commit, so the program never reads half a request.
    const auto ask = [&] {
        QSaveFile request(requestPath);
        return request.open(QIODevice::WriteOnly) && request.write(serial + '\n') >= 0 && request.commit();
    };
    if (!ask())
        return std::nullopt;
    QList<ListedControl> controls;
    QElapsedTimer asked;
    asked.start();
    const bool answered = WaitUntil(
        [&] {
            QFile file(listing_);
            QByteArray answer;
            if (file.open(QIODevice::ReadOnly))
                controls = ParseWidgetListing(file.readAll(), &answer);
            if (answer == serial)
                return true;
            // A request taken but not answered (the answer could not be written) is made again.
            if (asked.elapsed() > ReaskMs && !QFile::exists(requestPath)) {
                // The number stays the same, so a late answer to the first request still counts.
                ask();
                asked.start();
            }
            return false;
        },
        timeoutMs, ListingPollMs);
    if (!answered)
        return std::nullopt;
    return controls;
}

std::optional<QRect> Controls::rectOf(const Target& target, int timeoutMs) const
{
    const std::optional<ListedControl> control = controlOf(target, timeoutMs);
    return control ? std::optional<QRect>(control->geometry) : std::nullopt;
}

std::optional<ListedControl> Controls::controlOf(const Target& target, int timeoutMs) const
{
    std::optional<QRect> previous;
    ListedControl found;
    const ::testing::AssertionResult shown = WaitFor(
        x_, target.describe() + QStringLiteral(" shown where it stays"),
        [&] {
            const auto listing = list(timeoutMs);
            const auto control = listing ? FindTarget(*listing, target) : std::nullopt;
            // The place must equal that of the listing just before: y 10, 14, 14 is steady at the
            // third. A missing listing or control clears previous and the count starts again.
            const bool steady = control && previous && *previous == control->geometry;
            previous = control ? std::optional<QRect>(control->geometry) : std::nullopt;
            if (steady)
                found = *control;
            return steady;
        },
        timeoutMs, ListingPollMs);
    // The message is built only on failure, so the listing is copied only then. The test itself
    // goes on, and callers must handle the empty result.
    EXPECT_TRUE(shown) << "the program's last listing: " << KeepListing().toStdString();
    if (!shown)
        return std::nullopt;
    return found;
}

QList<QRect> Controls::rectsOf(const Target& target, int timeoutMs) const
{
    QList<QRect> previous;
    QList<QRect> found;
    const ::testing::AssertionResult shown = WaitFor(
        x_, target.describe() + QStringLiteral(", every one, shown where they stay"),
        [&] {
            const auto listing = list(timeoutMs);
            QList<QRect> now;
            if (listing)
                for (const ListedControl& control : FindTargets(*listing, target))
                    now.append(control.geometry);
            // The whole list is compared, so a control that appears, goes or changes its order
            // also restarts the wait.
            const bool steady = !now.isEmpty() && now == previous;
            previous = now;
            if (steady)
                found = now;
            return steady;
        },
        timeoutMs, ListingPollMs);
    EXPECT_TRUE(shown) << "the program's last listing: " << KeepListing().toStdString();
    return found;
}

QString Controls::KeepListing() const
{
    const QString kept = TestScreensFolder() + QStringLiteral("/last-listing.txt");
    // QFile::copy does not overwrite, so the copy from an earlier failure has to go first.
    QFile::remove(kept);
    return QFile::copy(listing_, kept) ? kept : QStringLiteral("(none written)");
}

// The handle's centre travels the width less half a handle at each end. For a slider 200 x 20 at x
// 0, from 0 to 100, the value 25 gives 10 + 25 * 180 / 100 = 55. The span is at least 1, so equal
// limits do not divide by zero; value is not clamped.
QPoint SliderHandleAt(const QRect& slider, int minimum, int maximum, int value)
{
    const int half = std::min(slider.height(), slider.width()) / 2;
    const int travel = slider.width() - 2 * half;
    const int span = std::max(1, maximum - minimum);
    return QPoint(slider.left() + half + (value - minimum) * travel / span, slider.center().y());
}

QPoint Controls::at(const Target& target, int timeoutMs) const
{
    const std::optional<ListedControl> control = controlOf(target, timeoutMs);
    if (!control)
        return QPoint(-100, -100);
    const QRect& r = control->geometry;
    // Half the height in from the left end meets the box: at x 50, 200 x 20, the click goes to x
    // 60. The class name must match exactly.
    if (control->className == QLatin1String("QCheckBox") || control->className == QLatin1String("QRadioButton"))
        return QPoint(r.left() + std::min(r.width(), r.height()) / 2, r.center().y());
    return r.center();
}

} // namespace run_e2e
