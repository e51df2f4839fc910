// Downloading one picture into a show slot and decoding it; the resets before a reload.
#include "shell/FormPicture.h"

#include "pictures/DownloadRules.h"
#include "pictures/GdiPlus.h"
#include "pictures/PlaceholderPictures.h"
#include "platform/Files.h"
#include "platform/MsgBox.h"
#include "platform/UrlDownload.h"

using namespace platform;
using namespace pictures;

namespace {

const QString kPng = QStringLiteral(".png");
const QString kPhp = QStringLiteral(".php");
const QString kGif = QStringLiteral(".gif");
constexpr int kLastFrameNumber = 99;
constexpr uint32_t kWhite = 0xFFFFFF;

void placeDownloadPreview(FormPicture& f)
{
    setLeft(f.Miniatura, 0);
    setTop(f.Miniatura, 0);
    f.Miniatura->setVisible(true);
    f.Miniatura->raise();
    setLeft(f.DownloadPreview, 0);
    setTop(f.DownloadPreview, 3900);
    f.DownloadPreview->setVisible(true);
    f.DownloadPreview->raise();
    setLeft(f.PngBuffer, 0);
    setTop(f.PngBuffer, 5000);
    f.PngBuffer->setVisible(false);
}

// The extension the download file takes, or nullopt when the address gives no plain one.
std::optional<QString> downloadExtension(const FormPicture& f, const QString& url, int cnt)
{
    if (f.listImageProperties[cnt] == KIND_PAGE_IMAGE)
        return kPhp;
    const std::optional<QString> ext = addressExtension(url);
    if (!ext || !isPlainExtension(*ext))
        return std::nullopt;
    return ext;
}

void storePicture(FormPicture& f, int cnt, const Picture& pic)
{
    f.listIMAGE[cnt] = pic;
    f.Miniatura->setPicture(pic);
}

// Copies an animation's file to the next frame file; false when the copy fails.
bool copyToFrameFile(FormPicture& f, const QString& from, const QString& ext)
{
    if (!copyFile(from, frameFileName(f.Img_Path_Prefix, f.AniGif_Stem, f.cntAniGifFrame, ext)))
        return false;
    ++f.cntAniGifFrame;
    return true;
}

bool decodePng(FormPicture& f, int cnt)
{
    f.PngBuffer->setPicture(Picture());
    try {
        f.PngBuffer->setPicture(gdiplus::LoadPictureGDIPlus(f.Img_Path_Prefix + kPng, -1, -1, kWhite, false));
    } catch (const gdiplus::NumberedError&) {
        return false;
    }
    storePicture(f, cnt, f.PngBuffer->picture());
    f.listImageProperties[cnt] = KIND_LOADED;
    return true;
}

// The page image saved as PHP.gif; only a page-image slot takes it, any other keeps what it held.
bool decodePageImage(FormPicture& f, int cnt)
{
    if (f.listImageProperties[cnt] != KIND_PAGE_IMAGE)
        return true;
    f.listImageProperties[cnt] = KIND_ANIMATED;
    const QString file = joinPath(f.Cirrolux_PHP_Dir, QStringLiteral("PHP.gif"));
    const Picture pic = LoadPicture(file);
    if (pic.isNothing())
        return false;
    storePicture(f, cnt, pic);
    return copyToFrameFile(f, file, kGif);
}

bool decodeDownloaded(FormPicture& f, int cnt, const QString& ext)
{
    const QString file = downloadFileName(f.Img_Path_Prefix, ext);
    const Picture pic = LoadPicture(file);
    if (pic.isNothing())
        return false;
    storePicture(f, cnt, pic);
    int16_t& kind = f.listImageProperties[cnt];
    if (kind == KIND_NEW)
        kind = KIND_LOADED;
    return kind != KIND_ANIMATED || copyToFrameFile(f, file, ext);
}

// Decodes the downloaded file into the slot by its extension (compared exactly); false on any
// decoding or copying failure.
bool decodeIntoSlot(FormPicture& f, int cnt, const QString& ext)
{
    if (ext == kPng)
        return decodePng(f, cnt);
    if (ext == kPhp)
        return decodePageImage(f, cnt);
    return decodeDownloaded(f, cnt, ext);
}

} // namespace

void FormPicture::Load_JPG_GIF_PNG_On_Array(const QString& UrlImageToLoad, int cnt)
{
    if (cnt < 0 || cnt >= kCatalogueSize)
        return;
    placeDownloadPreview(*this);
    const std::optional<QString> ext = downloadExtension(*this, UrlImageToLoad, cnt);
    if (!ext || !DownloadFile(UrlImageToLoad, downloadFileName(Img_Path_Prefix, *ext), *ext)) {
        storeFailedDownload(*this, cnt);
        return;
    }
    listIMAGEnotLoaded[cnt] = false;
    if (!decodeIntoSlot(*this, cnt, *ext))
        storeLoadError(*this, cnt);
}

bool FormPicture::DownloadFile(const QString& url, const QString& LOCALFILENAME, const QString& Estensione)
{
    DeleteUrlCacheEntry(url);
    if (Estensione.trimmed() != kPhp)
        return URLDownloadToFile(url, LOCALFILENAME);
    return true;
}

void FormPicture::Reset_Image_Props_Times()
{
    for (int i = 0; i <= 1999; ++i) {
        listImageProperties[i] = KIND_NEW;
        listImageTime[i] = 100;
    }
}

void FormPicture::Reset_Animation_Frames()
{
    const QString placeholder = joinPath(App_Path, QStringLiteral("pic_not_available.gif"));
    for (int n = 1; n <= kLastFrameNumber; ++n) {
        const QString frame = frameFileName(Img_Path_Prefix, AniGif_Stem, n, kGif);
        if (!fileExists(frame))
            return;
        // The copy replaces the frame whole, so a failure leaves the old frame rather than none.
        if (!fileExists(placeholder) || !copyFile(placeholder, frame)) {
            MsgBox(QStringLiteral("ERROR! \r\nFile ") + placeholder + QStringLiteral(" MISSING \r\nProgram Quit"),
                   vbOKOnly);
            return;
        }
    }
}
