/*
 * numberLength scans the longest decimal number at a position, and IsNumeric, Val and
 * toInt16(text) build on it: IsNumeric needs it to cover the whole trimmed text, Val parses only
 * that prefix. toInt16 and toInt32 round with nearbyint, half to even under the default rounding
 * mode, and refuse non-finite or out-of-range values.
 */
#include "platform/Numeric.h"

#include <cmath>

namespace platform {
namespace {

// Length of the longest decimal number at text[pos]: sign, digits, point, exponent. 0 when none.
qsizetype numberLength(QStringView text, qsizetype pos)
{
    const qsizetype start = pos;
    // isDigit alone would also accept digits of other scripts; the test below 128 keeps them out.
    const auto digitAt = [&](qsizetype i) { return i < text.size() && text[i].isDigit() && text[i].unicode() < 128; };
    if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-'))
        ++pos;
    qsizetype digits = 0;
    while (digitAt(pos)) {
        ++pos;
        ++digits;
    }
    if (pos < text.size() && text[pos] == u'.') {
        ++pos;
        while (digitAt(pos)) {
            ++pos;
            ++digits;
        }
    }
    // A sign or point with no digit, such as "-.", is no number.
    if (digits == 0)
        return 0;
    // An exponent counts only with a digit after it: "12e" and "12e+" give length 2, the e left
    // out.
    if (pos < text.size() && (text[pos] == u'e' || text[pos] == u'E')) {
        qsizetype e = pos + 1;
        if (e < text.size() && (text[e] == u'+' || text[e] == u'-'))
            ++e;
        if (digitAt(e)) {
            while (digitAt(e))
                ++e;
            pos = e;
        }
    }
    return pos - start;
}

} // namespace

bool IsNumeric(const QString& text)
{
    const QString t = text.trimmed();
    return !t.isEmpty() && numberLength(t, 0) == t.size();
}

double Val(const QString& text)
{
    QString compact;
    // Spaces and tabs are dropped anywhere, not only at the ends: "1 2" reads as 12.
    for (QChar c : text)
        if (c != u' ' && c != u'\t')
            compact.append(c);
    const qsizetype len = numberLength(compact, 0);
    if (len == 0)
        return 0.0;
    bool ok = false;
    const double v = compact.left(len).toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

std::optional<int16_t> toInt16(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double r = std::nearbyint(value);
    if (r < -32768.0 || r > 32767.0)
        return std::nullopt;
    return static_cast<int16_t>(r);
}

std::optional<int16_t> toInt16(const QString& text)
{
    if (!IsNumeric(text))
        return std::nullopt;
    // Not Val: it gives 0 for a number too large for a double, which must overflow here.
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? toInt16(value) : std::nullopt;
}

std::optional<int32_t> toInt32(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double r = std::nearbyint(value);
    if (r < -2147483648.0 || r > 2147483647.0)
        return std::nullopt;
    return static_cast<int32_t>(r);
}

} // namespace platform
