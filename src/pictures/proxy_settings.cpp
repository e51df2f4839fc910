// Proxy and connection settings: the connection frame and its wait, the two proxy files, the
// transfer of the choice into the Internet transfer control, and the system's network state.
#include "shell/FormPicture.h"

#include "lang/Messages.h"
#include "pictures/ProxyRules.h"
#include "pictures/show/StatusBar.h"
#include "platform/Events.h"
#include "platform/Files.h"
#include "platform/Inet.h"
#include "platform/ModalFrame.h"
#include "platform/NetworkState.h"
#include "platform/TextFile.h"
#include "shell/setup/ConnectionFrame.h"

using namespace platform;

namespace {

const QString kProxyFile = QStringLiteral("Cirrolux6_Proxy.dat");
const QString kProxyBak = QStringLiteral("Cirrolux6_Proxy.bak");

/// The choice a proxy file holds; nullopt when the file is missing, cannot be read or is short.
std::optional<pictures::ProxySettings> readProxyFile(const QString& path)
{
    const auto text = readTextFile(path);
    return text ? pictures::parseProxyFile(*text) : std::nullopt;
}

/// Writes a proxy file whole; it holds the password, so only its owner may read it. A folder that
/// cannot be written keeps the old file; the choice still applies to this run. So do values the file
/// would not give back as typed (the frame refuses them, but a wait ended by closing the window
/// leaves them unchecked): a file that read back otherwise would send other values at the next start.
void saveProxyFile(const QString& path, const pictures::ProxySettings& settings)
{
    if (pictures::firstUnsavableValue(settings))
        return;
    writeTextFile(path, pictures::proxyFileText(settings), FileAccess::OwnerOnly);
}

/// Shows a choice read from a file in the frame and makes it the program's choice.
void showChoice(FormPicture& f, const pictures::ProxySettings& read)
{
    f.connection.Frame_Select_Connection->showValues(read);
    if (read.enabled) {
        f.Proxy_Click(); // the option itself stays unmarked
    } else {
        f.connection.Frame_Select_Connection->No_Proxy->setChecked(true);
        f.No_Proxy_Click();
    }
}

/// Gives the transfers (and with them the web view) the proxy, user and password of a choice, or a
/// direct connection.
void applyToTransfers(Inet& inet, const pictures::ProxySettings& choice)
{
    inet.setProxy(choice.enabled ? pictures::proxyWithPort(choice.address, choice.port) : QString());
    inet.setUserName(choice.enabled ? choice.userName : QString());
    inet.setPassword(choice.enabled ? choice.password : QString());
}

} // namespace

void FormPicture::createConnectionFrame()
{
    connection.Frame_Select_Connection = new ConnectionFrame(this);
    const ConnectionFrame* frame = connection.Frame_Select_Connection;
    connect(frame->Proxy, &QRadioButton::clicked, this, [this] { Proxy_Click(); });
    connect(frame->No_Proxy, &QRadioButton::clicked, this, [this] { No_Proxy_Click(); });
    connect(frame->Connection_Selected, &QPushButton::clicked, this, [this] { Connection_Selected_Click(); });
    connect(frame->TestReadProxy, &QPushButton::clicked, this, [this] { Load_Proxy_File(); });
}

void FormPicture::Init_Connection()
{
    if (!fileExists(paths.Work_Path + kProxyFile)) {
        Load_Proxy_Bak();
        Wait_Connection_Choice();
    } else {
        Load_Proxy_File();
    }
    Apply_Proxy_Settings();
}

void FormPicture::Setup_Connection()
{
    Load_Proxy_File();
    Wait_Connection_Choice();
    Apply_Proxy_Settings();
}

void FormPicture::Connection_Click()
{
    Setup_Connection();
}

void FormPicture::Show_Connection_Frame()
{
    const QPointF panelAt = setupPanelOrigin();
    setTop(connection.Frame_Select_Connection, panelAt.y() + 800);
    setLeft(connection.Frame_Select_Connection, panelAt.x() - 20);
    connection.Frame_Select_Connection->setVisible(true);
}

