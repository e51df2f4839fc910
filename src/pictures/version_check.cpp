// The version check against the maker's site and the collections extractor it may announce.
#include "shell/FormPicture.h"

#include "pictures/VersionRules.h"
#include "platform/Config.h"
#include "platform/Files.h"
#include "platform/MsgBox.h"
#include "platform/Shell.h"
#include "platform/TextFile.h"
#include "platform/UrlDownload.h"

#include <QFile>

using namespace platform;

namespace {
constexpr quint32 kCurrentColour = 0x404040; // dark grey: the program is current
constexpr quint32 kOutdatedColour = 0xFF;    // red: a newer program exists

QString versionPageFile(const QString& workPath)
{
    return workPath + QStringLiteral("currentversion.html");
}
} // namespace

QString FormPicture::siteRoot() const
{
    return CmdLineWords[1] == u"LOCALHOST" ? appConfig().local_site_url : appConfig().site_url;
}

QString FormPicture::extractorPath() const
{
    return App_Path + QStringLiteral("/Cirrolux_Collections/collections.exe");
}

void FormPicture::CheckVersion()
{
    const QString pageFile = versionPageFile(Work_Path);
    if (!URLDownloadToFile(siteRoot() + QStringLiteral("/currentversion.html"), pageFile))
        return;
    const auto page = pictures::parseVersionPage(readTextFile(pageFile).value_or(QString()));
    if (!page)
        return; // a page without both tags says nothing: the last state stays
    const QString localFile = Cirrolux_Collections_Dir + QStringLiteral("/LocalCollection.dat");
    if (!fileExists(localFile))
        writeTextFile(localFile, pictures::kFirstCollectionTag);
    const QString localTag = pictures::localCollectionsTag(readTextFile(localFile).value_or(QString()));
    Aggiornare = pictures::updateNotice(*page, localTag);
    setBackColor(whoWeAre, page->programTag == pictures::kOwnVersionTag ? kCurrentColour : kOutdatedColour);
    flagCollectionsUpdate = page->collectionsTag != localTag;
}

void FormPicture::Update_Collections_Extractor()
{
    if (!flagCollectionsUpdate)
        return;
    const QString extractor = extractorPath();
    if (!URLDownloadToFile(siteRoot() + QStringLiteral("/collections.exe"), extractor))
        return;
    // Downloaded code runs only when its bytes are the ones the version page vouches for; anything
    // else is removed before it could ever be started.
    const auto page = pictures::parseVersionPage(readTextFile(versionPageFile(Work_Path)).value_or(QString()));
    if (!page || !pictures::fileMatchesSha256(extractor, page->extractorDigest)) {
        deleteFileForced(extractor);
        return;
    }
    QFile::setPermissions(extractor, QFile::permissions(extractor) | QFile::ExeOwner);
    MsgBox(Lingua == 2 ? QStringLiteral("Collections Aggiornate - Estrazione automatica dei files collections")
                       : QStringLiteral("Collections Upgraded - Automatic collections-files extraction"),
           vbOKOnly);
    StartProgram(extractor, Cirrolux_Collections_Dir);
}
