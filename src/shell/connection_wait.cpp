// Start-up connection wait and the download-progress timer.
#include "shell/FormPicture.h"

void FormPicture::generalClock_Timer() {}

void FormPicture::utilityTmr_Timer() {}
