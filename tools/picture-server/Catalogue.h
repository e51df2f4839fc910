// The picture catalogue the local server publishes: rows read from one plain text file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace picture_server {

// One catalogue row. `url` is the stored address with its type code and may hold the placeholder
// "{server}", which stands for the host and port the server listens on.
struct CatalogueRow {
    int id = 0;
    std::string url;
    std::string description;
    std::string credit;
};

struct Catalogue {
    std::vector<CatalogueRow> rows;
    std::string message; // the server message; empty when there is none

    // The row with server id `id`, or nullptr.
    const CatalogueRow* findId(int id) const;
};

// Name of the catalogue file inside a catalogue folder.
inline constexpr const char* kCatalogueFileName = "catalogue.txt";

// The most rows a catalogue may hold: the client keeps at most this many reply pieces.
inline constexpr std::size_t kMaxRows = 2001;

// Reads a whole id: optional "-", decimal digits, nothing else, within -32768..32767.
std::optional<int> parseId(std::string_view text);

// Replaces every "{server}" in `url` by `hostPort` (for example "127.0.0.1:8765").
std::string expandServer(std::string_view url, std::string_view hostPort);

// Parses the text of a catalogue file. Lines are "id | stored URL | description | credit record";
// blank lines and lines starting with "#" are skipped; "message: text" sets the server message.
// Fails (nullopt, `error` names the line) on a row with another field count, an id that is not a
// 16-bit signed whole number or is repeated, an empty URL, a field or message holding the reply
// marker "<P>" in any case, a field starting with "ERR" (the client takes such a piece for a
// refusal), or more than kMaxRows rows.
std::optional<Catalogue> parseCatalogue(std::string_view text, std::string& error);

// Reads and parses `folder`/catalogue.txt. Fails like parseCatalogue, or when the file cannot be
// read or is larger than 4 MiB.
std::optional<Catalogue> loadCatalogue(const std::filesystem::path& folder, std::string& error);

} // namespace picture_server
