#pragma once
// Text labels used as hyperlinks in the editor's windows, and the status-bar links: the labels of
// a window's control array `lblStatusBarLink`, told apart by their Tag. An element is a child
// widget named "lblStatusBarLink" with the dynamic properties "Tag" (text) and, to order the
// array, "Index" (number; child order where it is missing).
#include "platform/Error.h"

#include <QColor>
#include <QList>
#include <QString>

class QLabel;
class QWidget;

namespace storage {

// The fixed link colour (dark blue).
inline const QColor LinkColour = QColor(0, 0, 192);

// The row buttons of the editor's dialogs ("OK", "Cancel", "Continue" on the grey status bar): in
// the link colour while they take clicks, grey (&H808080) while disabled, so that one that can be
// clicked never looks disabled.
inline const QColor DisabledRowButtonColour = QColor(0x80, 0x80, 0x80);
void ColourRowButton(QLabel* label);

// Both set the text colour to the link colour (a disabled label still draws greyed).
void DisableLinkLabel(QLabel* label);
void EnableLinkLabel(QLabel* label);
bool IsLinkLabelEnabled(const QLabel* label);

// Thrown when a window has no `lblStatusBarLink` control array.
class MissingControlError : public platform::Error {
public:
    using platform::Error::Error;
};

// The elements of the window's array in index order; throws when the window has none.
QList<QWidget*> StatusBarLinks(QWidget* window);

// Tags compare without regard to case. Enabled state of the last matching element in the
// array's order; false when none matches.
bool IsStatusBarLinkEnabled(const QString& tag, QWidget* window);
void EnableStatusBarLink(const QString& tag, QWidget* window);
void DisableStatusBarLink(const QString& tag, QWidget* window);
void SetStatusBarLinkCaption(const QString& tag, QWidget* window, const QString& caption);

} // namespace storage
