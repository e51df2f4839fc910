#pragma once
// Whole-file downloads: the download of an address to a file used by the picture loader
// and the version check, and the cache-entry removal that precedes it.
#include <QString>

namespace platform {

/// Downloads `url` (http or https only) to the file `path` and returns when the transfer has
/// ended; the calling thread pumps events meanwhile (httpGetPumping), so handlers run inside the
/// call. Goes through the proxy and within the time bounds of the program's Internet settings
/// (TransferSettings). The data goes to a temporary file beside `path` that is renamed
/// over it only when the whole body has arrived, so a failure (refused address, no connection,
/// HTTP status 400 or more, time-out, unwritable folder, a body longer than the configured
/// max_download_bytes, which ends the transfer as soon as it is passed) returns false and leaves
/// no partial file and an existing `path` untouched.
bool URLDownloadToFile(const QString& url, const QString& path);

/// Removes `url` from the Internet cache so the next download fetches a fresh copy. Downloads here
/// keep no cache, so every download is already fresh and this does nothing.
void DeleteUrlCacheEntry(const QString& url);

} // namespace platform
