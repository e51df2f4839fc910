/*
 * Holds the checks of the window-free readers and the table that names them. Each entry decodes
 * the bytes with textOf, feeds them to one reader, and returns false as soon as a bound or a
 * read-back fails. The proxy, town, collection and language entries come from TargetEntries.h.
 * kTargets pairs every entry with its corpus name, and ruleFuzzTargets and findRuleFuzzTarget give
 * the two ways into it.
 */
#include "RuleFuzzTargets.h"
#include "TargetEntries.h"

#include "pictures/CatalogueRules.h"
#include "pictures/CreditRecord.h"
#include "pictures/SeriesRules.h"
#include "pictures/ServerReply.h"
#include "platform/FieldReader.h"
#include "platform/TextFile.h"
#include "shell/SettingsFiles.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace fuzz_targets {
namespace {

bool serverReply(const std::uint8_t* data, std::size_t size)
{
    const QString reply = textOf(data, size);
    const QStringList pieces = server_reply::splitPieces(reply);
    // More pieces than kMaxPieces means the splitter let the reply grow past its limit.
    if (pieces.size() > server_reply::kMaxPieces)
        return false;
    qsizetype total = 0;
    for (const QString& piece : pieces) {
        // Any piece still holding "<P>", in any case, counts as a splitting failure.
        if (piece.contains(QLatin1String("<P>"), Qt::CaseInsensitive))
            return false;
        // Each piece is counted with three more characters, and the sum must not exceed the
        // reply's length.
        total += piece.size() + 3;
        // The result is discarded; the call is there only so every piece goes through the id
        // reader.
        server_reply::idFromPiece(piece);
        if (server_reply::fileNameFromUrl(piece).size() > piece.size())
            return false;
    }
    // Called only to exercise it; the message it yields must be shorter than the first piece.
    server_reply::isRefusal(pieces);
    const auto message = server_reply::serverMessage(pieces);
    return total <= reply.size() && (!message || message->size() < pieces[0].size());
}

bool fieldReader(const std::uint8_t* data, std::size_t size)
{
    const QString text = textOf(data, size);
    platform::FieldReader reader(text);
    qsizetype fields = 0;
    qsizetype characters = 0;
    // next() returns an empty optional at the end, which ends the loop.
    while (auto field = reader.next()) {
        // Each field uses up at least its delimiter, so there are never more fields than characters.
        if (++fields > text.size())
            return false;
        characters += field->size();
    }
    // The reader must have consumed everything, its fields must fit in the text, and the one-shot
    // reader must find as many fields.
    return reader.atEnd() && characters <= text.size() && platform::readAllFields(text).size() == fields;
}

// An integer text always passes; any other text passes only when neither invalid nor tooSmall is
// set.
bool timerInputKept(const settings_files::TimerInput& input)
{
    bool ok = false;
    input.text.toInt(&ok);
    return ok || !(input.invalid || input.tooSmall);
}

bool settingsFiles(const std::uint8_t* data, std::size_t size)
{
    using namespace settings_files;
    const QStringList lines = platform::splitLines(textOf(data, size));
    // Only the first three lines are tried as timer values, each as minutes and as seconds.
    for (const QString& line : lines.mid(0, 3)) {
        if (!timerInputKept(checkDownloadMinutes(line)) || !timerInputKept(checkSlideSeconds(line)))
            return false;
    }
    // The result is unused; the call only runs the picture-list check on the input.
    pictureListIsEmpty(lines);
    const auto config = parseConfig(lines);
    if (!config)
        return !hasConfigHeader(lines) || lines.size() < 4;
    // What is read and written back reads back the same.
    const auto again = parseConfig(formatConfig(*config));
    // A second parse that fails is let through; only a successful one must match the three values.
    return !again || (again->downloadMinutes == config->downloadMinutes &&
                      again->slideSeconds == config->slideSeconds && again->ownPicture == config->ownPicture);
}

bool seriesEntry(const std::uint8_t* data, std::size_t size)
{
    const QString entry = textOf(data, size);
    const pictures::SeriesParse parse = pictures::parseSeriesEntry(entry);
    // examined may reach one past the entry's length, never more and never below zero.
    if (parse.examined < 0 || parse.examined > entry.size() + 1)
        return false;
    if (!parse.item)
        return true;
    const pictures::SeriesItem& item = *parse.item;
    // Index of the last picture, for example first 10, count 3, step 5 gives 10 + 2 * 5 = 20,
    // which must fit in int16_t; a count of 0 is treated as 1.
    const int last = item.first + (std::max<int>(item.count, 1) - 1) * item.step;
    if (last < INT16_MIN || last > INT16_MAX)
        return false;
    // The addresses a show would build: only the first few, a series may hold 32767.
    for (int k = 1; k <= std::min<int>(item.count, 8); ++k) {
        const QString address = pictures::seriesAddress(item, k);
        if (!address.startsWith(QLatin1String("http://")) || !address.endsWith(item.suffix))
            return false;
    }
    return true;
}

bool creditRecord(const std::uint8_t* data, std::size_t size)
{
    // Inputs shorter than the four-byte number pass untested.
    if (size < 4)
        return true;
    int current = 0;
    // The first four bytes, in host byte order, give the current interval.
    std::memcpy(&current, data, sizeof current);
    const QString record = textOf(data + 4, size - 4);
    const pictures::CreditFields fields = pictures::splitCreditRecord(record);
    qsizetype characters = 0;
    for (const QString& field : fields) {
        // The splitter must consume every dash, so none may remain inside a field.
        if (field.contains(u'-'))
            return false;
        characters += field.size();
    }
    const double base = static_cast<double>(current) / 7.0;
    const pictures::IntervalChoice choice = pictures::intervalForCode(fields[2], base, current);
    const QString caption = pictures::statusCaption(fields[1], fields[3]);
    // animationToFront may be true only when showAnimation is.
    return characters <= record.size() && choice.intervalMs >= 0 && choice.animationToFront <= choice.showAnimation &&
           caption.size() <= 2 * pictures::kStatusLineMax + 2;
}

bool catalogueRules(const std::uint8_t* data, std::size_t size)
{
    const QStringList lines = platform::splitLines(textOf(data, size));
    const auto pairs = pictures::readSavedPairs(lines);
    // More pairs than catalogue rows would be invented rows.
    if (static_cast<int>(pairs.size()) > pictures::kLastCatalogueIndex + 1)
        return false;
    for (const pictures::SavedPair& pair : pairs) {
        if (pair.row && (*pair.row < 0 || *pair.row > pictures::kLastCatalogueIndex))
            return false;
    }
    for (const int16_t row : pictures::savedRowsToTick(lines)) {
        if (row < 0 || row > pictures::kLastCatalogueIndex)
            return false;
    }
    const QString selection = pictures::selectionForServer(pairs);
    // Whatever the pairs, the selection string is framed by "[_" and "]".
    return selection.startsWith(QLatin1String("[_")) && selection.endsWith(u']');
}

// The names are the corpus folder names; this order is what ruleFuzzTargets returns.
constexpr FuzzTarget kTargets[] = {
    {"server_reply", &serverReply},   {"field_reader", &fieldReader},   {"settings_files", &settingsFiles},
    {"series_entry", &seriesEntry},   {"credit_record", &creditRecord}, {"catalogue_rules", &catalogueRules},
    {"proxy_file", &proxyFile},       {"town_file", &townFile},         {"collection_reader", &collectionReader},
    {"language_file", &languageFile},
};

} // namespace

std::span<const FuzzTarget> ruleFuzzTargets()
{
    // A view of the static array, valid for the whole run.
    return kTargets;
}

// Linear search by exact strcmp; name must not be null, and the result points into kTargets.
const FuzzTarget* findRuleFuzzTarget(const char* name)
{
    const auto it = std::find_if(std::begin(kTargets), std::end(kTargets),
                                 [name](const FuzzTarget& t) { return std::strcmp(t.name, name) == 0; });
    return it == std::end(kTargets) ? nullptr : it;
}

} // namespace fuzz_targets
