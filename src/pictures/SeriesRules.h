#pragma once
// The numbered picture series (catalogue entries of type "5"): one entry such as
// "5ttp://host/img*.jpg,1,1,3,2" stands for the pictures http://host/img01.jpg, ...02.jpg, ...03.jpg.
#include <QString>
#include <cstdint>
#include <optional>

namespace pictures {

/// A parsed series entry: addresses are "http://" & hostPath & number & suffix, the number padded
/// with "0" on the left to `width` digits.
struct SeriesItem {
    QString hostPath;
    QString suffix;
    int16_t first = 0;
    int16_t step = 0;
    int16_t count = 0;
    int16_t width = 0;
};

/// The outcome of reading an entry: the item, or nullopt for a malformed entry; `examined` counts
/// the characters read (1 for the type code, then one per character from the 8th on), the figure
/// the error message shows.
struct SeriesParse {
    std::optional<SeriesItem> item;
    int examined = 0;
};

/// Reads an entry: character 1 must be "5"; characters 2 to 7 are skipped; then the host and path
/// up to "*", the suffix up to ",", the first number, the step and the count each up to ",", and
/// the minimum width as the rest. Each number is the leading decimal number of its text (blanks
/// and an empty text give 0) as a 16-bit whole number. Malformed: a wrong type code, a missing "*"
/// or ",", a number outside 16 bits, or a series whose numbers would leave the 16-bit range.
SeriesParse parseSeriesEntry(const QString& entry);

/// The number written as a whole number, padded with "0" on the left to `width` characters (a
/// negative number keeps its sign after the zeros: width 3 and -5 give "0-5").
QString seriesNumber(int number, int width);

/// The address of picture k of the series (k = 1 to count): its number is first + (k - 1) x step.
QString seriesAddress(const SeriesItem& item, int k);

} // namespace pictures
