#include "pictures/LoaderRules.h"

#include "pictures/SeriesRules.h"
#include "platform/Numeric.h"

#include <algorithm>

namespace pictures {

std::optional<int32_t> showIntervalMs(const QString& slideSecondsText)
{
    const std::optional<int16_t> seconds = platform::toInt16(slideSecondsText);
    if (!seconds || *seconds < 1)
        return std::nullopt;
    return static_cast<int32_t>(*seconds) * 1000;
}

bool showListChanged(std::span<const QString> previous, std::span<const QString> fresh, int rowCount)
{
    const auto limit =
        std::min<std::size_t>({previous.size(), fresh.size(), static_cast<std::size_t>(std::max(rowCount, 0))});
    for (std::size_t j = 0; j < limit; ++j) {
        if (previous[j] != fresh[j])
            return true;
    }
    return false;
}

int showSlotCount(std::span<const QString> list, int slotLimit)
{
    const int entries = static_cast<int>(std::min<std::size_t>(list.size(), std::max(slotLimit, 0)));
    int slot = 0;
    while (slot < entries && !list[slot].isEmpty()) {
        int filled = 1;
        const QString entry = list[slot].trimmed();
        if (entry.startsWith(u'5')) {
            const SeriesParse series = parseSeriesEntry(entry);
            if (series.item && series.item->count > 0)
                filled = series.item->count;
        }
        slot = std::min(slot + filled, slotLimit);
    }
    return slot;
}

bool isSlideFolderPicture(const QString& path)
{
    return path.endsWith(QStringLiteral("jpg")) || path.endsWith(QStringLiteral("JPG"));
}

QStringList slideFolderPictures(const QStringList& paths, int limit)
{
    QStringList chosen;
    for (const QString& path : paths) {
        if (chosen.size() >= limit)
            break;
        if (isSlideFolderPicture(path))
            chosen.append(path);
    }
    return chosen;
}

} // namespace pictures
