#pragma once
// Table checks for the built-in library: each case is an expression and the
// "TypeName:text" of its value, or "error N".
#include "ScriptTestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace vbtest {

struct LibraryCase {
    const char* expression;
    const char* expected;
};

inline void ExpectValues(std::initializer_list<LibraryCase> cases)
{
    vb::Engine engine;
    for (const LibraryCase& c : cases)
        EXPECT_EQ(Evaluate(engine, c.expression), c.expected) << c.expression;
}

} // namespace vbtest
