// Catalogue synchronisation and the selection list.
#include "shell/FormPicture.h"

int16_t FormPicture::SyncServerCatalogue(int16_t) { return 0; }
void FormPicture::Fill_Selection_List() {}
void FormPicture::Add_To_ListIdCopyright(bool, int16_t) {}
void FormPicture::Image1_Click() {}
void FormPicture::Label11_Click() {}
void FormPicture::Unselect_All_Pictures() {}
