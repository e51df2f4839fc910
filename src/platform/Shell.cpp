#include "platform/Shell.h"

#include "platform/Files.h"
#include "platform/TextCodec.h"
#include "platform/WholeFile.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>
#include <QtEndian>

#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {
std::function<void(const QString&)> g_openHook;
std::function<int(const ShellCall&)> g_shellHook;
std::function<void(int)> g_endHook;

constexpr int kShellOk = 42;
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kNoAssociation = 31;

template <typename T> void append(QByteArray& out, T value)
{
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof(T));
}

// The link the shell writes for a recent document: a Shell Link header, an empty item-id list and a
// link info whose local base path is the target, then the terminal block.
QByteArray recentLinkBytes(const QString& target)
{
    static const unsigned char kClsid[16] = {0x01, 0x14, 0x02, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};
    QByteArray link;
    append<quint32>(link, 0x4C);
    link.append(reinterpret_cast<const char*>(kClsid), sizeof kClsid);
    append<quint32>(link, 0x03);      // HasLinkTargetIDList, HasLinkInfo
    append<quint32>(link, 0x20);      // archive attribute
    link.append(3 * 8 + 4 + 4, '\0'); // creation, access, write times, file size, icon index
    append<quint32>(link, 1);         // show normal
    link.append(2 + 2 + 4 + 4, '\0'); // hot key, reserved
    append<quint16>(link, 2);         // item-id list: only its terminal id
    append<quint16>(link, 0);
    const QByteArray basePath = toAnsi(QFileInfo(target).absoluteFilePath()) + '\0';
    const quint32 volumeSize = 17, headerSize = 0x1C;
    const quint32 infoSize = headerSize + volumeSize + static_cast<quint32>(basePath.size()) + 1;
    for (quint32 v : {infoSize, headerSize, 1u, headerSize, headerSize + volumeSize, 0u, infoSize - 1})
        append<quint32>(link, v);
    for (quint32 v : {volumeSize, 3u, 0u, 0x10u}) // volume id: fixed drive, no serial, empty label
        append<quint32>(link, v);
    link.append('\0');
    link.append(basePath);
    link.append('\0'); // empty common path suffix
    append<quint32>(link, 0);
    return link;
}

QString recentFolder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (base.isEmpty())
        return {};
    const QString folder = base + QStringLiteral("/Recent");
    return QDir().mkpath(folder) ? folder : QString();
}
} // namespace

bool OpenInBrowser(const QString& url)
{
    const QUrl u(url);
    if (!u.isValid() || (u.scheme() != u"http" && u.scheme() != u"https"))
        return false;
    if (g_openHook) {
        g_openHook(url);
        return true;
    }
    return QDesktopServices::openUrl(u);
}

int ShellExecute(const ShellCall& call)
{
    if (g_shellHook)
        return g_shellHook(call);
    if (call.operation.compare(u"open", Qt::CaseInsensitive) != 0)
        return kNoAssociation;
    const QUrl url(call.file);
    if (url.scheme() == u"http" || url.scheme() == u"https")
        return OpenInBrowser(call.file) ? kShellOk : kNoAssociation;
    const QFileInfo file(call.file);
    if (!file.exists())
        return file.dir().exists() ? kFileNotFound : kPathNotFound;
    const QUrl local = QUrl::fromLocalFile(file.absoluteFilePath());
    if (g_openHook) {
        g_openHook(local.toString());
        return kShellOk;
    }
    return QDesktopServices::openUrl(local) ? kShellOk : kNoAssociation;
}

bool StartProgram(const QString& program, const QString& workingFolder)
{
    const QFileInfo file(program);
    if (!file.isFile() || !file.isExecutable())
        return false;
    return QProcess::startDetached(file.absoluteFilePath(), {}, workingFolder);
}

QString SpecialFolderPath(int csidl)
{
    QString path;
    if (csidl == CSIDL_DESKTOP)
        path = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    else if (csidl == CSIDL_PERSONAL)
        path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    else if (csidl == CSIDL_RECENT)
        path = recentFolder();
    return !path.isEmpty() && QFileInfo(path).isDir() ? path : QString();
}

bool AddToRecentDocs(const QString& target)
{
    const QString folder = recentFolder();
    const QString name = target.section(QRegularExpression(QStringLiteral("[/\\\\]")), -1);
    if (folder.isEmpty() || name.isEmpty())
        return false;
    return writeFileWhole(folder + u'/' + name + QStringLiteral(".lnk"), recentLinkBytes(target));
}

void EndProcess(int status)
{
    if (g_endHook) {
        g_endHook(status);
        return;
    }
    // The end may be asked deep inside a step that waits pumping events (a load cycle, a page
    // capture, a transfer): going back to the event loop would let that step go on with its next
    // picture, notice or page. Everything the program keeps is written whole when it is written,
    // so nothing is lost by ending here, but the step's own clean-up never runs: a download under
    // way would leave its temporary file behind. The web engine's processes end with their parent.
    removeUnfinishedWrites();
    std::fflush(nullptr);
    std::_Exit(status);
}

void setOpenInBrowserHook(std::function<void(const QString&)> hook)
{
    g_openHook = std::move(hook);
}
void setShellExecuteHook(std::function<int(const ShellCall&)> hook)
{
    g_shellHook = std::move(hook);
}
void setEndProcessHook(std::function<void(int)> hook)
{
    g_endHook = std::move(hook);
}

} // namespace platform
