// Downloading one picture into a show slot and decoding it; the resets before a reload.
#include "shell/FormPicture.h"

#include "pictures/DownloadRules.h"
#include "pictures/GdiPlus.h"
#include "platform/Config.h"
#include "platform/Files.h"
#include "platform/MsgBox.h"
#include "platform/UrlDownload.h"

#include <unordered_map>

using namespace platform;
using namespace pictures;

namespace {

const QString kPng = QStringLiteral(".png");
const QString kPhp = QStringLiteral(".php");
const QString kGif = QStringLiteral(".gif");
constexpr int kLastFrameNumber = 99;
constexpr uint32_t kWhite = 0xFFFFFF;

// The file a slot decodes after its download: the download file, or for a page image "PHP.gif";
// nullopt when the slot decodes nothing.
std::optional<QString> fileToDecode(const FormPicture& f, int cnt, const QString& ext)
{
    if (ext != kPhp)
        return downloadFileName(f.paths.Img_Path_Prefix, ext);
    if (f.catalogue.listImageProperties[cnt] == KIND_PAGE_IMAGE)
        return joinPath(f.paths.Cirrolux_PHP_Dir, QStringLiteral("PHP.gif"));
    return std::nullopt;
}

// Bytes of the pictures the other slots hold; slots sharing one picture count it once.
qint64 heldPictureBytes(const FormPicture& f, int cnt)
{
    std::unordered_map<qint64, qint64> byPicture;
    for (int i = 0; i < kCatalogueSize; ++i) {
        const QImage& image = f.catalogue.listIMAGE[i].image();
        if (i != cnt && !image.isNull())
            byPicture[image.cacheKey()] = image.sizeInBytes();
    }
    qint64 total = 0;
    for (const auto& entry : byPicture)
        total += entry.second;
    return total;
}

// The size the slot's picture is to be held at, the size it is shown at (invalid: its own size);
// decided from the file's header before anything is decoded: nullopt for a picture too large in
// itself or, at that size, for the memory budget beside the pictures already held.
std::optional<QSize> affordableHeldSize(const FormPicture& f, int cnt, const QString& ext)
{
    const std::optional<QString> file = fileToDecode(f, cnt, ext);
    if (!file)
        return QSize();
    const QSize own = pictureFileSize(*file);
    const QSize held = f.shownStillSize(own);
    if (!pictureFitsBudget(own, held, heldPictureBytes(f, cnt), appConfig().picture_memory_bytes))
        return std::nullopt;
    return held;
}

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
    if (f.catalogue.listImageProperties[cnt] == KIND_PAGE_IMAGE)
        return kPhp;
    const std::optional<QString> ext = addressExtension(url);
    if (!ext || !isPlainExtension(*ext))
        return std::nullopt;
    return ext;
}

void storePicture(FormPicture& f, int cnt, const Picture& pic)
{
    f.catalogue.listIMAGE[cnt] = pic;
    f.showInPreview(pic);
}

// Copies an animation's file to the next frame file; false when the copy fails.
bool copyToFrameFile(FormPicture& f, const QString& from, const QString& ext)
{
    if (!copyFile(from, frameFileName(f.paths.Img_Path_Prefix, f.load.AniGif_Stem, f.load.cntAniGifFrame, ext)))
        return false;
    ++f.load.cntAniGifFrame;
    return true;
}

// A PNG drawn over white by the bicubic loader, straight at the size it is held at.
bool decodePng(FormPicture& f, int cnt, QSize held)
{
    const QString file = f.paths.Img_Path_Prefix + kPng;
    const bool ownSize = held.isEmpty();
    f.PngBuffer->setPicture(Picture());
    try {
        f.PngBuffer->setPicture(gdiplus::LoadPictureGDIPlus(file, ownSize ? -1 : held.width(),
                                                            ownSize ? -1 : held.height(), kWhite, false));
    } catch (const gdiplus::NumberedError&) {
        return false;
    }
    const QImage& drawn = f.PngBuffer->picture().image();
    storePicture(f, cnt, ownSize ? f.PngBuffer->picture() : Picture(drawn, pictureFileSize(file)));
    f.catalogue.listImageProperties[cnt] = KIND_LOADED;
    return true;
}

