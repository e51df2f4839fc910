/*
 * Maps request paths onto files below a catalogue folder, picks their Content-Type, reads them
 * whole, and fills the extractor signature mark in served text. withExtractorSignature reads
 * `root`/collections.exe through readWholeFile and signs it with the demonstration key from
 * SigningKey. resolveInside compares path components against a canonical result, so it needs
 * `root` already canonical.
 */
#include "SiteFiles.h"

#include "SigningKey.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>

namespace fs = std::filesystem;

namespace picture_server {

std::optional<fs::path> resolveInside(const fs::path& root, std::string_view urlPath)
{
    // Leading slashes are stripped because `root / "/x"` would replace `root` with the absolute
    // path "/x".
    while (!urlPath.empty() && urlPath.front() == '/')
        urlPath.remove_prefix(1);
    if (urlPath.empty() || urlPath.find('\0') != std::string_view::npos)
        return std::nullopt;
    std::error_code ec;
    // weakly_canonical resolves ".." and symbolic links first, so a link that leads out of `root`
    // is caught by the component check below.
    const auto file = fs::weakly_canonical(root / fs::path(urlPath), ec);
    if (ec || !fs::is_regular_file(file, ec))
        return std::nullopt;
    // Inside means: every component of the root starts the resolved path.
    const auto [rootEnd, fileAt] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
    // Components are compared, not text: root /srv/cat against /srv/catalogue/a fails at "cat"
    // versus "catalogue", where a plain string prefix test would pass it.
    if (rootEnd != root.end() || fileAt == file.end())
        return std::nullopt;
    return file;
}

std::string mimeTypeFor(const fs::path& file)
{
    static const std::map<std::string, std::string> types = {
        {".gif", "image/gif"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".png", "image/png"},
        {".bmp", "image/bmp"},
        {".html", "text/html; charset=utf-8"},
        {".htm", "text/html; charset=utf-8"},
        {".asp", "text/html; charset=utf-8"}, // the help pages keep the addresses of the maker's site
        {".txt", "text/plain"},
        {".css", "text/css"},
    };
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto it = types.find(ext);
    return it == types.end() ? "application/octet-stream" : it->second;
}

std::optional<std::string> readWholeFile(const fs::path& file, std::uintmax_t maxBytes)
{
    std::error_code ec;
    // The size is checked before allocating, so an oversized file is never loaded.
    const auto size = fs::file_size(file, ec);
    if (ec || size > maxBytes)
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::string bytes(size, '\0');
    // A short read, as when the file shrinks after file_size, gives nullopt.
    if (!in.read(bytes.data(), static_cast<std::streamsize>(size)))
        return std::nullopt;
    return bytes;
}

std::string withExtractorSignature(std::string body, const fs::path& root)
{
    constexpr std::uintmax_t kMaxExtractorBytes = 32u * 1024u * 1024u;
    size_t at = body.find(kExtractorSignatureMark);
    if (at == std::string::npos)
        return body;
    // The extractor is read and signed only when the body holds a mark, and once however many
    // marks there are.
    const auto extractor = readWholeFile(root / "collections.exe", kMaxExtractorBytes);
    if (!extractor)
        return body;
    const std::string signature = toBase64(demoExtractorKey().sign(*extractor));
    // The search resumes past the inserted text; a 64-byte signature is 88 base64 characters, so
    // it continues 88 characters after each replacement.
    for (; at != std::string::npos; at = body.find(kExtractorSignatureMark, at + signature.size()))
        body.replace(at, kExtractorSignatureMark.size(), signature);
    return body;
}

} // namespace picture_server
