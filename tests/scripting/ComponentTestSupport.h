#pragma once
// Shared by the component and plugin tests: readable QString values in failure messages.
#include <QString>
#include <ostream>

// Internal linkage: each test file has its own copy, found through the argument's namespace.
[[maybe_unused]] static void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
