/*
 * Counter rules over text settings: each text is read as a number by Val, and each counter result
 * goes through toCounter, which rounds half to even and clamps to the int32 range.
 */
#include "pictures/show/TickRules.h"

#include "platform/Numeric.h"
#include "platform/Units.h"

#include <algorithm>
#include <limits>

namespace show {

namespace {
int32_t toCounter(double value)
{
    using L = std::numeric_limits<int32_t>;
    return static_cast<int32_t>(
        std::clamp(platform::roundHalfEven(value), static_cast<double>(L::min()), static_cast<double>(L::max())));
}

double reloadThreshold(const QString& downloadMinutesText)
{
    return platform::Val(downloadMinutesText) * 30.0;
}
} // namespace

int32_t addShowSeconds(int32_t counter, const QString& slideTimeText)
{
    return toCounter(static_cast<double>(counter) + platform::Val(slideTimeText));
}

bool reloadDue(int32_t counter, const QString& downloadMinutesText)
{
    return counter > reloadThreshold(downloadMinutesText);
}

int32_t forcedReloadCounter(const QString& downloadMinutesText)
{
    // Example: 5 download minutes give a threshold of 150, so the counter becomes 250, already
    // past it.
    return toCounter(reloadThreshold(downloadMinutesText) + 100.0);
}

} // namespace show
