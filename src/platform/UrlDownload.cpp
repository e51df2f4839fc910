#include "platform/UrlDownload.h"

#include "platform/HttpTransfer.h"

#include <QSaveFile>

namespace platform {

bool URLDownloadToFile(const QString& url, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const BodySink toFile = [&file](QByteArrayView chunk) {
        return file.write(chunk.data(), chunk.size()) == chunk.size();
    };
    if (httpGet(url, transferSettings(), toFile) != TransferStatus::Ok) {
        file.cancelWriting(); // the temporary file is removed, `path` stays as it was
        return false;
    }
    return file.commit();
}

void DeleteUrlCacheEntry(const QString&) {}

} // namespace platform
