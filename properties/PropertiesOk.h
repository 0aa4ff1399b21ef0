#pragma once
// The OK of a property dialog, the same steps for every one: check the values, ask before a save
// that replaces what could not be read, write, close. The dialog gives the steps; the words and
// buttons of its question are data, and the flow opens no box itself.
#include "platform/Error.h"
#include "platform/MessageBox.h"

#include <functional>
#include <optional>

namespace properties {

// The question asked before the write, and the answer that lets the save go on.
struct OkQuestion {
    platform::MessageRequest request;
    platform::MessageAnswer goAhead = platform::AnswerYes;
};

struct OkSteps {
    // True when the values may be saved; otherwise it has shown why.
    std::function<bool()> check;
    // Asked after a good check, when set.
    std::optional<OkQuestion> question;
    // Shows a question and returns the answer.
    std::function<platform::MessageAnswer(const platform::MessageRequest&)> ask;
    // Writes the values; throws platform::Error when it could not (after showing why).
    std::function<void()> write;
    // After a good write: what follows the save, and closing the window.
    std::function<void()> close;
};

enum class OkOutcome { CheckFailed, Declined, WriteFailed, Saved };

struct OkResult {
    OkOutcome outcome = OkOutcome::Saved;
    std::optional<platform::Error> error; // the write's error, with WriteFailed
};

// Runs the steps in order and stops at the first that fails; only Saved has closed the window.
OkResult RunOkSteps(const OkSteps& steps);

} // namespace properties
