#include "properties/HotspotDialogValues.h"

#include "platform/EngineText.h"
#include "vbscript/VbError.h"
#include "vbscript/VbNumbers.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace properties {

HotspotDialogValues HotspotDialogValues::Initial(int projectWidth, int projectHeight)
{
    HotspotDialogValues values;
    values.videoRectangle[2] = QString::number(projectWidth);
    values.videoRectangle[3] = QString::number(projectHeight);
    return values;
}

double NumericValue(const QString& text)
{
    // A comma ends the number; everything else follows the language's leading-number read.
    const qsizetype comma = text.indexOf(u',');
    const QString head = comma < 0 ? text : text.left(comma);
    try {
        const double value = vb::Val(platform::View(head));
        return std::isfinite(value) ? value : 0.0;
    } catch (const vb::VbError&) {
        return 0.0;
    }
}

qint32 WholeValue(double value)
{
    const double rounded = std::nearbyint(value);
    if (!(rounded >= std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    if (rounded > std::numeric_limits<qint32>::max())
        return std::numeric_limits<qint32>::max();
    return static_cast<qint32>(rounded);
}

qint64 MillisecondsOfText(const QString& seconds)
{
    qsizetype i = 0;
    while (i < seconds.size() && (seconds[i] == u' ' || seconds[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < seconds.size() && (seconds[i] == u'-' || seconds[i] == u'+')) {
        negative = seconds[i] == u'-';
        ++i;
    }
    QString whole, fraction;
    while (i < seconds.size() && seconds[i].isDigit() && seconds[i].unicode() < 128)
        whole += seconds[i++];
    if (i < seconds.size() && seconds[i] == u'.') {
        ++i;
        while (i < seconds.size() && seconds[i].isDigit() && seconds[i].unicode() < 128)
            fraction += seconds[i++];
    }
    const bool exponent = i < seconds.size() && (seconds[i] == u'e' || seconds[i] == u'E' || seconds[i] == u'd' || seconds[i] == u'D');
    if (exponent || whole.size() > 12) {
        // Forms the digits alone don't give: the floating-point value, rounded down.
        const double value = std::floor(NumericValue(seconds) * 1000.0);
        return static_cast<qint64>(std::clamp(value, -1e15, 1e15));
    }
    const qint64 thousandths = (whole.isEmpty() ? 0 : whole.toLongLong()) * 1000 + (fraction + QStringLiteral("000")).left(3).toLongLong();
    const bool beyond = fraction.size() > 3 && fraction.mid(3).contains(QRegularExpression(QStringLiteral("[1-9]")));
    if (!negative)
        return thousandths;
    return -thousandths - (beyond ? 1 : 0);
}

QString NumberText(double value)
{
    return QString::number(value, 'g', 15);
}

} // namespace properties
