#pragma once
// What the main menu window's files share: the links' colours and the step runner of the
// procedures that go on after an error.
#include "platform/Error.h"

#include <QColor>
#include <QPalette>
#include <QString>
#include <QWidget>
#include <exception>

namespace shell::menu_parts {

inline const QColor LinkColour(0, 0x40, 0xa0);
inline const QColor GreyedLinkColour(0xa0, 0xa0, 0xa0);

// Runs one step of a procedure that ignores errors step by step and reports the last one at its end.
template <typename Step>
void RunStep(QString& lastError, Step step)
{
    try {
        step();
    } catch (const std::exception& error) {
        lastError = platform::ErrorText(error);
    }
}

} // namespace shell::menu_parts
