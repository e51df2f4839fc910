// The version check against the maker's site and the collections extractor it may announce.
#include "shell/FormPicture.h"

#include "pictures/VersionRules.h"
#include "pictures/show/StatusBar.h"
#include "platform/Config.h"
#include "platform/Files.h"
#include "platform/HttpTransfer.h"
#include "platform/MsgBox.h"
#include "platform/Shell.h"
#include "platform/Signature.h"
#include "platform/TextCodec.h"
#include "platform/TextFile.h"

#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <utility>

using namespace platform;

namespace {
constexpr quint32 kCurrentColour = 0x404040; // dark grey: the program is current
constexpr quint32 kOutdatedColour = 0xFF;    // red: a newer program exists

// The version page holds a few short fields: a longer or slower one is no version page, and the
// steps that wait for the check (start-up, the setup button, Run) must not wait for it long.
constexpr qint64 kVersionPageMaxBytes = 64 * 1024;
constexpr std::chrono::milliseconds kVersionPageTimeLimit{10000};

QString versionPageFile(const QString& workPath)
{
    return workPath + QStringLiteral("currentversion.html");
}

// The whole body of `url`, fetched through the program's Internet settings while the window goes
// on pumping its events, at most `maxBytes` long and within `timeLimit` (or the settings' own
// shorter bound); nullopt on any failure, a refused address or a longer body, which ends the
// transfer as soon as it is passed.
std::optional<QByteArray> fetchBounded(const QString& url, qint64 maxBytes, std::chrono::milliseconds timeLimit)
{
    TransferSettings settings = transferSettings();
    settings.totalTimeout = std::min(settings.totalTimeout, timeLimit);
    QByteArray body;
    const BodySink append = [&](QByteArrayView chunk) {
        if (body.size() + chunk.size() > maxBytes)
            return false;
        body.append(chunk);
        return true;
    };
    if (httpGetPumping(url, settings, append) != TransferStatus::Ok)
        return std::nullopt;
    return body;
}
} // namespace

QString FormPicture::siteRoot() const
{
    return command.CmdLineWords[1] == u"LOCALHOST" ? appConfig().local_site_url : appConfig().site_url;
}

QString FormPicture::extractorPath() const
{
    return paths.App_Path + QStringLiteral("/Cirrolux_Collections/collections.exe");
}

void FormPicture::CheckVersion()
{
    const auto bytes =
        fetchBounded(siteRoot() + QStringLiteral("/currentversion.html"), kVersionPageMaxBytes, kVersionPageTimeLimit);
    if (!bytes || !writeFileWhole(versionPageFile(paths.Work_Path), *bytes))
        return;
    const auto page = pictures::parseVersionPage(fromAnsi(*bytes));
    if (!page)
        return; // a page without both tags says nothing: the last state stays
    const QString localFile = paths.Cirrolux_Collections_Dir + QStringLiteral("/LocalCollection.dat");
    if (!fileExists(localFile))
        writeTextFile(localFile, pictures::kFirstCollectionTag);
    const QString localTag = pictures::localCollectionsTag(readTextFile(localFile).value_or(QString()));
    slideShow.Aggiornare = pictures::updateNotice(*page, localTag);
    setBackColor(statusBar->whoWeAre, page->programTag == pictures::kOwnVersionTag ? kCurrentColour : kOutdatedColour);
    server.flagCollectionsUpdate = page->collectionsTag != localTag;
}

void FormPicture::Update_Collections_Extractor()
{
    if (!server.flagCollectionsUpdate)
        return;
    const QString extractor = extractorPath();
    const QByteArray& key = appConfig().extractor_public_key;
    if (key.isEmpty()) {
        // Downloaded code runs only when signed by a key the user chose; without one it never does.
        deleteFileForced(extractor);
        if (!std::exchange(versionCheck.extractorKeyReported, true))
            std::fprintf(stderr, "cirrolux: the collections extractor is never run: cirrolux.conf has no valid "
                                 "extractor_public_key (the standard base64 of a 32-byte Ed25519 public key)\n");
        return;
    }
    if (!folderExists(QFileInfo(extractor).path()))
        return;
    const auto bytes = fetchBounded(siteRoot() + QStringLiteral("/collections.exe"), appConfig().max_download_bytes,
                                    transferSettings().totalTimeout);
    if (!bytes)
        return;
    // The downloaded bytes are checked before anything is written, and only they are written: into
    // a new file of the program's own that replaces whatever stood at the path, a link included.
    // Anything unsigned, or signed by another key, is removed instead.
    const auto page = pictures::parseVersionPage(readTextFile(versionPageFile(paths.Work_Path)).value_or(QString()));
    const auto signedByKey = [&](const QByteArray& program) {
        return page && verifyEd25519(key, page->extractorSignature, program);
    };
    if (!signedByKey(*bytes) || !writeFileWhole(extractor, *bytes, FileAccess::OwnerProgram)) {
        deleteFileForced(extractor);
        return;
    }
    MsgBox(settings.Lingua == 2 ? QStringLiteral("Collections Aggiornate - Estrazione automatica dei files collections")
                                : QStringLiteral("Collections Upgraded - Automatic collections-files extraction"),
           vbOKOnly);
    // While the box was up the file could have been replaced: only a plain file holding signed
    // bytes is started.
    const auto onDisk = readPlainFile(extractor, appConfig().max_download_bytes);
    if (!onDisk || !signedByKey(*onDisk)) {
        deleteFileForced(extractor);
        return;
    }
    StartProgram(extractor, paths.Cirrolux_Collections_Dir);
}
