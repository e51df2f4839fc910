// The interface language: chosen once in the language frame and kept in the language file of the
// work folder, read at every start, chosen again from the Tools tab.
#include "shell/FormPicture.h"
#include "shell/setup/LanguageFile.h"
#include "shell/setup/LanguageFrame.h"
#include "shell/setup/SetupPanel.h"

#include "lang/Language.h"
#include "platform/Events.h"
#include "platform/Files.h"
#include "platform/TextFile.h"

using namespace platform;

namespace {
constexpr int16_t kNoLanguage = 999;

/// The language code the file holds; nothing for a file that is missing or unreadable.
std::optional<int16_t> languageCode(const QString& path)
{
    const std::optional<QString> text = readTextFile(path);
    return text ? setup::languageCodeOf(*text) : std::nullopt;
}

// Reads the language file back, applies its language and sets the help file.
void takeLanguageFile(FormPicture& f)
{
    // A window closed while the frame waited ends the program: nothing more to apply.
    if (f.settings.Lingua == kNoLanguage && f.modes.ExitToProgram)
        return;
    f.Read_Language_File();
    Apply_Language(&f, f.settings.Lingua);
    // The mode word box was written in the language in use before (or none at start-up).
    f.Show_Display_Mode_Caption();
    f.Set_Help_File();
}
} // namespace

QString FormPicture::languageFilePath() const
{
    return paths.Work_Path + QStringLiteral("Cirrolux6_Language.dat");
}

void FormPicture::Init_Language()
{
    if (!languageCode(languageFilePath()))
        Ask_Language();
    takeLanguageFile(*this);
}

void FormPicture::Ask_Language()
{
    setTop(Frame_Select_Language, Top(panel->SSTCfg) - 250);
    setLeft(Frame_Select_Language, Left(panel->SSTCfg) - 250);
    Frame_Select_Language->show();
    Frame_Select_Language->raise();
    show();
    // No time limit: only a choice ends the wait, or the window closing under it.
    WaitPumping(200, [this] { return settings.Lingua != kNoLanguage || modes.ExitToProgram; });
    Frame_Select_Language->hide();
    if (settings.Lingua != kNoLanguage)
        Save_Language_File();
}

void FormPicture::Save_Language_File()
{
    // A file that cannot be written leaves the choice in use for this run; the next start asks again.
    writeTextFile(languageFilePath(), setup::languageFileText(settings.Lingua));
}

void FormPicture::Read_Language_File()
{
    if (const std::optional<int16_t> code = languageCode(languageFilePath()))
        settings.Lingua = *code;
}

void FormPicture::English_01_Click()
{
    settings.Lingua = 1;
}

void FormPicture::Italian_02_Click()
{
    settings.Lingua = 2;
}

void FormPicture::French_03_Click()
{
    settings.Lingua = 3;
}

void FormPicture::Spanish_04_Click()
{
    settings.Lingua = 4;
}

void FormPicture::IcoSwapSST6_Click()
{
    Frame_Select_Language->Default_Language->setChecked(true);
    settings.Lingua = kNoLanguage;
    Ask_Language();
    takeLanguageFile(*this);
}

void FormPicture::LabelLanguage_Click()
{
    IcoSwapSST6_Click();
}

void FormPicture::Change_Language()
{
    IcoSwapSST6_Click();
}

void FormPicture::Set_Lingua_English()
{
    settings.Lingua = 1;
}

void FormPicture::Set_Lingua_Italian()
{
    settings.Lingua = 2;
}

void FormPicture::Set_Lingua_French()
{
    settings.Lingua = 3;
}

void FormPicture::Set_Help_Box_Texts()
{
    ::Set_Help_Box_Texts(this, settings.Lingua);
}

void FormPicture::Show_Display_Mode_Caption()
{
    ::Show_Display_Mode_Caption(this, settings.Lingua);
}
