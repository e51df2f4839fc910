// The server side of the picture-server query protocol: request parameters in, reply text out.
#pragma once

#include "Catalogue.h"

#include <map>
#include <string>
#include <string_view>

namespace picture_server {

// The word the connection probe's reply carries; the client looks for it in any case.
inline constexpr std::string_view kAliveMarker = "CirroluxServerAlive";

// The request's query parameters, already percent-decoded (name -> value, names may repeat).
using QueryParams = std::multimap<std::string, std::string>;

// Builds the reply to one query. A valid request has exactly the parameters p=1 and one x00
// whose value is a five-character tag, followed by an argument only for y2222:
//   x8888 probe           -> "<P>CirroluxServerAlive<P>"
//   x5555 server message  -> "<P>outmsg:" message "<P>", or "<P>no message<P>" when there is none
//   x4444 / x6666 / x7777 / x9999 -> one piece per row: URL / id / description / credit record
//   y2222[_id_id_..._]    -> the URLs of the given ids, in the order given
// A piece list is written as "<P>" piece "<P>" piece ... "<P>"; no rows give an empty reply.
// URLs have "{server}" replaced by `hostPort`. Anything else is refused with a single piece
// "ERR ..." naming the fault (unknown tag, malformed argument or parameters, unknown id).
std::string buildReply(const Catalogue& catalogue, std::string_view hostPort, const QueryParams& params);

} // namespace picture_server
