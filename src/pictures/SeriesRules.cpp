/*
 * Reads a type-5 series entry into a SeriesItem and builds the addresses of its pictures.
 * parseSeriesEntry checks the type code, then EntryReader walks the fields in order: host path,
 * suffix, first, step, count and width. It counts each character it reads, so an error can show
 * how far reading got. The parsed numbers are then checked to stay within 16 bits across the whole
 * series, and seriesAddress uses the item to number picture k.
 */
#include "pictures/SeriesRules.h"

#include "platform/Numeric.h"

#include <limits>

namespace pictures {
namespace {

// Walks the entry from character 8 on, counting each character read.
class EntryReader {
public:
    explicit EntryReader(const QString& entry) : entry_(entry) {}

    /// The text up to the next `separator` (which is read and dropped); nullopt at the end.
    std::optional<QString> upTo(QChar separator)
    {
        QString field;
        while (pos_ < entry_.size()) {
            const QChar c = entry_[pos_++];
            ++examined_;
            if (c == separator)
                return field;
            field += c;
        }
        return std::nullopt;
    }

    QString rest()
    {
        examined_ += static_cast<int>(entry_.size() - pos_);
        const QString r = entry_.mid(pos_);
        pos_ = entry_.size();
        return r;
    }

    int examined() const { return examined_; }

private:
    const QString& entry_;
    // Starting at index 7 with a count of 1 gives the figure the error shows: a failure after
    // reading three characters past the skip shows 4.
    qsizetype pos_ = 7; // characters 2 to 7 ("ttp://") are not read
    int examined_ = 1;  // the type code
};

std::optional<int16_t> leadingNumber(const QString& text)
{
    return platform::toInt16(platform::Val(text));
}

bool fitsInt16(long long v)
{
    return v >= std::numeric_limits<int16_t>::min() && v <= std::numeric_limits<int16_t>::max();
}

// The numbers of the series stay in 16 bits from the first to the last.
bool numbersFit(const SeriesItem& item)
{
    if (item.count <= 0)
        return true;
    // Checking the last number is enough because the series is linear and the first already fits:
    // first 32000, step 100, count 9 gives 32800, out of range.
    return fitsInt16(static_cast<long long>(item.first) + static_cast<long long>(item.count - 1) * item.step);
}

std::optional<SeriesItem> readFields(EntryReader& reader)
{
    // Each field is read only when the one before was found, so a missing separator stops reading
    // there and examined counts up to that point.
    const auto hostPath = reader.upTo(u'*');
    const auto suffix = hostPath ? reader.upTo(u',') : std::nullopt;
    const auto firstText = suffix ? reader.upTo(u',') : std::nullopt;
    const auto stepText = firstText ? reader.upTo(u',') : std::nullopt;
    const auto countText = stepText ? reader.upTo(u',') : std::nullopt;
    if (!countText)
        return std::nullopt;
    const auto first = leadingNumber(*firstText);
    const auto step = leadingNumber(*stepText);
    const auto count = leadingNumber(*countText);
    // The width takes the rest of the entry, so a further comma falls inside its text and only its
    // leading number counts.
    const auto width = leadingNumber(reader.rest());
    if (!first || !step || !count || !width)
        return std::nullopt;
    return SeriesItem{*hostPath, *suffix, *first, *step, *count, *width};
}

} // namespace

SeriesParse parseSeriesEntry(const QString& entry)
{
    EntryReader reader(entry);
    // A wrong type code gives examined 1, the type code alone.
    if (!entry.startsWith(u'5'))
        return {std::nullopt, reader.examined()};
    std::optional<SeriesItem> item = readFields(reader);
    // A series whose later numbers leave 16 bits is malformed even though each field fitted on its
    // own.
    if (item && !numbersFit(*item))
        item.reset();
    return {item, reader.examined()};
}

QString seriesNumber(int number, int width)
{
    return QString::number(number).rightJustified(width, u'0');
}

QString seriesAddress(const SeriesItem& item, int k)
{
    // Worked: "*.jpg,1,1,3,2" with k 3 gives 1 + 2 x 1 = 3, written "03"; numbersFit has already
    // kept this within 16 bits.
    const int number = item.first + (k - 1) * item.step;
    return QStringLiteral("http://") + item.hostPath + seriesNumber(number, item.width) + item.suffix;
}

} // namespace pictures
