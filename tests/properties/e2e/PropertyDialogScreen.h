#pragma once
// What the property dialogs' end-to-end tests share. The dialogs are skinned: a strip of tab
// captions under the title bar and the "OK" and "Cancel" links in the status bar. Their height
// and the captions' widths follow the fonts, so the captions and links are found on the screen
// rather than at fixed places.
#include "XSession.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <optional>

namespace properties_e2e {

// The horizontal runs of columns in a band of the screen that hold ink (a pixel whose grey level
// lies at least `contrast` below the lightest pixel of its row in the band); runs closer than
// `gap` empty columns are one. Each run as its first and last column.
inline QList<std::pair<int, int>> InkRuns(const QImage& screen, const QRect& band, int gap, int contrast = 60)
{
    const QRect within = band.intersected(screen.rect());
    QList<int> lightest;
    for (int y = within.top(); y <= within.bottom(); ++y) {
        int light = 0;
        for (int x = within.left(); x <= within.right(); ++x)
            light = std::max(light, qGray(screen.pixel(x, y)));
        lightest.append(light);
    }
    QList<std::pair<int, int>> runs;
    for (int x = within.left(); x <= within.right(); ++x) {
        bool ink = false;
        for (int y = within.top(); y <= within.bottom() && !ink; ++y)
            ink = qGray(screen.pixel(x, y)) <= lightest[y - within.top()] - contrast;
        if (!ink)
            continue;
        if (!runs.isEmpty() && x - runs.last().second <= gap)
            runs.last().second = x;
        else
            runs.append({x, x});
    }
    return runs;
}

// The centres of the dialog's tab captions on the screen, left to right. The strip stands 28
// pixels below the dialog's top and its captions 12 pixels lower, 10 pixels apart.
inline QList<QPoint> TabCaptions(const QImage& screen, const run_e2e::XWindow& dialog)
{
    const QRect band(dialog.geometry.left() + 4, dialog.geometry.top() + 40, dialog.geometry.width() - 8, 18);
    QList<QPoint> centres;
    for (const auto& [first, last] : InkRuns(screen, band, 6))
        centres.append(QPoint((first + last) / 2, band.center().y()));
    return centres;
}

// The centre of the status bar's "OK" link on the screen. The links stand right-aligned 25
// pixels from the dialog's right edge, their middle 16 pixels above its bottom: "OK" is the
// caption before "Cancel".
inline std::optional<QPoint> StatusBarOk(const QImage& screen, const run_e2e::XWindow& dialog)
{
    const QRect& g = dialog.geometry;
    const int middle = g.top() + g.height() - 16;
    const QRect band(g.left() + g.width() / 2, middle - 7, g.width() / 2 - 22, 15);
    const QList<std::pair<int, int>> runs = InkRuns(screen, band, 6);
    if (runs.size() < 2)
        return std::nullopt;
    const std::pair<int, int> ok = runs[runs.size() - 2];
    return QPoint((ok.first + ok.second) / 2, middle);
}

// Clicks the dialog's "OK"; true when no window of the title is left within the timeout.
inline bool PressOk(const run_e2e::XSession& x, const run_e2e::XWindow& dialog, const QString& titlePattern,
                    int timeoutMs)
{
    const std::optional<QPoint> ok = StatusBarOk(x.screenshot(), dialog);
    if (!ok)
        return false;
    x.click(*ok);
    return x.waitForNoWindow(titlePattern, timeoutMs);
}

} // namespace properties_e2e
