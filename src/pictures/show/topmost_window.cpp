// Keeping the main window above all other windows while a page is captured, and the task bar.
#include "shell/FormPicture.h"

#include "platform/TopWindow.h"

void FormPicture::Set_Always_On_Top(QWidget* hWnd, bool OnTop)
{
    platform::setWindowTopmost(hWnd, OnTop);
}

void FormPicture::Set_Main_Always_On_Top()
{
    Set_Always_On_Top(this, true);
}

void FormPicture::Clear_Main_Always_On_Top()
{
    Set_Always_On_Top(this, false);
}

void FormPicture::Main_On_Top()
{
    Set_Main_Always_On_Top();
}

void FormPicture::Main_Not_On_Top()
{
    Clear_Main_Always_On_Top();
}

void FormPicture::Show_TaskBar(bool Show)
{
    platform::showTaskBar(Show);
}
