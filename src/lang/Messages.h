#pragma once
// The program's translated message boxes. Each shows its text in the language of the given code
// (1 English, 2 Italian, 3 French, 4 Spanish); for any other code (999 before a language is chosen)
// nothing is shown.
#include "lang/LangTexts.h"

// Timer warnings of the settings check: exclamation icon, a title per language.
void Msg_Invalid_Download_Time(int lingua);
void Msg_Download_Time_Too_Small(int lingua);
void Msg_Invalid_Slide_Time(int lingua);
void Msg_Slide_Time_Too_Small(int lingua);

/// Plain box: the settings files could not be written.
void Msg_Config_Write_Error(int lingua);

/// Plain goodbye box, then (whatever the language) the maker's information page in the browser.
void Msg_Exit_Open_Info_Page(int lingua);

/// Information box after a settings cleanup.
void Msg_Configuration_Cleaned(int lingua);

/// Yes/No question "leave without saving?"; true only for Yes (false for a code outside 1..4).
bool Ask_Exit_Without_Save(int lingua);
