#pragma once
// Rules of the selected-picture loader that need no window: the show interval, change detection
// of the show list, which show slots its entries fill, the user's slide-folder pictures and the
// refresh stamp.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace pictures {

/// The show interval in milliseconds for a slide time typed in seconds: the text read as a 16-bit
/// whole number (halves to even) times 1000, computed in 32 bits, so every slide time up to 32767
/// seconds is honoured as set. nullopt when the text is not a number, does not fit 16 bits or is
/// below 1 second; the caller then keeps the interval it had.
std::optional<int32_t> showIntervalMs(const QString& slideSecondsText);

/// True when, for any index below `rowCount` (limited to the shorter list), the previous show list
/// differs from the new one.
bool showListChanged(std::span<const QString> previous, std::span<const QString> fresh, int rowCount);

/// The show slots one show-list entry fills: one per picture for a numbered series (type code "5"
/// after leading blanks) that reads well and has pictures, otherwise one.
int entrySlotCount(const QString& entry);

/// The slots of show-list entry `entry`: `count` slots from `first` on.
struct EntrySlots {
    int entry = 0;
    int first = 0;
    int count = 0;
};

/// Where the entries of a show list go, up to its first empty entry: each entry takes the slots
/// right behind those of the entry before it, so the entries after a series follow its last
/// picture. The slots end at `slotLimit`: a series is cut there and later entries are left out.
std::vector<EntrySlots> showSlotLayout(std::span<const QString> list, int slotLimit);

/// The credit links by show slot: every slot of an entry takes the link of that entry
/// (`entryLinks`, by entry); the slots behind the last entry get 0 (no credit record).
void spreadEntryLinks(const std::vector<EntrySlots>& layout, std::span<const int16_t> entryLinks,
                      std::span<int16_t> slotLinks);

/// True when a path ends in the three letters "jpg" or "JPG" (all lower or all upper case).
bool isSlideFolderPicture(const QString& path);

/// The first `limit` paths that are slide-folder pictures, in the given order.
QStringList slideFolderPictures(const QStringList& paths, int limit = 9);

} // namespace pictures
