#pragma once
// Rules of the picture download that need no window: which extension an address gives its
// download file, the names of the download and animation-frame files, and what a downloaded
// picture may cost once decoded.
#include <QSize>
#include <QString>
#include <optional>

namespace pictures {

/// The text of `address` from its last "." to its end, "." included, exactly as written; nullopt
/// when the address has no ".".
std::optional<QString> addressExtension(const QString& address);

/// True for a plain extension: a "." followed by one or more ASCII letters and digits. Only such
/// an extension becomes part of a file name, so no address can choose where a file is written.
bool isPlainExtension(const QString& extension);

/// The download file of an extension: `imgPathPrefix` & extension.
QString downloadFileName(const QString& imgPathPrefix, const QString& extension);

/// The animation-frame file number `n`: `imgPathPrefix` & `stem` & n & extension.
QString frameFileName(const QString& imgPathPrefix, const QString& stem, int n, const QString& extension);

/// The most pixels a downloaded picture may have.
inline constexpr qint64 kMaxPicturePixels = 64LL * 1024 * 1024;

/// True when a downloaded picture of `size` (as its file header declares it) may be decoded: at
/// most kMaxPicturePixels, whatever size it is to be held at, and held at `heldSize` (32 bits per
/// pixel) it keeps the held pictures (`heldBytes`) within `budgetBytes`. An invalid size (the
/// header tells none) is left to the decoder, which fails on such a file anyway; an invalid
/// `heldSize` means the picture is held at its own size.
bool pictureFitsBudget(QSize size, QSize heldSize, qint64 heldBytes, qint64 budgetBytes);

} // namespace pictures
