#pragma once
// Rules of the catalogue that need no window: reading the picture-list file, the saved selection
// as the server expects it, the refresh stamp and the texts of the selection list.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace pictures {

/// The highest catalogue row or show slot (the catalogue arrays hold indexes 0..2000).
inline constexpr int kLastCatalogueIndex = 2000;

/// One pair of the picture-list file: a catalogue row and the picture's server id (as written).
struct SavedPair {
    std::optional<int16_t> row; ///< the catalogue row; empty when the line is no row number 0..2000
    QString id;
};

/// The saved selection as the catalogue synchronisation reads it: pairs of lines (row, then id);
/// reading ends after a pair whose id line is empty, at an empty row line or at the end of the
/// lines. At most 2001 pairs are taken; further pairs are ignored.
std::vector<SavedPair> readSavedPairs(const QStringList& lines);

/// The rows to tick in the selection list: pairs of lines read until an empty row line (an empty
/// id line does not end the reading); lines that are no row number 0..2000 tick nothing.
std::vector<int16_t> savedRowsToTick(const QStringList& lines);

/// A row line as a catalogue row: the whole text a whole number 0..2000, else empty.
std::optional<int16_t> parseCatalogueRow(const QString& line);

/// The saved selection as the server expects it: "[_" then each id followed by "_", then "]";
/// for the ids 14, 1, 5 and 20 "[_14_1_5_20_]".
QString selectionForServer(const std::vector<SavedPair>& pairs);

/// The refresh stamp " - RFRS:MM-dd-yyyy HH:mm:ss" for the given moment.
QString refreshStamp(const QDateTime& when);

/// The longest part of a description a row of the selection list shows, in characters: far more
/// than the list's width shows with its scroll bar, and a row of that length still lays out at once.
inline constexpr int kLongestRowDescription = 1000;

/// A row of the selection list for a picture description: " - " and the description, cut to its
/// first kLongestRowDescription characters.
QString selectionRowText(const QString& description);

/// The notice after the selection was cleared: Italian for language 2, English for any other code.
QString selectionClearedText(int lingua);

} // namespace pictures
