// The window's side of the status bar (pictures/show/StatusBar.h): its layout followed by the slide
// show's start-up status text, and the hidden scale bar's change.
#include "shell/FormPicture.h"

#include "pictures/show/StatusBar.h"

void FormPicture::Disegna_Barra2()
{
    statusBar->layOut();
    slideShow.StatusText1 = slideShow.weAre + slideShow.Aggiornare + slideShow.LastUpdate;
    slideShow.StatusText2 = QStringLiteral(". . . ");
    Show_WhoWeAre_Caption();
}

void FormPicture::PotBar_Change()
{
    statusBar->Ratio_X_Y = statusBar->PotBarValue / 10.0;
    Disegna_Barra2();
}
