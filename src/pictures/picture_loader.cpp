// The selected-picture loader.
#include "shell/FormPicture.h"

void FormPicture::Load_Selected_Pictures(int16_t, bool& Ok) { Ok = false; }
void FormPicture::Load_MeteoNetwork_Series(int&) {}
