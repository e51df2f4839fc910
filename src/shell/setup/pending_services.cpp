// Services whose own windows (language frame, help pages, version check)
// are not part of this build yet. Each does the least that keeps its callers' behaviour, as the
// README lists.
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

void FormPicture::Set_Help_File() {}
void FormPicture::Set_Help_Box_Texts() {}

void FormPicture::CheckVersion()
{
    // Reported as current: no notice, and the caption's dark-grey background of a current program.
    Aggiornare = QStringLiteral(" ");
    whoWeAre->setAutoFillBackground(true);
    QPalette pal = whoWeAre->palette();
    pal.setColor(QPalette::Window, QColor(0x40, 0x40, 0x40));
    whoWeAre->setPalette(pal);
}

void FormPicture::Update_Collections_Extractor() {}

void FormPicture::Show_Display_Mode_Caption()
{
    txtDisplay->hide();
}