// The page image saved as PHP.gif; only a page-image slot takes it, any other keeps what it held.
bool decodePageImage(FormPicture& f, int cnt, QSize held)
{
    if (f.catalogue.listImageProperties[cnt] != KIND_PAGE_IMAGE)
        return true;
    const QString file = *fileToDecode(f, cnt, kPhp);
    f.catalogue.listImageProperties[cnt] = KIND_ANIMATED;
    const Picture pic = LoadPicture(file, held);
    if (pic.isNothing())
        return false;
    storePicture(f, cnt, pic);
    return copyToFrameFile(f, file, kGif);
}

bool decodeDownloaded(FormPicture& f, int cnt, const QString& ext, QSize held)
{
    const QString file = downloadFileName(f.paths.Img_Path_Prefix, ext);
    const Picture pic = LoadPicture(file, held);
    if (pic.isNothing())
        return false;
    storePicture(f, cnt, pic);
    int16_t& kind = f.catalogue.listImageProperties[cnt];
    if (kind == KIND_NEW)
        kind = KIND_LOADED;
    return kind != KIND_ANIMATED || copyToFrameFile(f, file, ext);
}

// Decodes the downloaded file into the slot by its extension (compared exactly), held at `held`
// (invalid: its own size); false on any decoding or copying failure.
bool decodeIntoSlot(FormPicture& f, int cnt, const QString& ext, QSize held)
{
    if (ext == kPng)
        return decodePng(f, cnt, held);
    if (ext == kPhp)
        return decodePageImage(f, cnt, held);
    return decodeDownloaded(f, cnt, ext, held);
}
} // namespace

// The thumbnail holds a picture larger than its box at the box's size, which it is shown at.
void FormPicture::showInPreview(const Picture& pic)
{
    const QSize box = Miniatura->size();
    const QSize held = pic.image().size();
    Miniatura->setPicture(held.width() > box.width() || held.height() > box.height() ? heldAt(pic, box) : pic);
}

void FormPicture::Load_JPG_GIF_PNG_On_Array(const QString& UrlImageToLoad, int cnt)
{
    if (cnt < 0 || cnt >= kCatalogueSize)
        return;
    placeDownloadPreview(*this);
    const std::optional<QString> ext = downloadExtension(*this, UrlImageToLoad, cnt);
    const bool downloaded = ext && DownloadFile(UrlImageToLoad, downloadFileName(paths.Img_Path_Prefix, *ext), *ext);
    const std::optional<QSize> held = downloaded ? affordableHeldSize(*this, cnt, *ext) : std::nullopt;
    if (!held) {
        storeFailedDownload(cnt);
        return;
    }
    catalogue.listIMAGEnotLoaded[cnt] = false;
    if (!decodeIntoSlot(*this, cnt, *ext, *held))
        storeLoadError(cnt);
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
    for (int i = 0; i <= 1999; ++i)
        catalogue.listImageProperties[i] = KIND_NEW;
    resetShowTimes();
    // A slot of kind 0 would be shown as a still picture, an animation as its first frame: the
    // next load fetches every slot again.
    load.picturesHeldFor.reset();
}

void FormPicture::resetShowTimes()
{
    for (int i = 0; i <= 1999; ++i)
        catalogue.listImageTime[i] = 100;
}

void FormPicture::Reset_Animation_Frames()
{
    const QString placeholder = joinPath(paths.App_Path, QStringLiteral("pic_not_available.gif"));
    for (int n = 1; n <= kLastFrameNumber; ++n) {
        const QString frame = frameFileName(paths.Img_Path_Prefix, load.AniGif_Stem, n, kGif);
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
