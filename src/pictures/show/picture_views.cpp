// The picture views.
#include "shell/FormPicture.h"

void FormPicture::Show_Picture(const platform::Picture&) {}
void FormPicture::Calc_Ratio(int32_t A, int32_t B, double& R) { R = static_cast<double>(A) / B; }
void FormPicture::Show_Image_View() {}
void FormPicture::Show_AniGif_View() {}
void FormPicture::Show_Web_View() {}
void FormPicture::Disable_AniGif_AutoStart() {}
