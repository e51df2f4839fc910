/*
 * Splits a server reply into its pieces and reads the refusal, message, id and file name from
 * them. splitPieces runs first; the other functions take its list and look at pieces by position.
 */
#include "pictures/ServerReply.h"

#include <algorithm>

namespace server_reply {
namespace {
const QString kMarker = QStringLiteral("<P>");
}

QStringList splitPieces(const QString& reply)
{
    QStringList pieces;
    // Each closing marker becomes the next opening one, so "<P>a<P>b<P>" gives "a" and "b".
    qsizetype open = reply.indexOf(kMarker, 0, Qt::CaseInsensitive);
    // The size test stops the loop before another search once kMaxPieces pieces are held.
    while (open >= 0 && pieces.size() < kMaxPieces) {
        const qsizetype start = open + kMarker.size();
        const qsizetype close = reply.indexOf(kMarker, start, Qt::CaseInsensitive);
        if (close < 0)
            break;
        pieces.append(reply.mid(start, close - start));
        open = close;
    }
    return pieces;
}

bool isRefusal(const QStringList& pieces)
{
    const qsizetype scan = std::min<qsizetype>(pieces.size(), kRefusalScan);
    for (qsizetype i = 0; i < scan; ++i) {
        if (pieces[i].startsWith(QLatin1String("ERR"), Qt::CaseSensitive))
            return true;
    }
    return false;
}

std::optional<QString> serverMessage(const QStringList& pieces)
{
    // Seven characters are "outmsg" plus the separator, so a first piece of exactly seven carries
    // no text and keeps the previous message.
    if (pieces.isEmpty() || pieces[0].size() <= 7)
        return std::nullopt;
    const QString& first = pieces[0];
    if (!first.startsWith(QLatin1String("outmsg"), Qt::CaseSensitive))
        return QString();
    return first.mid(7); // the seventh character is the separator after "outmsg"
}

int16_t idFromPiece(const QString& piece)
{
    bool ok = false;
    // toShort fails on any non-digit or on a value outside the 16-bit range, and that failure
    // becomes 0.
    const short id = piece.trimmed().toShort(&ok, 10);
    return ok ? static_cast<int16_t>(id) : int16_t{0};
}

QString fileNameFromUrl(const QString& url)
{
    const qsizetype slash = url.lastIndexOf(u'/');
    return slash < 0 ? QString() : url.mid(slash + 1);
}

} // namespace server_reply
