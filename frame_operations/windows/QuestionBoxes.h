#pragma once
// The boxes of the dialogue question editor's refusals (frame_operations/QuestionForm.h).
#include "frame_operations/QuestionForm.h"

namespace frame_operations {

// True, after showing its box, when the operation refused; false for None.
bool RefusedWithBox(QuestionProblem problem);

} // namespace frame_operations
