// The files a catalogue folder serves: mapping a request path onto a file that lies inside it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace picture_server {

// The regular file that the (percent-decoded) request path `urlPath` names below the canonical
// folder `root`, after resolving ".." and symbolic links; nullopt when there is none or when it
// would lie outside `root`.
std::optional<std::filesystem::path> resolveInside(const std::filesystem::path& root, std::string_view urlPath);

// The Content-Type for a file, by its extension (any case); unknown ones are octet streams.
std::string mimeTypeFor(const std::filesystem::path& file);

// The whole content of `file`; nullopt when it cannot be read or is larger than `maxBytes`.
std::optional<std::string> readWholeFile(const std::filesystem::path& file, std::uintmax_t maxBytes);

// The text that stands in a site file for the signature of the folder's collections extractor.
inline constexpr std::string_view kExtractorSignatureMark = "{extractor_signature}";

// `body` with every kExtractorSignatureMark replaced by the standard base64 of the demonstration
// key's Ed25519 signature of `root`/collections.exe; unchanged when that file cannot be read.
std::string withExtractorSignature(std::string body, const std::filesystem::path& root);

} // namespace picture_server
