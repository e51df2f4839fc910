// Services whose own window (the language frame) is not part of this build yet. Each does the
// least that keeps its callers' behaviour, as the README lists.
#include "shell/FormPicture.h"

#include "platform/TextFile.h"

void FormPicture::Init_Language()
{
    // Take the language from its file when one was saved; otherwise no language is chosen (999).
    const auto text = platform::readTextFile(Work_Path + QStringLiteral("Cirrolux6_Language.dat"));
    if (!text)
        return;
    const QString code = text->trimmed();
    if (code.size() == 1 && code[0] >= u'1' && code[0] <= u'4')
        Lingua = static_cast<int16_t>(code[0].unicode() - u'0');
}

void FormPicture::Set_Help_Box_Texts() {}

void FormPicture::Show_Display_Mode_Caption()
{
    txtDisplay->hide();
}