void FormPicture::Wait_Connection_Choice()
{
    Show_Connection_Frame();
    connection.Wait_Type_Connection = false;
    frameShown(connection.Frame_Select_Connection);
    Sleep(200);
    // Ends on the user's choice, or when the window is closed meanwhile.
    WaitPumping(200, [this] {
        if (connection.Wait_Type_Connection || modes.ExitToProgram)
            return true;
        connection.Frame_Select_Connection->raise();
        connection.Frame_Select_Connection->setVisible(true);
        statusBar->lCountDown->raise();
        return false;
    });
    connection.Frame_Select_Connection->hide();
}

void FormPicture::Connection_Selected_Click()
{
    // The next start must read back what is confirmed here: a character outside the file's code page
    // would come back as "?", and a double quote the field reader cannot give back would cut the
    // value or shift the later fields, so such a value is refused while the user can still mend it.
    const ConnectionFrame* frame = connection.Frame_Select_Connection;
    if (const auto unsavable = pictures::firstUnsavableValue(frame->settings(connection.Proxy_Enabled))) {
        const QString caption = frame->caption(unsavable->box);
        if (unsavable->reason == pictures::UnsavableReason::OutsideCodePage)
            Msg_Proxy_Value_Outside_Code_Page(settings.Lingua, caption);
        else
            Msg_Proxy_Value_Quote(settings.Lingua, caption);
        return;
    }
    connection.Frame_Select_Connection->hide();
    connection.Wait_Type_Connection = true;
}

void FormPicture::Proxy_Click()
{
    connection.Frame_Select_Connection->setBoxesEnabled(true);
    connection.Frame_Select_Connection->Connection_Selected->setVisible(true);
    connection.Proxy_Enabled = true;
}

void FormPicture::No_Proxy_Click()
{
    connection.Frame_Select_Connection->setBoxesEnabled(false);
    connection.Frame_Select_Connection->Connection_Selected->setVisible(true);
    connection.Proxy_Enabled = false;
}

void FormPicture::Apply_Proxy_Settings()
{
    applyToTransfers(*Inet1, connection.Frame_Select_Connection->settings(connection.Proxy_Enabled));
    diagnostics.showProxy(Inet1->Proxy(), Inet1->UserName(), Inet1->Password().size(), Inet1->AccessType());
    connection.Wait_Type_Connection = true;
    Save_Proxy_File();
    Save_Proxy_Bak();
}

void FormPicture::applySavedProxy()
{
    auto saved = readProxyFile(paths.Work_Path + kProxyFile);
    if (!saved)
        saved = readProxyFile(paths.Work_Path + kProxyBak);
    if (saved)
        applyToTransfers(*Inet1, *saved);
}

void FormPicture::Save_Proxy_File()
{
    saveProxyFile(paths.Work_Path + kProxyFile, connection.Frame_Select_Connection->settings(connection.Proxy_Enabled));
}

void FormPicture::Save_Proxy_Bak()
{
    saveProxyFile(paths.Work_Path + kProxyBak, connection.Frame_Select_Connection->settings(connection.Proxy_Enabled));
}

void FormPicture::Load_Proxy_File()
{
    const QString main = paths.Work_Path + kProxyFile;
    if (const auto read = readProxyFile(main)) {
        showChoice(*this, *read);
        return;
    }
    // A main file that is there but cannot be read whole gives way to a second copy that can, and is
    // mended from it; so a damaged file never costs the good copy. A missing main file is the first
    // start's business (Init_Connection).
    if (!fileExists(main))
        return;
    if (const auto copy = readProxyFile(paths.Work_Path + kProxyBak)) {
        showChoice(*this, *copy);
        saveProxyFile(main, *copy);
    }
}

void FormPicture::Load_Proxy_Bak()
{
    if (const auto read = readProxyFile(paths.Work_Path + kProxyBak))
        showChoice(*this, *read);
}

bool FormPicture::connActive()
{
    return internetConnected();
}

void FormPicture::Network_Alive_Message()
{
    if (const auto flags = networkAlive())
        Msg_Connected_Type(settings.Lingua, *flags);
    else
        Msg_Not_Connected(settings.Lingua);
}
