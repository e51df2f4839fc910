#pragma once
// Rules of the start-up connection wait that need no window: the probe request, the marker its
// reply must hold, and the lines the wait writes above the status bar in each language.
#include <QString>
#include <optional>

namespace connection_wait {

/// The query that asks the picture server whether it is there (appended to the script address).
inline const QString kProbeQuery = QStringLiteral("p=1&x00=x8888");

/// The word a live server's probe reply holds (19 characters).
inline const QString kAliveMarker = QStringLiteral("CirroluxServerAlive");

/// True when the marker occurs anywhere in the reply, in any letter case.
bool hasAliveMarker(const QString& reply);

/// The waiting line for the language code followed by the count-down value; nullopt for a code
/// outside 1..4 (no language chosen yet), when no line is written.
std::optional<QString> waitingLine(int lingua, int countDown);

/// The line written when a reply came without the marker; nullopt for a code outside 1..4.
std::optional<QString> retryLine(int lingua);

/// The download progress line, e.g. "Loading Pictures from WEB... 3 of 12"; nullopt for a code
/// outside 1..4.
std::optional<QString> progressLine(int lingua, int loaded, int total);

} // namespace connection_wait
