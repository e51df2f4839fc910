/*
 * Turns the text of a catalogue file into a Catalogue, refusing the whole file at its first bad
 * line. loadCatalogue reads the file under a size cap and hands the text to parseCatalogue. That
 * function walks the text line by line, takes "message:" lines itself and passes every other
 * non-blank, non-comment line to parseRow. parseRow splits the fields, checks the id with parseId
 * and screens the text fields so none can break a reply piece. parseCatalogue then enforces unique
 * ids and the row cap; expandServer is used later, when replies are built.
 */
#include "Catalogue.h"

#include "SiteFiles.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <set>

namespace picture_server {
namespace {

// Handed to readWholeFile as its byte limit: 4 * 1024 * 1024 = 4194304 bytes.
constexpr std::uintmax_t kMaxFileBytes = 4u * 1024u * 1024u;

std::string_view trim(std::string_view s)
{
    // Carriage return counts as blank, so a file with CRLF line ends parses like one with LF ends.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::vector<std::string_view> splitFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    // A line with n bars gives n + 1 fields and keeps empty ones: "1|a||b" gives "1", "a", "" and
    // "b". A bar inside a description therefore changes the count and the row is refused.
    for (std::size_t bar = line.find('|'); bar != std::string_view::npos; bar = line.find('|', start)) {
        fields.push_back(trim(line.substr(start, bar - start)));
        start = bar + 1;
    }
    fields.push_back(trim(line.substr(start)));
    return fields;
}

bool holdsMarker(std::string_view field)
{
    std::string lower(field);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("<p>") != std::string::npos;
}

// Checks a field that goes into a reply piece; returns the reason it cannot, or empty text.
std::string pieceProblem(std::string_view field)
{
    if (holdsMarker(field))
        return "holds the reply marker <P>";
    // On a field shorter than three characters substr yields the whole field, so a field of just
    // "ER" passes.
    if (field.substr(0, 3) == "ERR")
        return "starts with ERR, which the client reads as a refusal";
    return {};
}

std::optional<CatalogueRow> parseRow(std::string_view line, std::string& why)
{
    const auto fields = splitFields(line);
    if (fields.size() != 4) {
        why = "expected 4 fields separated by |, found " + std::to_string(fields.size());
        return std::nullopt;
    }
    const auto id = parseId(fields[0]);
    if (!id) {
        why = "id is not a whole number from -32768 to 32767";
        return std::nullopt;
    }
    if (fields[1].empty()) {
        why = "empty URL";
        return std::nullopt;
    }
    // Starts at 1 because the id has already been read as a number and cannot hold the marker or
    // "ERR".
    for (std::size_t f = 1; f < fields.size(); ++f) {
        why = pieceProblem(fields[f]);
        if (!why.empty())
            return std::nullopt;
    }
    return CatalogueRow{*id, std::string(fields[1]), std::string(fields[2]), std::string(fields[3])};
}

} // namespace

std::optional<int> parseId(std::string_view text)
{
    int value = 0;
    const char* end = text.data() + text.size();
    // from_chars takes an optional "-" but no "+" or blanks, ptr != end refuses trailing text such
    // as "12a", and a value beyond int sets ec. For example, "-32769" parses but fails the range
    // test.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || value < -32768 || value > 32767)
        return std::nullopt;
    return value;
}

const CatalogueRow* Catalogue::findId(int id) const
{
    const auto it = std::find_if(rows.begin(), rows.end(), [id](const auto& r) { return r.id == id; });
    return it == rows.end() ? nullptr : &*it;
}

std::string expandServer(std::string_view url, std::string_view hostPort)
{
    static constexpr std::string_view kPlaceholder = "{server}";
    std::string out;
    std::size_t start = 0;
    for (auto at = url.find(kPlaceholder); at != std::string_view::npos; at = url.find(kPlaceholder, start)) {
        out.append(url.substr(start, at - start)).append(hostPort);
        start = at + kPlaceholder.size();
    }
    out.append(url.substr(start));
    return out;
}

std::optional<Catalogue> parseCatalogue(std::string_view text, std::string& error)
{
    static constexpr std::string_view kMessageKey = "message:";
    Catalogue catalogue;
    std::set<int> ids;
    std::size_t lineNo = 0;
    std::size_t start = 0;
    // Using <= gives a last pass for text after the final newline. When the text ends in a
    // newline, that pass sees an empty line and skips it. Empty text yields a catalogue with no
    // rows.
    while (start <= text.size()) {
        const auto nl = std::min(text.find('\n', start), text.size());
        const auto line = trim(text.substr(start, nl - start));
        start = nl + 1;
        // Blank and comment lines are counted too, so error numbers match the lines of the file.
        ++lineNo;
        const auto fail = [&](const std::string& why) {
            error = "catalogue line " + std::to_string(lineNo) + ": " + why;
            return std::nullopt;
        };
        if (line.empty() || line.front() == '#')
            continue;
        // The key is matched case-sensitively after trimming, and such a line never reaches
        // parseRow. A later message line replaces an earlier one.
        if (line.substr(0, kMessageKey.size()) == kMessageKey) {
            catalogue.message = std::string(trim(line.substr(kMessageKey.size())));
            // The message follows "outmsg:" in its piece, so only the marker can harm it.
            if (holdsMarker(catalogue.message))
                return fail("message holds the reply marker <P>");
            continue;
        }
        std::string why;
        auto row = parseRow(line, why);
        if (!row)
            return fail(why);
        if (!ids.insert(row->id).second)
            return fail("id " + std::to_string(row->id) + " is used twice");
        // Checked before appending, so exactly kMaxRows rows pass and the next row fails.
        if (catalogue.rows.size() == kMaxRows)
            return fail("more than " + std::to_string(kMaxRows) + " rows");
        catalogue.rows.push_back(std::move(*row));
    }
    return catalogue;
}

std::optional<Catalogue> loadCatalogue(const std::filesystem::path& folder, std::string& error)
{
    const auto file = folder / kCatalogueFileName;
    const auto text = readWholeFile(file, kMaxFileBytes);
    if (!text) {
        error = "cannot read " + file.string() + " (missing, unreadable or larger than 4 MiB)";
        return std::nullopt;
    }
    return parseCatalogue(*text, error);
}

} // namespace picture_server
