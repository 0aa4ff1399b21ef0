#include "storage/VariableCollections.h"

#include "vbscript/VbNumbers.h"

#include <limits>

namespace storage {

void ClassVariable::setValue(qint32 value)
{
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        throw vb::VbError(vb::Overflow);
    value_ = qint16(value);
}

void ClassVariable::setValueFromNumber(double value)
{
    value_ = vb::CInt(value);
}

} // namespace storage
