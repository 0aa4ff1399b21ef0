#include "storage/VariableCollections.h"

#include "vbscript/VbNumbers.h"

#include <limits>

namespace storage {

QString FoldKey(const QString& key)
{
    // Most names are plain ASCII: fold them directly instead of through the Unicode tables.
    QString folded = key;
    QChar* c = folded.data();
    for (qsizetype i = 0; i < folded.size(); ++i) {
        const char16_t u = c[i].unicode();
        if (u >= 128)
            return key.toCaseFolded();
        if (u >= 'A' && u <= 'Z')
            c[i] = QChar(u + 32);
    }
    return folded;
}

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
