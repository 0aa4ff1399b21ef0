#pragma once
// The words of the error being handled, for the exports' failures. Their boxes are in
// publishing/windows/CloseBox.h.
#include <QString>

namespace publishing {

// Call inside a catch block: the description of the exception in flight.
QString CurrentErrorDescription();

} // namespace publishing
