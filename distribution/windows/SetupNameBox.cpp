#include "distribution/windows/SetupNameBox.h"

namespace distribution {

void ShowSetupNameProblem(SetupNameProblem problem)
{
    if (problem != SetupNameProblem::None)
        platform::Messages().show(SetupNameProblemBox(problem));
}

} // namespace distribution
