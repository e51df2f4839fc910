/*
 * Builds the text reply to one picture-server query. buildReply checks that the request carries
 * exactly p=1 and one x00, then splits x00 into a five-character tag and its argument. y2222 goes
 * to selectionReply and every other tag goes to a builder from plainTags. Answers are piece lists
 * made by pieces, and faults become a single "ERR" piece from refusal.
 */
#include "QueryReply.h"

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace picture_server {
namespace {

constexpr std::string_view kMarker = "<P>";

std::string pieces(const std::vector<std::string>& items)
{
    // No items give an empty reply, not a lone marker; {"a", "b"} gives "<P>a<P>b<P>".
    if (items.empty())
        return {};
    std::string out(kMarker);
    for (const auto& item : items)
        out.append(item).append(kMarker);
    return out;
}

std::string refusal(const std::string& why)
{
    // parseCatalogue refuses fields starting with "ERR", so only refusals begin that way.
    return pieces({"ERR " + why});
}

std::string rowPieces(const Catalogue& catalogue, const std::function<std::string(const CatalogueRow&)>& field)
{
    std::vector<std::string> items;
    items.reserve(catalogue.rows.size());
    for (const auto& row : catalogue.rows)
        items.push_back(field(row));
    return pieces(items);
}

// Reads the selection "[_" id "_" id "_" ... "]"; nullopt when it has another shape.
std::optional<std::vector<int>> parseSelection(std::string_view arg)
{
    if (arg.size() < 3 || arg.substr(0, 2) != "[_" || arg.back() != ']')
        return std::nullopt;
    std::vector<int> ids;
    // Drops "[_" and "]", leaving ids that each end in "_". For example, "[_12_-3_]" leaves
    // "12_-3_", read as 12 and -3, while "[_]" gives an empty list and so an empty reply.
    std::string_view rest = arg.substr(2, arg.size() - 3);
    while (!rest.empty()) {
        const auto bar = rest.find('_');
        // A last id without its closing "_" is refused, as is a list longer than kMaxRows ids.
        if (bar == std::string_view::npos || ids.size() == kMaxRows)
            return std::nullopt;
        const auto id = parseId(rest.substr(0, bar));
        if (!id)
            return std::nullopt;
        ids.push_back(*id);
        rest.remove_prefix(bar + 1);
    }
    return ids;
}

std::string selectionReply(const Catalogue& catalogue, std::string_view hostPort, std::string_view arg)
{
    const auto ids = parseSelection(arg);
    if (!ids)
        return refusal("malformed argument of y2222");
    std::vector<std::string> urls;
    for (const int id : *ids) {
        const auto* row = catalogue.findId(id);
        // One unknown id refuses the whole reply; a repeated id repeats its URL.
        if (!row)
            return refusal("unknown id " + std::to_string(id));
        urls.push_back(expandServer(row->url, hostPort));
    }
    return pieces(urls);
}

// The single value of parameter `name`, or nullopt when it is missing or repeated.
std::optional<std::string> single(const QueryParams& params, const std::string& name)
{
    if (params.count(name) != 1)
        return std::nullopt;
    return params.find(name)->second;
}

using TagBuilder = std::function<std::string(const Catalogue&, std::string_view hostPort)>;

// The tags that take no argument, with the reply each one builds.
const std::map<std::string_view, TagBuilder>& plainTags()
{
    // Built once, on first call; the keys point at string literals, so the string_view keys stay
    // valid.
    static const std::map<std::string_view, TagBuilder> tags = {
        {"x8888", [](const Catalogue&, std::string_view) { return pieces({std::string(kAliveMarker)}); }},
        {"x5555", [](const Catalogue& c,
                     std::string_view) { return pieces({c.message.empty() ? "no message" : "outmsg:" + c.message}); }},
        {"x4444",
         [](const Catalogue& c, std::string_view hostPort) {
             return rowPieces(c, [&](const auto& r) { return expandServer(r.url, hostPort); });
         }},
        {"x6666", [](const Catalogue& c,
                     std::string_view) { return rowPieces(c, [](const auto& r) { return std::to_string(r.id); }); }},
        {"x7777", [](const Catalogue& c,
                     std::string_view) { return rowPieces(c, [](const auto& r) { return r.description; }); }},
        {"x9999",
         [](const Catalogue& c, std::string_view) { return rowPieces(c, [](const auto& r) { return r.credit; }); }},
    };
    return tags;
}

} // namespace

std::string buildReply(const Catalogue& catalogue, std::string_view hostPort, const QueryParams& params)
{
    const auto p = single(params, "p");
    const auto x00 = single(params, "x00");
    // params counts every pair, so with p and x00 found once each, a size of 2 leaves no room for
    // any other parameter.
    if (!p || *p != "1" || !x00 || params.size() != 2)
        return refusal("malformed request: expected p=1&x00=TAG");
    const std::string_view value = *x00;
    // A value shorter than five characters becomes the whole tag, which is not in the table and is
    // refused as an unknown tag.
    const auto tag = value.substr(0, 5);
    const auto arg = value.substr(tag.size());
    if (tag == "y2222")
        return selectionReply(catalogue, hostPort, arg);
    const auto builder = plainTags().find(tag);
    if (builder == plainTags().end())
        return refusal("unknown tag");
    // For example, "x4444foo" is refused rather than treated as x4444.
    if (!arg.empty())
        return refusal("malformed argument: " + std::string(tag) + " takes none");
    return builder->second(catalogue, hostPort);
}

} // namespace picture_server
