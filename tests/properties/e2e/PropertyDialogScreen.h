#pragma once
// What the property dialogs' end-to-end tests share. The dialogs are skinned: a strip of tab
// captions (labels named "lblTab") under the title bar and the "OK" and "Cancel" links in the
// status bar. Their places follow the fonts; the editor lists where they are.
#include "EditorSession.h"
#include "XSession.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <algorithm>

namespace properties_e2e {

// The centres of the tab captions of the dialog whose object name is window, left to right; none
// (with a failure recorded) when none shows.
inline QList<QPoint> TabCaptions(const run_e2e::EditorSession& editor, const char* window)
{
    QList<QRect> tabs = editor.controls().rectsOf(run_e2e::ControlNamed(window, "lblTab"),
                                                  run_e2e::EditorSession::WindowTimeoutMs);
    std::sort(tabs.begin(), tabs.end(), [](const QRect& a, const QRect& b) { return a.left() < b.left(); });
    QList<QPoint> centres;
    for (const QRect& tab : tabs)
        centres.append(tab.center());
    return centres;
}

// Clicks the "OK" of the dialog whose object name is window; true when no window of the title is
// left within the timeout.
inline bool PressOk(const run_e2e::XSession& x, const run_e2e::EditorSession& editor, const char* window,
                    const QString& titlePattern, int timeoutMs)
{
    x.click(editor.at(run_e2e::ControlNamedCaptioned(window, "lblStatusBarLink", "OK")));
    return x.waitForNoWindow(titlePattern, timeoutMs);
}

} // namespace properties_e2e
