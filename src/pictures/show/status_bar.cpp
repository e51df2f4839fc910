// The status bar.
#include "shell/FormPicture.h"

void FormPicture::Disegna_Barra2() {}
void FormPicture::Nascondi_Barra() {}
void FormPicture::Esponi_Barra() {}
void FormPicture::PotBar_Change() {}
std::array<QWidget*, 10> FormPicture::statusBarControls() const { return {}; }
