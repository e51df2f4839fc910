#include "platform/UrlDownload.h"

#include "platform/Config.h"
#include "platform/Files.h"
#include "platform/HttpTransfer.h"
#include "platform/WholeFile.h"

namespace platform {

bool URLDownloadToFile(const QString& url, const QString& path)
{
    WholeFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        reportWriteFailure(path, file.errorString());
        return false;
    }
    // Counted as the bytes arrive: a body past the cap ends the transfer, whatever the server
    // announced (an endless body would otherwise fill the disk until the time-out).
    const qint64 cap = appConfig().max_download_bytes;
    qint64 received = 0;
    bool writeFailed = false;
    const BodySink toFile = [&](QByteArrayView chunk) {
        received += chunk.size();
        if (received > cap)
            return false;
        writeFailed = file.write(chunk.data(), chunk.size()) != chunk.size();
        return !writeFailed;
    };
    if (httpGetPumping(url, transferSettings(), toFile) != TransferStatus::Ok) {
        if (writeFailed)
            reportWriteFailure(path, file.errorString());
        return false; // the temporary file goes with `file`, `path` stays as it was
    }
    return file.commit();
}

void DeleteUrlCacheEntry(const QString&) {}

} // namespace platform
