// Settings and picture-list files of the work folder: the start-up check with its first-run
// defaults, the read into the setup panel's controls, and every save. Both files are replaced
// whole (temporary name, then rename), so an interrupted save leaves the previous file.
#include "shell/FormPicture.h"
#include "shell/setup/SetupPanel.h"

#include "lang/Messages.h"
#include "platform/Events.h"
#include "platform/Files.h"
#include "platform/TextFile.h"
#include "shell/SettingsFiles.h"

#include <algorithm>

using namespace platform;
using namespace settings_files;

namespace {
// Writes the picture list (selected rows, or the defaults on a first run); false on failure.
// A selection list without rows (never filled) leaves the saved picture list as it is.
bool writePictureList(FormPicture& f)
{
    std::vector<RowId> pairs;
    if (f.settings.RUNNING_MODE == 2) {
        pairs = defaultPictureList();
    } else {
        // A list without rows was never filled from the catalogue (the panel's fetch has not ended
        // or brought nothing): it says nothing about the selection, so the saved one stays.
        if (f.settings.selection.empty())
            return true;
        f.Add_To_ListIdCopyright(true, 0);
        // Rows past the catalogue arrays' last index have no id to store.
        const int rows = std::min(static_cast<int>(f.settings.selection.size()), kCatalogueSize);
        for (int i = 0; i < rows; ++i) {
            if (!f.settings.selection[static_cast<std::size_t>(i)].ticked)
                continue;
            pairs.emplace_back(i, f.catalogue.listIdUrl[static_cast<std::size_t>(i)]);
            f.Add_To_ListIdCopyright(false, static_cast<int16_t>(i + 1));
        }
    }
    return writeTextLines(f.pictureListPath(), formatPictureList(pairs));
}

// Checks the two timer boxes (messages, corrections) and writes the settings; false on failure.
bool writeConfigFile(FormPicture& f)
{
    const TimerInput download = checkDownloadMinutes(f.settings.downloadMinutes);
    if (download.invalid) {
        f.panel->SSTCfg_timeDwLoad->setText(download.text);
        Msg_Invalid_Download_Time(f.settings.Lingua);
    }
    if (download.tooSmall) {
        f.panel->SSTCfg_timeDwLoad->setText(download.text);
        Msg_Download_Time_Too_Small(f.settings.Lingua);
    }
    const TimerInput slide = checkSlideSeconds(f.settings.slideSeconds);
    if (slide.invalid) { // here the message comes before the correction
        Msg_Invalid_Slide_Time(f.settings.Lingua);
        f.panel->SSTCfg_timeRefresh->setText(slide.text);
    }
    if (slide.tooSmall) {
        f.panel->SSTCfg_timeRefresh->setText(slide.text);
        Msg_Slide_Time_Too_Small(f.settings.Lingua);
    }
    const ConfigValues values{f.settings.downloadMinutes, f.settings.slideSeconds, f.settings.modeWord,
                              f.panel->SSTCfg_LblinserisciImg->text()};
    return writeTextLines(f.configFilePath(), formatConfig(values));
}
} // namespace

QString FormPicture::configFilePath() const
{
    return paths.Work_Path + kConfigFileName;
}

QString FormPicture::pictureListPath() const
{
    return paths.Work_Path + kPictureListFileName;
}

void FormPicture::Check_Config_Files()
{
    // A saved empty selection (or a picture list cut to nothing) makes this start a first run.
    if (fileExists(pictureListPath()) && pictureListIsEmpty(readTextLines(pictureListPath()))) {
        deleteFileForced(pictureListPath());
        if (fileExists(configFilePath()))
            deleteFileForced(configFilePath());
    }
    Read_Config_File(true);
    if (settings.RUNNING_MODE == 2)
        writeFirstRunDefaults();
    // A file cut after its first line passes the header check but not the full read, which
    // removes the settings; the start then goes on as after a missing file.
    if (!Read_Config_File(false)) {
        writeFirstRunDefaults();
        Read_Config_File(false);
    }
}

void FormPicture::writeFirstRunDefaults()
{
    const ConfigValues defaults = defaultConfig();
    panel->SSTCfg_timeDwLoad->setText(defaults.downloadMinutes);
    panel->SSTCfg_timeRefresh->setText(defaults.slideSeconds);
    setDisplayModeWord(defaults.modeWord);
    Show_Display_Mode_Caption();
    Save_PictureList_And_Config();
    Read_Config_File(true);
}

bool FormPicture::Read_Config_File(bool HeaderOnly)
{
    settings.RUNNING_MODE = 2;
    const std::optional<QStringList> lines = readTextLines(configFilePath());
    const std::optional<ConfigValues> values = lines ? parseConfig(*lines) : std::nullopt;
    const bool readable = lines && (HeaderOnly ? hasConfigHeader(*lines) : values.has_value());
    if (!readable) {
        // Settings that cannot be read are not reported: they are removed, and the next start
        // begins again with the first-run defaults.
        imgClock.setEnabled(false);
        settings.RUNNING_MODE = 2;
        Delete_Settings_Files();
        return false;
    }
    settings.RUNNING_MODE = 1;
    if (HeaderOnly)
        return true;
    // The checks of a save, without their messages: a damaged or hand-edited file must not hold
    // an interval that makes every slide-show tick reload all pictures.
    panel->SSTCfg_timeDwLoad->setText(checkDownloadMinutes(values->downloadMinutes).text);
    panel->SSTCfg_timeRefresh->setText(checkSlideSeconds(values->slideSeconds).text);
    panel->SSTCfg_LblinserisciImg->setText(values->ownPicture);
    settings.User_Image_Path = values->ownPicture;
    const bool fullScreen = values->modeWord == kFullScreen;
    settings.DisplayMode = fullScreen ? 1 : 0;
    setDisplayModeWord(fullScreen ? kFullScreen : kNormal);
    Show_Display_Mode_Caption();
    return true;
}

void FormPicture::Save_PictureList_And_Config()
{
    // The settings are checked and written only after the picture list was written.
    if (writePictureList(*this) && writeConfigFile(*this))
        return;
    imgClock.setEnabled(false);
    Msg_Config_Write_Error(settings.Lingua);
    Delete_Settings_Files();
}

void FormPicture::saveAll()
{
    for (QWidget* w :
         {static_cast<QWidget*>(panel->SSTCfg_salvaConfig), static_cast<QWidget*>(panel->SSTCfg_salvaConfig2),
          static_cast<QWidget*>(panel->SSTCfg_cmdConferma), static_cast<QWidget*>(panel->SSTCfg_ExitProgram)})
        w->setEnabled(false);
    Save_PictureList_And_Config();
    Sleep(500); // a plain pause: no events are pumped
    panel->SSTCfg_cmdConferma->setEnabled(true);
    panel->SSTCfg_ExitProgram->setEnabled(true);
    // The save image and its label stay off until the panel sees a further change.
    settings.flagConfigChanged = 0;
}

void FormPicture::SSTCfg_salvaConfig_Click()
{
    Save_And_Animate_Bar();
}

void FormPicture::SSTCfg_salvaConfig2_Click()
{
    Save_And_Animate_Bar();
}

void FormPicture::Save_And_Animate_Bar()
{
    saveAll();
    panel->Animate_Save_Bar();
}
