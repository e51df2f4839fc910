// Picture server queries.
#include "shell/FormPicture.h"

void FormPicture::QueryServer(const QString&, int16_t, bool& Ok) { Ok = false; }

void FormPicture::Inet1_StateChanged(int16_t) {}

QString FormPicture::Get_File_Name_From_Url(const QString& Url) { return Url.mid(Url.lastIndexOf(u'/') + 1); }
