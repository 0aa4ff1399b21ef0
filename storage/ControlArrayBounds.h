#pragma once
// The bounds that every control array of the game keeps as scripts see it (the controls, the
// animated-GIF pairs and the script timers): elements are numbered by the language's Integer, so a
// new element takes a number from 1 to 32767 or the load fails (Action.LoadControl answers False).
// A full array holds 32768 elements, one more than an Integer holds: its Count is then a Long. Its
// UBound, the highest element number, is an Integer.
#include "vbscript/Value.h"

#include <cstddef>
#include <cstdint>
#include <limits>

namespace storage {

// One above the highest element number.
inline constexpr int ControlArrayElementLimit = std::numeric_limits<std::int16_t>::max() + 1;

// Whether a new element may take number n.
inline bool ControlArrayCanLoadAt(std::size_t n)
{
    return n < std::size_t(ControlArrayElementLimit);
}

// An array's Count as scripts read it: an Integer, or a Long where it passes 32767.
inline vb::Value ControlArrayCount(int count)
{
    return count <= std::numeric_limits<std::int16_t>::max() ? vb::Value::integer(std::int16_t(count)) : vb::Value::lng(count);
}

// An array's UBound as scripts read it: the highest element number, an Integer; a number past the
// element limit, which no array reaches, is given whole as a Long rather than wrapped.
inline vb::Value ControlArrayUpperBound(int highest)
{
    return ControlArrayCount(highest);
}

} // namespace storage
