// The slide-show tick.
#include "shell/FormPicture.h"

void FormPicture::imgClock_Timer() {}
void FormPicture::Splitta5(const QString&) {}
void FormPicture::Show_WhoWeAre_Caption() {}
void FormPicture::ImageConnesso_Click() {}
