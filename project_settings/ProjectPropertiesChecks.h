#pragma once
// The checks that OK of the project properties dialog runs, in their fixed order. The first that
// fails stops OK with its message and the tab that holds the faulty setting; one step asks the
// author instead (the warning about never displaying menus), and OK goes on from the step after it
// when the author agrees. The window shows the boxes.
#include "platform/Error.h"
#include "platform/MessageBox.h"
#include "project_settings/ProjectPropertiesValues.h"

#include <optional>

namespace project_settings {

struct PropertiesCheck {
    int step = 0;        // the step that stopped OK (1 to 9); 0 when every check passed
    int tab = NoTab;     // the tab to select
    std::optional<platform::Error> error; // a refusal: the box's words
    QString question;    // a question asked with OK and Cancel: Cancel refuses OK
    QString title;       // the box's title; empty for the program's own
    platform::MessageIcon icon = platform::MessageIcon::None;

    bool passed() const { return step == 0; }
};

// The step that asks before never displaying menus.
constexpr int MenusWarningStep = 8;

// Runs the checks from step fromStep on. Once the scripts have passed their check, a ticked
// script whose text is empty is unticked in values (a correction that stays whatever follows).
PropertiesCheck CheckProjectProperties(ProjectPropertiesValues& values, int fromStep = 1);

// The Text page's check, also run before a preset is saved: the first text holding a double quote.
std::optional<platform::Error> CheckCustomTexts(const QStringList& texts);

} // namespace project_settings
