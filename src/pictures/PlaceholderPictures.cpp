/*
 * Fills show slots with placeholder pictures held by hidden controls of the main window.
 * loadPlaceholderPictures registers the resources and loads the three pictures into their
 * controls. storeFailedDownload and storeLoadError then copy one of those pictures into a slot
 * through storePlaceholder, so they must run after the load, since they copy whatever the control
 * holds at that moment.
 */
#include "pictures/PlaceholderPictures.h"

#include "platform/Controls.h"
#include "shell/FormPicture.h"

#include <QtCore/qglobal.h>

// Outside any namespace: the resource initialiser is a global symbol.
void initPictureResources()
{
    // The function-local static runs the registration once, however many callers reach this
    // function.
    static const bool registered = [] {
        Q_INIT_RESOURCE(pictures);
        return true;
    }();
    (void)registered;
}

namespace {

void storePlaceholder(FormPicture& f, int cnt, const platform::ImageBox* holder)
{
    // cnt is used unchecked as an index into all three slot arrays, and the thumbnail also shows
    // the placeholder, so each call replaces what Miniatura showed before.
    f.listIMAGEnotLoaded[cnt] = true;
    f.listIMAGE[cnt] = holder->picture();
    f.listImageProperties[cnt] = KIND_LOADED;
    f.Miniatura->setPicture(holder->picture());
}

} // namespace

void loadPlaceholderPictures(FormPicture& f)
{
    initPictureResources();
    f.ImageNonDisponibile->setPicture(platform::LoadPicture(QStringLiteral(":/pictures/not_available.png")));
    f.ErrLoadPicture->setPicture(platform::LoadPicture(QStringLiteral(":/pictures/load_error.png")));
    f.MessaggioAggiornate->setPicture(platform::LoadPicture(QStringLiteral(":/pictures/updated_notice.png")));
    platform::setWidth(f.Miniatura, 5205);
    platform::setHeight(f.Miniatura, 3900);
}

void storeFailedDownload(FormPicture& f, int cnt)
{
    storePlaceholder(f, cnt, f.ImageNonDisponibile);
}

void storeLoadError(FormPicture& f, int cnt)
{
    storePlaceholder(f, cnt, f.ErrLoadPicture);
}
