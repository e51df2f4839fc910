/*
 * Turns the slide seconds into a show interval, notices a changed show list, lays list entries
 * over show slots, copies each entry's link into its slots and picks a slide folder's JPEG files;
 * showSlotLayout's result feeds spreadEntryLinks.
 */
#include "pictures/LoaderRules.h"

#include "pictures/SeriesRules.h"
#include "platform/Numeric.h"

#include <algorithm>

namespace pictures {

std::optional<int32_t> showIntervalMs(const QString& slideSecondsText)
{
    // No int16 value, or seconds below 1, give no interval; widening first lets 32767 seconds give
    // 32767000 ms.
    const std::optional<int16_t> seconds = platform::toInt16(slideSecondsText);
    if (!seconds || *seconds < 1)
        return std::nullopt;
    return static_cast<int32_t>(*seconds) * 1000;
}

bool showListChanged(std::span<const QString> previous, std::span<const QString> fresh, int rowCount)
{
    // Only the first rowCount entries present in both lists are compared, so a length difference
    // alone is no change.
    const auto limit =
        std::min<std::size_t>({previous.size(), fresh.size(), static_cast<std::size_t>(std::max(rowCount, 0))});
    for (std::size_t j = 0; j < limit; ++j) {
        if (previous[j] != fresh[j])
            return true;
    }
    return false;
}

int entrySlotCount(const QString& entry)
{
    const QString trimmed = entry.trimmed();
    if (!trimmed.startsWith(u'5'))
        return 1;
    const SeriesParse series = parseSeriesEntry(trimmed);
    return series.item && series.item->count > 0 ? series.item->count : 1;
}

std::vector<EntrySlots> showSlotLayout(std::span<const QString> list, int slotLimit)
{
    std::vector<EntrySlots> layout;
    int slot = 0;
    // Layout stops at the first empty entry or when the slots run out; with limit 10 and slot 8, a
    // series of 5 gets 2 slots.
    for (std::size_t e = 0; e < list.size() && slot < slotLimit && !list[e].isEmpty(); ++e) {
        const int count = std::min(entrySlotCount(list[e]), slotLimit - slot);
        layout.push_back({static_cast<int>(e), slot, count});
        slot += count;
    }
    return layout;
}

void spreadEntryLinks(const std::vector<EntrySlots>& layout, std::span<const int16_t> entryLinks,
                      std::span<int16_t> slotLinks)
{
    std::fill(slotLinks.begin(), slotLinks.end(), int16_t{0});
    for (const EntrySlots& e : layout) {
        const int16_t link = static_cast<std::size_t>(e.entry) < entryLinks.size() ? entryLinks[e.entry] : int16_t{0};
        const auto first = std::min<std::size_t>(static_cast<std::size_t>(e.first), slotLinks.size());
        const auto end = std::min<std::size_t>(first + static_cast<std::size_t>(e.count), slotLinks.size());
        std::fill(slotLinks.begin() + first, slotLinks.begin() + end, link);
    }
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
