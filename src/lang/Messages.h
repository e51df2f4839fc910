#pragma once
// The program's translated message boxes. Each shows its text in the language of the given code
// (1 English, 2 Italian, 3 French, 4 Spanish); for any other code (999 before a language is chosen)
// nothing is shown, unless a function says otherwise.
#include "lang/LangTexts.h"

#include <QString>
#include <cstdint>

// Timer warnings of the settings check: exclamation icon, a title per language.
void Msg_Invalid_Download_Time(int lingua);
void Msg_Download_Time_Too_Small(int lingua);
void Msg_Invalid_Slide_Time(int lingua);
void Msg_Slide_Time_Too_Small(int lingua);

/// Plain box: the settings files could not be written.
void Msg_Config_Write_Error(int lingua);

/// Plain box: no network is present.
void Msg_Not_Connected(int lingua);

/// Plain box naming the kind of network the network-alive test reported: "LAN" or "AOL" for exactly
/// that flag (NETWORK_ALIVE_LAN, NETWORK_ALIVE_AOL of lang/MessageTexts.h), "WAN" for any other value.
void Msg_Connected_Type(int lingua, std::uint32_t flags);

/// Plain goodbye box, then (whatever the language) the maker's information page in the browser.
void Msg_Exit_Open_Info_Page(int lingua);

/// Plain box telling where own pictures go, the folder appended as given: Italian for code 2, English
/// for every other code (999 included), so it is always shown.
void Msg_Own_Pictures_Folder(int lingua, const QString& folder);

/// Information box after a settings cleanup.
void Msg_Configuration_Cleaned(int lingua);

/// Warning boxes refusing a value of the connection frame that the proxy file cannot give back as
/// typed, naming the box by its caption: a character outside the file's code page, or a double
/// quote the file's field reader cannot give back. English for a code outside 1..4, so that a
/// refusal is never silent.
void Msg_Proxy_Value_Outside_Code_Page(int lingua, const QString& caption);
void Msg_Proxy_Value_Quote(int lingua, const QString& caption);

/// Yes/No question "leave without saving?"; true only for Yes (false for a code outside 1..4).
bool Ask_Exit_Without_Save(int lingua);
