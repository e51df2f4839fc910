#pragma once
// The picture server's reply format: plain text whose content is a run of pieces, each enclosed
// between two "<P>" markers. These rules need no window; QueryServer applies them to the main
// window's arrays.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace server_reply {

/// Most pieces one reply can hold: they fill the reply array's elements 0..2000.
inline constexpr int kMaxPieces = 2001;

/// Pieces the refusal test looks at: the elements a new query clears (0..1999).
inline constexpr int kRefusalScan = 2000;

/// The texts between consecutive "<P>" markers (found in any letter case), in order. Text before
/// the first and after the last marker is ignored; adjacent markers give an empty piece; a reply
/// without two markers gives no pieces. Pieces past kMaxPieces are dropped without being searched
/// for, so a huge reply costs one pass over its first kMaxPieces + 1 markers at most.
QStringList splitPieces(const QString& reply);

/// True when one of the first kRefusalScan pieces starts with "ERR" (upper case, no blank before):
/// the server refused the request.
bool isRefusal(const QStringList& pieces);

/// The server message carried by the first piece: "outmsg", one separator character, then the
/// text. nullopt (keep the previous message) when there is no piece or the first piece has 7
/// characters or fewer; an empty text when a longer first piece does not start with "outmsg".
std::optional<QString> serverMessage(const QStringList& pieces);

/// An id piece as a 16-bit whole number; 0 for anything else (not a whole decimal number, or out of
/// the 16-bit range). Blanks around the number are allowed.
int16_t idFromPiece(const QString& piece);

/// The part of a URL after its last "/"; empty when the URL ends with "/" or holds no "/".
QString fileNameFromUrl(const QString& url);

} // namespace server_reply
