// Proxy and connection settings: the connection frame and its wait, the two proxy files, the
// transfer of the choice into the Internet transfer control, and the system's network state.
#include "shell/FormPicture.h"
#include "shell/setup/SetupPanel.h"

#include "lang/Messages.h"
#include "pictures/ProxyRules.h"
#include "platform/Events.h"
#include "platform/Files.h"
#include "platform/Inet.h"
#include "platform/ModalFrame.h"
#include "platform/NetworkState.h"
#include "platform/TextFile.h"
#include "shell/DisplayDebug.h"
#include "shell/setup/ConnectionFrame.h"

using namespace platform;

namespace {

const QString kProxyFile = QStringLiteral("Cirrolux6_Proxy.dat");
const QString kProxyBak = QStringLiteral("Cirrolux6_Proxy.bak");

/// Reads a proxy file into the frame and the choice. A missing or short file changes nothing.
void readProxyFile(FormPicture& f, const QString& path)
{
    const auto text = readTextFile(path);
    const auto read = text ? pictures::parseProxyFile(*text) : std::nullopt;
    if (!read)
        return;
    f.Frame_Select_Connection->showValues(*read);
    if (read->enabled) {
        f.Proxy_Click(); // the option itself stays unmarked
    } else {
        f.Frame_Select_Connection->No_Proxy->setChecked(true);
        f.No_Proxy_Click();
    }
}

} // namespace

void FormPicture::createConnectionFrame()
{
    Frame_Select_Connection = new ConnectionFrame(this);
    const ConnectionFrame* frame = Frame_Select_Connection;
    connect(frame->Proxy, &QRadioButton::clicked, this, [this] { Proxy_Click(); });
    connect(frame->No_Proxy, &QRadioButton::clicked, this, [this] { No_Proxy_Click(); });
    connect(frame->Connection_Selected, &QPushButton::clicked, this, [this] { Connection_Selected_Click(); });
    connect(frame->TestReadProxy, &QPushButton::clicked, this, [this] { Load_Proxy_File(); });
}

void FormPicture::Init_Connection()
{
    if (!fileExists(Work_Path + kProxyFile)) {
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
    setTop(Frame_Select_Connection, Top(panel->SSTCfg) + 800);
    setLeft(Frame_Select_Connection, Left(panel->SSTCfg) - 20);
    Frame_Select_Connection->setVisible(true);
}

void FormPicture::Wait_Connection_Choice()
{
    Show_Connection_Frame();
    Wait_Type_Connection = false;
    frameShown(Frame_Select_Connection);
    Sleep(200);
    // Ends on the user's choice, or when the window is closed meanwhile.
    WaitPumping(200, [this] {
        if (Wait_Type_Connection || ExitToProgram)
            return true;
        Frame_Select_Connection->raise();
        Frame_Select_Connection->setVisible(true);
        lCountDown->raise();
        return false;
    });
    Frame_Select_Connection->hide();
}

void FormPicture::Connection_Selected_Click()
{
    Frame_Select_Connection->hide();
    Wait_Type_Connection = true;
}

void FormPicture::Proxy_Click()
{
    Frame_Select_Connection->setBoxesEnabled(true);
    Frame_Select_Connection->Connection_Selected->setVisible(true);
    Proxy_Enabled = true;
}

void FormPicture::No_Proxy_Click()
{
    Frame_Select_Connection->setBoxesEnabled(false);
    Frame_Select_Connection->Connection_Selected->setVisible(true);
    Proxy_Enabled = false;
}

void FormPicture::Apply_Proxy_Settings()
{
    const pictures::ProxySettings typed = Frame_Select_Connection->settings(Proxy_Enabled);
    Inet1->setProxy(Proxy_Enabled ? pictures::proxyWithPort(typed.address, typed.port) : QString());
    Inet1->setUserName(Proxy_Enabled ? typed.userName : QString());
    Inet1->setPassword(Proxy_Enabled ? typed.password : QString());
    DisplayDebugWindow* board = DisplayDebug();
    board->Proxy_Address->setText(Inet1->Proxy());
    board->Proxy_Username->setText(Inet1->UserName());
    // The board shows how long the password is, never the password itself.
    board->Proxy_Password->setText(QString(Inet1->Password().size(), u'*'));
    board->Proxy_Port->setText(QString::number(Inet1->AccessType()));
    Wait_Type_Connection = true;
    Save_Proxy_File();
    Save_Proxy_Bak();
}

void FormPicture::Save_Proxy_File()
{
    // A folder that cannot be written keeps the old file; the choice still applies to this run.
    writeTextFile(Work_Path + kProxyFile, pictures::proxyFileText(Frame_Select_Connection->settings(Proxy_Enabled)));
}

void FormPicture::Save_Proxy_Bak()
{
    writeTextFile(Work_Path + kProxyBak, pictures::proxyFileText(Frame_Select_Connection->settings(Proxy_Enabled)));
}

void FormPicture::Load_Proxy_File()
{
    readProxyFile(*this, Work_Path + kProxyFile);
}

void FormPicture::Load_Proxy_Bak()
{
    if (fileExists(Work_Path + kProxyBak))
        readProxyFile(*this, Work_Path + kProxyBak);
}

bool FormPicture::connActive()
{
    return internetConnected();
}

void FormPicture::Network_Alive_Message()
{
    if (const auto flags = networkAlive())
        Msg_Connected_Type(Lingua, *flags);
    else
        Msg_Not_Connected(Lingua);
}
