// Settings and picture-list files of the work folder.
#include "shell/FormPicture.h"

void FormPicture::Check_Config_Files() {}

bool FormPicture::Read_Config_File(bool) { return false; }

void FormPicture::Save_PictureList_And_Config() {}

void FormPicture::saveAll() {}

void FormPicture::SSTCfg_salvaConfig_Click() {}

void FormPicture::SSTCfg_salvaConfig2_Click() {}

void FormPicture::Save_And_Animate_Bar() {}
