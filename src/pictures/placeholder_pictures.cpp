// The placeholder pictures of the slide show: the not-available picture (a failed download), the
// load-error picture (a failed decoding) and the updated notice, held by hidden controls of the
// main window, and the two ways a show slot takes a placeholder.
#include "shell/FormPicture.h"

#include "platform/Controls.h"

#include <QtCore/qglobal.h>

// Outside any namespace: the resource initialiser is a global symbol.
static void initPictureResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(pictures);
        return true;
    }();
    (void)registered;
}

namespace {
// Scaled once to the size it is shown at for as long as that size holds.
platform::Picture placeholderAsHeld(FormPicture& f, const platform::ImageBox* holder)
{
    const platform::Picture& whole = holder->picture();
    const QSize shown = f.shownStillSize(whole.ownSize());
    platform::Picture& held = f.placeholders.held[holder];
    if (held.image().size() != shown || held.ownSize() != whole.ownSize())
        held = platform::heldAt(whole, shown);
    return held;
}

void storePlaceholder(FormPicture& f, int cnt, const platform::ImageBox* holder)
{
    f.catalogue.listIMAGEnotLoaded[cnt] = true;
    f.catalogue.listIMAGE[cnt] = placeholderAsHeld(f, holder);
    f.catalogue.listImageProperties[cnt] = KIND_LOADED;
    f.showInPreview(holder->picture());
}
} // namespace

void FormPicture::loadPlaceholderPictures()
{
    initPictureResources();
    ImageNonDisponibile->setPicture(platform::LoadPicture(QStringLiteral(":/pictures/not_available.png")));
    ErrLoadPicture->setPicture(platform::LoadPicture(QStringLiteral(":/pictures/load_error.png")));
    MessaggioAggiornate->setPicture(platform::LoadPicture(QStringLiteral(":/pictures/updated_notice.png")));
    platform::setWidth(Miniatura, 5205);
    platform::setHeight(Miniatura, 3900);
}

void FormPicture::storeFailedDownload(int cnt)
{
    storePlaceholder(*this, cnt, ImageNonDisponibile);
}

void FormPicture::storeLoadError(int cnt)
{
    storePlaceholder(*this, cnt, ErrLoadPicture);
}
