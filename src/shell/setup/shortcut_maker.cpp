// The shortcut maker: a shell link for a target in a chosen folder, made from the link the shell
// writes for a recent document.
#include "shell/FormPicture.h"

#include "platform/Events.h"
#include "platform/Files.h"
#include "platform/MsgBox.h"
#include "platform/Numeric.h"
#include "platform/Shell.h"
#include "shell/setup/ShortcutLink.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

using namespace platform;

namespace {
// Seconds after which the user is asked whether to go on waiting for the recent link.
constexpr qint64 kRecentLinkPatienceMs = 5184;

void refuseShortcut()
{
    MsgBox(QStringLiteral("Error when creating the shortcut."), vbOKOnly | vbCritical, QStringLiteral("Shortcut"));
}

// Waits until the recent link exists and holds bytes; false when the user stops waiting.
bool waitForRecentLink(const QString& path)
{
    QElapsedTimer waited;
    waited.start();
    while (QFileInfo(path).size() <= 0) {
        if (waited.elapsed() > kRecentLinkPatienceMs) {
            if (MsgBox(QStringLiteral("Attendre encore la cr\u201A\u00AD\u00EFion du raccourci ?"),
                       vbOKCancel | vbQuestion, QStringLiteral("Raccourci")) != vbOK)
                return false;
            waited.restart();
        }
        Sleep(10);
    }
    return true;
}

// The folder of m_CreateShortcut, or empty text after the missing-folder message.
QString resolveShortcutFolder(FormPicture& f, QVariant& ScFolder)
{
    const bool numeric =
        ScFolder.typeId() != QMetaType::QString ? ScFolder.canConvert<double>() : IsNumeric(ScFolder.toString());
    if (numeric) {
        const auto code = toInt16(ScFolder.toDouble());
        ScFolder = code ? f.Get_Special_Folder_Path(*code) : QString();
    }
    const QString folder = ScFolder.toString();
    // A folder the system cannot give is refused like a missing one: no link at the root.
    if (folder.isEmpty() || !QFileInfo::exists(folder)) {
        MsgBox(QStringLiteral("Le r\u201A\u00F8\u00BErtoire '") + folder + QStringLiteral("' est introuvable."),
               vbOKOnly | vbCritical, QStringLiteral("Cr\u201A\u00AD\u00EFion d'un raccrourci"));
        return {};
    }
    return folder;
}
} // namespace

QString FormPicture::Get_Special_Folder_Path(int32_t Csidl)
{
    return SpecialFolderPath(Csidl);
}

void FormPicture::m_CreateShortcut(QVariant& ScFolder, const QString& ScCaption, const QString& TargetPath,
                                   const QString& ScParam, const QString& StartFolder, int16_t IcoNum,
                                   const QString& IcoPath, int16_t WindowMode)
{
    const QString folder = resolveShortcutFolder(*this, ScFolder);
    if (folder.isEmpty())
        return;
    const setup::ShortcutOptions options{TargetPath, ScParam, StartFolder, IcoNum, IcoPath, WindowMode};
    if (!setup::shortcutOptionsFit(options) || !AddToRecentDocs(TargetPath)) {
        refuseShortcut();
        return;
    }
    const QString recent = Get_Special_Folder_Path(CSIDL_RECENT) + u'/' + setup::Get_File_Name_From_Path(TargetPath) +
                           QStringLiteral(".lnk");
    if (!waitForRecentLink(recent))
        return;
    QFile recentFile(recent);
    if (!recentFile.open(QIODevice::ReadOnly)) {
        refuseShortcut();
        return;
    }
    const std::optional<QByteArray> link = setup::buildShortcutLink(recentFile.readAll(), options);
    recentFile.close();
    deleteFileForced(recent);
    if (!link || !writeFileWhole(folder + u'/' + ScCaption + QStringLiteral(".lnk"), *link))
        refuseShortcut();
}

void FormPicture::Create_Desktop_Shortcut()
{
    QVariant desktop = static_cast<int>(CSIDL_DESKTOP);
    m_CreateShortcut(desktop, QStringLiteral("Cirrolux"), QStringLiteral("cirrolux.exe"));
}
