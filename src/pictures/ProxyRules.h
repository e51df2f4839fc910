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

/// The frame's four boxes, in the order the file holds their values.
enum class ProxyBox { Address, Port, UserName, Password };

/// Why a box's value cannot be saved so that the next start reads it back as typed.
enum class UnsavableReason {
    OutsideCodePage, ///< a character the Windows-1252 file cannot hold
    Quote,           ///< a double quote where the file's field reader cannot give it back
};

struct UnsavableValue {
    ProxyBox box;
    UnsavableReason reason;
};

/// Maps every character through a fixed byte substitution of the Windows-1252 code page that is its
/// own inverse, so one call scrambles and a second call restores. Blanks, control characters, the
/// comma and the double quote map to themselves, so a scrambled value never changes how the file's
/// fields are read; a character outside the code page becomes "?" first.
QString Scramble_Proxy_Password(const QString& S);

/// True when every character of `text` is one of the Windows-1252 code page the proxy file is
/// written in, so that the file gives it back unchanged.
bool fitsProxyFile(const QString& text);

/// The first box, in file order, whose value the file would not give back as typed; nullopt when all
/// would, and for a direct connection, which saves no values.
std::optional<UnsavableValue> firstUnsavableValue(const ProxySettings& settings);

/// The file's text: with a proxy the four values (the password scrambled) and "1", otherwise four
/// empty lines and "0"; every line ended by CR LF. A value that holds a comma or a line end, or
/// starts or ends with a blank, is written in double quotes so that it reads back whole; any other
/// value is written as it stands, as it always was. Only settings that firstUnsavableValue passes
/// read back as they were; a value it refuses is written as it stands.
QString proxyFileText(const ProxySettings& settings);

/// The settings read back with the comma/line field reader (a value holding a comma outside quotes,
/// as earlier versions wrote it, thus shifts the later fields); only a fifth field of exactly "1"
/// means a proxy. nullopt for a text of fewer than five fields.
std::optional<ProxySettings> parseProxyFile(const QString& text);

/// The proxy address given to the transfers: the address with ":" & port joined when the port is a
/// number from 1 to 65535 and the address names no port of its own; otherwise the address as typed.
QString proxyWithPort(const QString& address, const QString& port);

} // namespace pictures
