/*
 * Turns a refusal into its message box and tells the caller whether to stop.
 */
#include "frame_operations/windows/QuestionBoxes.h"

namespace frame_operations {

bool RefusedWithBox(QuestionProblem problem)
{
    if (problem == QuestionProblem::None)
        return false;
    platform::Messages().show(QuestionProblemBox(problem));
    return true;
}

} // namespace frame_operations
