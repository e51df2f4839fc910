/*
 * Splits the server's credit record into fields, turns an interval code into the show timer's next
 * interval, and cuts status lines to their shown length; the functions keep no state.
 */
#include "pictures/CreditRecord.h"

#include "platform/Units.h"

#include <algorithm>
#include <climits>

namespace pictures {

CreditFields splitCreditRecord(const QString& record)
{
    CreditFields fields;
    std::size_t k = 0;
    for (const QChar c : record) {
        if (c == u'-')
            ++k;
        else if (k < fields.size())
            fields[k].append(c);
    }
    return fields;
}

namespace {
int clampMs(double ms)
{
    return static_cast<int>(std::clamp(platform::roundHalfEven(ms), 0.0, static_cast<double>(INT_MAX)));
}
} // namespace

// For "200" with a base of 2500.4 ms, rounding gives 2500 and four times that is 10000. "99" turns
// a negative current interval into 0.
IntervalChoice intervalForCode(const QString& code, double baseIntervalMs, int currentMs)
{
    if (code == u"99")
        return {std::max(currentMs, 0), false, false};
    if (code == u"95")
        return {100, true, false};
    if (code == u"200")
        return {clampMs(platform::roundHalfEven(baseIntervalMs) * 4.0), true, true};
    return {clampMs(baseIntervalMs), false, false};
}

QString cutStatusLine(const QString& text)
{
    return text.left(kStatusLineMax);
}

QString statusCaption(const QString& line1, const QString& line2)
{
    return cutStatusLine(line1) + QStringLiteral("\r\n") + cutStatusLine(line2);
}

} // namespace pictures
