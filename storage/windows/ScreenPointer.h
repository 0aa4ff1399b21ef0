#pragma once
// The screen's mouse pointer: one setting for the whole program, shown over every window.
namespace storage {

enum class ScreenPointer { Default = 0, Hourglass = 11, ArrowAndHourglass = 13 };

// Setting it again replaces the pointer rather than stacking it; Default removes it.
void SetScreenMousePointer(ScreenPointer pointer);

} // namespace storage
