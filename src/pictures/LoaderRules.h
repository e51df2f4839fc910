#pragma once
// Rules of the selected-picture loader that need no window: the show interval, change detection
// of the show list, the user's slide-folder pictures and the refresh stamp.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <span>

namespace pictures {

/// The show interval in milliseconds for a slide time typed in seconds: the text read as a 16-bit
/// whole number (halves to even) times 1000, computed in 32 bits, so every slide time up to 32767
/// seconds is honoured as set. nullopt when the text is not a number, does not fit 16 bits or is
/// below 1 second; the caller then keeps the interval it had.
std::optional<int32_t> showIntervalMs(const QString& slideSecondsText);

/// True when, for any index below `rowCount` (limited to the shorter list), the previous show list
/// differs from the new one.
bool showListChanged(std::span<const QString> previous, std::span<const QString> fresh, int rowCount);

/// The number of show slots a load cycle fills from a show list, up to its first empty entry: one
/// for each entry, except a numbered series (type code "5" after leading blanks) that reads well
/// and has pictures, which fills one slot per picture from its own on and so covers the entries
/// behind it. The slots end at `slotLimit`.
int showSlotCount(std::span<const QString> list, int slotLimit);

/// True when a path ends in the three letters "jpg" or "JPG" (all lower or all upper case).
bool isSlideFolderPicture(const QString& path);

/// The first `limit` paths that are slide-folder pictures, in the given order.
QStringList slideFolderPictures(const QStringList& paths, int limit = 9);

} // namespace pictures
