#include "platform/UrlDownload.h"

#include "platform/Config.h"
#include "platform/HttpTransfer.h"

#include <QSaveFile>

namespace platform {

bool URLDownloadToFile(const QString& url, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Counted as the bytes arrive: a body past the cap ends the transfer, whatever the server
    // announced (an endless body would otherwise fill the disk until the time-out).
    const qint64 cap = appConfig().max_download_bytes;
    qint64 received = 0;
    const BodySink toFile = [&file, &received, cap](QByteArrayView chunk) {
        received += chunk.size();
        return received <= cap && file.write(chunk.data(), chunk.size()) == chunk.size();
    };
    if (httpGet(url, transferSettings(), toFile) != TransferStatus::Ok) {
        file.cancelWriting(); // the temporary file is removed, `path` stays as it was
        return false;
    }
    return file.commit();
}

void DeleteUrlCacheEntry(const QString&) {}

} // namespace platform
