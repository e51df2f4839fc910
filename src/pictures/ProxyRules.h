#pragma once
// The proxy settings file (five lines: address, port, user, scrambled password, "1" for a proxy or
// "0" for a direct connection), the password scramble, and the proxy address the transfers use.
#include <QString>
#include <optional>

namespace pictures {

/// What the connection frame holds and the proxy file stores.
struct ProxySettings {
    QString address;
    QString port;
    QString userName;
    QString password; ///< in clear; only the file holds it scrambled
    bool enabled = false;
};

/// Maps every character through a fixed byte substitution of the Windows-1252 code page that is its
/// own inverse, so one call scrambles and a second call restores. Blanks, control characters, the
/// comma and the double quote map to themselves, so a scrambled value never changes how the file's
/// fields are read; a character outside the code page becomes "?" first.
QString Scramble_Proxy_Password(const QString& S);

/// True when every character of `text` is one of the Windows-1252 code page the proxy file is
/// written in, so that the file gives it back unchanged.
bool fitsProxyFile(const QString& text);

/// The file's text: with a proxy the four values (the password scrambled) and "1", otherwise four
/// empty lines and "0"; every line ended by CR LF.
QString proxyFileText(const ProxySettings& settings);

/// The settings read back with the comma/line field reader (a value holding a comma thus shifts
/// the later fields); only a fifth field of exactly "1" means a proxy. nullopt for a text of fewer
/// than five fields.
std::optional<ProxySettings> parseProxyFile(const QString& text);

/// The proxy address given to the transfers: the address with ":" & port joined when the port is a
/// number from 1 to 65535 and the address names no port of its own; otherwise the address as typed.
QString proxyWithPort(const QString& address, const QString& port);

} // namespace pictures
