// Downloading one picture into a show slot and decoding it.
#include "shell/FormPicture.h"

void FormPicture::Load_JPG_GIF_PNG_On_Array(const QString&, int) {}
bool FormPicture::DownloadFile(const QString&, const QString&, const QString&) { return false; }
void FormPicture::Reset_Image_Props_Times() {}
void FormPicture::Reset_Animation_Frames() {}
