#include "lang/Messages.h"

#include "lang/MessageTexts.h"
#include "platform/Config.h"
#include "platform/MsgBox.h"
#include "platform/Shell.h"

using namespace platform;

namespace {

int flagsOf(BoxStyle style)
{
    switch (style) {
    case BoxStyle::Warning:
        return vbOKOnly | vbExclamation;
    case BoxStyle::Information:
        return vbOKOnly | vbInformation;
    case BoxStyle::YesNoQuestion:
        return vbYesNo | vbQuestion;
    case BoxStyle::Plain:
        break;
    }
    return vbOKOnly;
}

/// Shows the message in the language (its "%1" replaced by fill when given) and returns the answer;
/// 0 without a box for a code outside 1..4. Plain boxes carry the program's title.
int show(Message message, int lingua, const QString& fill = {})
{
    const MessageText& msg = messageText(message);
    const QString* text = textFor(msg.texts, lingua);
    if (!text)
        return 0;
    const QString title = msg.style == BoxStyle::Plain ? QString() : *textFor(warningTitles(), lingua);
    return MsgBox(fill.isEmpty() ? *text : text->arg(fill), flagsOf(msg.style), title);
}

/// The language code itself when it has texts, English otherwise.
int orEnglish(int lingua)
{
    return textFor(warningTitles(), lingua) ? lingua : 1;
}

} // namespace

void Msg_Invalid_Download_Time(int lingua)
{
    show(Message::InvalidDownloadTime, lingua);
}

void Msg_Download_Time_Too_Small(int lingua)
{
    show(Message::DownloadTimeTooSmall, lingua);
}

void Msg_Invalid_Slide_Time(int lingua)
{
    show(Message::InvalidSlideTime, lingua);
}

void Msg_Slide_Time_Too_Small(int lingua)
{
    show(Message::SlideTimeTooSmall, lingua);
}

void Msg_Config_Write_Error(int lingua)
{
    show(Message::ConfigWriteError, lingua);
}

void Msg_Not_Connected(int lingua)
{
    show(Message::NotConnected, lingua);
}

void Msg_Connected_Type(int lingua, std::uint32_t flags)
{
    show(Message::ConnectedType, lingua, networkKind(flags));
}

void Msg_Exit_Open_Info_Page(int lingua)
{
    show(Message::ExitOpenInfoPage, lingua);
    // Opened whatever the language; a failure to open it is not reported.
    OpenInBrowser(appConfig().site_url + QStringLiteral("/public/infoCirrolux.html"));
}

void Msg_Own_Pictures_Folder(int lingua, const QString& folder)
{
    MsgBox(ownPicturesFolderText(lingua, folder), vbOKOnly);
}

void Msg_Configuration_Cleaned(int lingua)
{
    show(Message::ConfigurationCleaned, lingua);
}

void Msg_Proxy_Value_Outside_Code_Page(int lingua, const QString& caption)
{
    show(Message::ProxyValueOutsideCodePage, orEnglish(lingua), caption);
}

void Msg_Proxy_Value_Quote(int lingua, const QString& caption)
{
    show(Message::ProxyValueQuote, orEnglish(lingua), caption);
}

bool Ask_Exit_Without_Save(int lingua)
{
    return show(Message::ExitWithoutSave, lingua) == vbYes;
}
