#pragma once
// The placeholder pictures of the slide show: the not-available picture (a failed download), the
// load-error picture (a failed decoding) and the updated notice, held by hidden controls of the
// main window, and the two ways a show slot takes a placeholder.
class FormPicture;

/// Registers the pictures library's resources; safe to call more than once.
void initPictureResources();

/// Loads the placeholder pictures into ImageNonDisponibile, ErrLoadPicture and MessaggioAggiornate
/// and gives the thumbnail Miniatura its size (5205 x 3900 twips). Called once by the window's
/// constructor; a picture missing from the resources leaves its control empty.
void loadPlaceholderPictures(FormPicture& f);

/// Slot `cnt` after a failed download: the not-available picture, listIMAGEnotLoaded True, kind 1,
/// shown in the thumbnail.
void storeFailedDownload(FormPicture& f, int cnt);

/// Slot `cnt` after a failed decoding or copy: the load-error picture, listIMAGEnotLoaded True,
/// kind 1, shown in the thumbnail.
void storeLoadError(FormPicture& f, int cnt);
