/*
 * Colours link labels and controls the status bar links of a window. Those links share one object
 * name and are told apart by their "Tag" property, with "Index" giving their order. The functions
 * that take a tag look the links up afresh on each call, so no list of them is kept between calls.
 */
#include "storage/windows/LinkLabels.h"

#include <QLabel>
#include <QPalette>
#include <QVariant>
#include <algorithm>

namespace storage {
namespace {

const char* const StatusBarLinkName = "lblStatusBarLink";

// A control's own Enabled setting, whatever its window's state (a busy window is disabled whole).
bool OwnEnabled(const QWidget* widget)
{
    // Qt sets this attribute when the widget itself is disabled, not when it merely follows a
    // disabled parent, so isEnabled() would give a different answer in a busy window.
    return !widget->testAttribute(Qt::WA_ForceDisabled);
}

// Leaves the Disabled colour group as it was, so a disabled link keeps that group's colour;
// ColourRowButton sets all three.
void SetLinkColour(QLabel* label)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::Active, QPalette::WindowText, LinkColour);
    palette.setColor(QPalette::Inactive, QPalette::WindowText, LinkColour);
    label->setPalette(palette);
}

// Tags are compared without regard to case, and every match gets the action. An unmatched tag does
// nothing, but a null window or one without links throws from StatusBarLinks.
template <class Action>
void ForEachTagged(const QString& tag, QWidget* window, Action action)
{
    for (QWidget* link : StatusBarLinks(window))
        if (link->property("Tag").toString().compare(tag, Qt::CaseInsensitive) == 0)
            action(link);
}

} // namespace

void ColourRowButton(QLabel* label)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::Active, QPalette::WindowText, LinkColour);
    palette.setColor(QPalette::Inactive, QPalette::WindowText, LinkColour);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, DisabledRowButtonColour);
    label->setPalette(palette);
}

QList<QWidget*> StatusBarLinks(QWidget* window)
{
    if (!window)
        throw MissingControlError(QStringLiteral("No window given for lblStatusBarLink"));
    QList<QWidget*> links = window->findChildren<QWidget*>(QString::fromLatin1(StatusBarLinkName));
    if (links.isEmpty())
        throw MissingControlError(QStringLiteral("The window ") + window->objectName()
                                  + QStringLiteral(" has no lblStatusBarLink control array"));
    // Links with equal indexes keep the order in which they were found; a link without the
    // property counts as 0.
    std::stable_sort(links.begin(), links.end(), [](QWidget* a, QWidget* b) {
        return a->property("Index").toInt() < b->property("Index").toInt();
    });
    return links;
}

void DisableLinkLabel(QLabel* label)
{
    SetLinkColour(label);
    label->setEnabled(false);
}

void EnableLinkLabel(QLabel* label)
{
    SetLinkColour(label);
    label->setEnabled(true);
}

bool IsLinkLabelEnabled(const QLabel* label)
{
    return OwnEnabled(label);
}

bool IsStatusBarLinkEnabled(const QString& tag, QWidget* window)
{
    bool enabled = false;
    // Each match overwrites the last, so among links with the same tag the one with the highest
    // index decides. Without a match the answer is false.
    ForEachTagged(tag, window, [&](QWidget* link) { enabled = OwnEnabled(link); });
    return enabled;
}

void EnableStatusBarLink(const QString& tag, QWidget* window)
{
    ForEachTagged(tag, window, [](QWidget* link) { link->setEnabled(true); });
}

void DisableStatusBarLink(const QString& tag, QWidget* window)
{
    ForEachTagged(tag, window, [](QWidget* link) { link->setEnabled(false); });
}

void SetStatusBarLinkCaption(const QString& tag, QWidget* window, const QString& caption)
{
    // The caption is set by property name because the links are held as plain QWidget pointers,
    // which have no setText.
    ForEachTagged(tag, window, [&](QWidget* link) { link->setProperty("text", caption); });
}

} // namespace storage
