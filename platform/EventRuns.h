#pragma once
// How many waits and event runs of platform/Clock.h (Wait, LetEventsRun, LetEventsRunExceptInput)
// are in progress on the stack. Code that ends a window's life reads it to know whether that
// window's code may still be running below it, inside one of them.
namespace platform {

int EventRunsInProgress();

} // namespace platform
