/*
 * Names download files after an address's extension and decides whether a picture may be decoded
 * within the memory budget; the functions keep no state.
 */
#include "pictures/DownloadRules.h"

namespace pictures {

std::optional<QString> addressExtension(const QString& address)
{
    // Only the last dot counts, so "x.y/z" gives ".y/z", which isPlainExtension then refuses.
    const qsizetype dot = address.lastIndexOf(u'.');
    if (dot < 0)
        return std::nullopt;
    return address.mid(dot);
}

bool isPlainExtension(const QString& extension)
{
    if (extension.size() < 2 || extension[0] != u'.')
        return false;
    for (qsizetype i = 1; i < extension.size(); ++i) {
        const char16_t c = extension[i].unicode();
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
        if (!plain)
            return false;
    }
    return true;
}

QString downloadFileName(const QString& imgPathPrefix, const QString& extension)
{
    return imgPathPrefix + extension;
}

QString frameFileName(const QString& imgPathPrefix, const QString& stem, int n, const QString& extension)
{
    return imgPathPrefix + stem + QString::number(n) + extension;
}

bool pictureFitsBudget(QSize size, QSize heldSize, qint64 heldBytes, qint64 budgetBytes)
{
    if (!size.isValid())
        return true;
    const QSize held = heldSize.isValid() ? heldSize : size;
    const qint64 heldPixels = qint64{held.width()} * held.height();
    // Sides are widened to 64 bits before multiplying, so 40000 x 40000 gives 1,600,000,000
    // without overflow; a held 2000 x 1500 picture adds 12,000,000 bytes.
    return qint64{size.width()} * size.height() <= kMaxPicturePixels && heldBytes + heldPixels * 4 <= budgetBytes;
}

} // namespace pictures
