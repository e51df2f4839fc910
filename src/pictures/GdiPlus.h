#pragma once
// The bicubic picture loader (module modGDIPlusResize): reads any image file the image library can
// decode, draws it smoothly into a picture of a requested size over a background colour and hands
// it back as an ordinary picture object. The slide show uses it for PNG files, between a start and
// a stop of the module around each load cycle.
#include "platform/Picture.h"

#include <QString>
#include <cstdint>
#include <stdexcept>

namespace gdiplus {

/// A numbered error of a lower layer, raised to the caller that handles it: the number, the
/// module it comes from and a description, as the program reports errors.
class NumberedError : public std::runtime_error {
public:
    NumberedError(int number, QString source, QString description);

    int Number() const { return number_; }
    const QString& Source() const { return source_; }
    const QString& Description() const { return description_; }

private:
    int number_;
    QString source_;
    QString description_;
};

/// The error number and source of every failure of this module.
inline constexpr int kGdiPlusErrorNumber = 999;
inline const QString kGdiPlusErrorSource = QStringLiteral("GDI+ Module");

/// Opens a session of the module and returns its token (never 0). Sessions may overlap; pictures
/// load while at least one is open.
uint32_t Gdiplus_Start();

/// Closes the session of `Token`; an unknown or already closed token changes nothing.
void Gdiplus_Stop(uint32_t Token);

/// True while at least one session is open.
bool gdiplusRunning();

/// Loads `PicFile` and draws it into a new Width x Height picture filled with `BackColor`
/// (0x00BBGGRR, red in the low byte), with bicubic (smooth) scaling; transparent parts of the image
/// show the background. Width or Height -1 makes the picture the image's own size. With
/// `RetainRatio` the image keeps its proportions: it fills the box's width when the box is
/// relatively narrower than the image, else its height (sizes rounded half to even), and sits at the
/// top-left corner over the background. The image is decoded straight to the size it is drawn at
/// where its format allows (a JPEG's DCT scaled by the decoder, then a smooth finish), else decoded
/// whole and scaled once. A size of 0 or below (other than -1) gives the empty picture. Throws
/// NumberedError 999, source "GDI+ Module", description "Error loading picture " & PicFile, when no
/// session is open, when the file cannot be read or decoded, or when the picture cannot be
/// allocated.
platform::Picture LoadPictureGDIPlus(const QString& PicFile, int32_t Width, int32_t Height, uint32_t BackColor,
                                     bool RetainRatio);

/// The size an image of w x h takes inside a Width x Height box when its ratio is kept (see
/// LoadPictureGDIPlus); both box sides must be above 0.
struct TargetSize {
    int width;
    int height;
};
TargetSize retainedRatioSize(int w, int h, int32_t Width, int32_t Height);

} // namespace gdiplus
