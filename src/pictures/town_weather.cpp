// Town-weather parameters: the town frame and its wait, and the town file the parameters live in.
#include "shell/FormPicture.h"

#include "pictures/TownRules.h"
#include "platform/Events.h"
#include "platform/Files.h"
#include "platform/ModalFrame.h"
#include "platform/MsgBox.h"
#include "platform/Screen.h"
#include "platform/TextFile.h"
#include "shell/setup/TownFrame.h"

using namespace platform;

namespace {
// Appended to paths.Work_Path with no separator added between them.
const QString kTownFile = QStringLiteral("Cirrolux6_MyTown.dat");
} // namespace

void FormPicture::createTownFrame()
{
    FormYourTown = new TownFrame(this);
    connect(FormYourTown->OkYourTown, &QPushButton::clicked, this, [this] { OkYourTown_Click(); });
    // Label5 opens setup tab 4 instead of acting on the town parameters.
    connect(FormYourTown->Label5, &ClickLabel::clicked, this, [this] { selectSetupTab(4); });
}

QLineEdit* FormPicture::PARAM(int k) const
{
    // The index is cast to std::size_t, so a negative k becomes a huge one; townParameter checks
    // the range before calling here.
    return FormYourTown->PARAM.at(static_cast<std::size_t>(k));
}

QString FormPicture::townParameter(int k) const
{
    return k >= 0 && k < pictures::kTownParameterCount ? PARAM(k)->text() : QString();
}

void FormPicture::Init_MyTown()
{
    // An existing file is only loaded. On first run a default file is written and loaded into the
    // boxes, the user edits it in the town frame, and the result is saved.
    if (fileExists(paths.Work_Path + kTownFile)) {
        Load_MyTown_File();
        return;
    }
    Write_Default_MyTown_File();
    Load_MyTown_File();
    Open_Town_Setup();
    Save_MyTown_File();
}

void FormPicture::Open_Town_Setup()
{
    Show_YourTown_Frame();
}

void FormPicture::YourTownIco_Click()
{
    Show_YourTown_Frame();
}

void FormPicture::Show_YourTown_Frame()
{
    // Set before the frame appears, so the wait below runs until OkYourTown_Click clears it.
    town.flagTownWait = true;
    setLeft(FormYourTown, screenWidthTwips() / 2.0 - Width(FormYourTown) / 2.0);
    setTop(FormYourTown, screenHeightTwips() / 2.0 - Height(FormYourTown) / 2.0);
    FormYourTown->setVisible(true);
    FormYourTown->raise();
    FormYourTown->setTitle(
        QStringLiteral("Town - Place - State - Country   File Cirrolux6_Work\\Cirrolux6_MyTown.dat"));
    // The boxes are refilled from the file each time the frame opens, so they show what was last
    // saved.
    Load_MyTown_File();
    frameShown(FormYourTown);
    // Only the OK button ends the wait (closing the window ends the program, and the wait with it).
    WaitPumping(200, [this] { return !town.flagTownWait || modes.ExitToProgram; });
}

void FormPicture::OkYourTown_Click()
{
    // Clearing the flag ends the wait in Show_YourTown_Frame; the save then writes whatever the
    // boxes hold.
    FormYourTown->hide();
    town.flagTownWait = false;
    Save_MyTown_File();
}

void FormPicture::Load_MyTown_File()
{
    const QString path = paths.Work_Path + kTownFile;
    if (!fileExists(path))
        return;
    const auto text = readTextFile(path);
    const pictures::TownFileRead read = pictures::parseTownFile(text.value_or(QString()));
    // Boxes are filled from whatever the parser returned, even for an incomplete file; boxes past
    // the parsed values keep their old text.
    for (qsizetype k = 0; k < read.params.size(); ++k)
        PARAM(static_cast<int>(k))->setText(read.params[k]);
    if (!read.complete) {
        MsgBox(QStringLiteral("Error FileWown - Cleanup Please"));
        return;
    }
    // Set as opposites, so exactly one unit is checked.
    FormYourTown->Farenaith->setChecked(read.fahrenheit);
    FormYourTown->Centigradi->setChecked(!read.fahrenheit);
}

void FormPicture::Save_MyTown_File()
{
    // A folder that cannot be written keeps the old file; the boxes still hold this run's values.
    writeTextFile(paths.Work_Path + kTownFile,
                  pictures::townFileText(FormYourTown->params(), FormYourTown->Farenaith->isChecked()));
}

void FormPicture::Write_Default_MyTown_File()
{
    writeTextFile(paths.Work_Path + kTownFile, pictures::townFileText(pictures::defaultTownParams(), true));
}

void FormPicture::Reset_MyTown_Params()
{
    // Only the boxes change; the file keeps its old values until the next save.
    FormYourTown->setParams(pictures::defaultTownParams());
}
