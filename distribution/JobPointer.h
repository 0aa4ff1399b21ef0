#pragma once
// The mouse pointer a package job asks for while it removes folders on its way out. The jobs have
// no windows; their window installs what shows the pointer (the screen pointer of the window
// library), and a job without one shows nothing.
#include <functional>

namespace distribution {

enum class JobPointer { Default, Hourglass };
using JobPointerSetter = std::function<void(JobPointer)>;

} // namespace distribution
