#include "pictures/ProxyRules.h"

#include "platform/FieldReader.h"
#include "platform/TextCodec.h"

#include <array>
#include <cstdint>

namespace pictures {

namespace {

/// The substitution: the printable ASCII characters other than the comma and the double quote, and
/// the code page's upper letters and signs (0xA1 to 0xFE), each set turned half-way round; every
/// other code is left alone.
constexpr std::array<std::uint8_t, 256> makeSubstitution()
{
    std::array<std::uint8_t, 256> table{};
    for (int b = 0; b < 256; ++b)
        table[b] = static_cast<std::uint8_t>(b);
    std::array<std::uint8_t, 94> set{};
    int n = 0;
    for (int b = 0x21; b <= 0x7E; ++b)
        if (b != ',' && b != '"')
            set[n++] = static_cast<std::uint8_t>(b);
    for (int i = 0; i < n; ++i)
        table[set[i]] = set[(i + n / 2) % n];
    n = 0;
    for (int b = 0xA1; b <= 0xFE; ++b)
        set[n++] = static_cast<std::uint8_t>(b);
    for (int i = 0; i < n; ++i)
        table[set[i]] = set[(i + n / 2) % n];
    return table;
}

constexpr std::array<std::uint8_t, 256> kSubstitution = makeSubstitution();

} // namespace

QString Scramble_Proxy_Password(const QString& S)
{
    QByteArray bytes = platform::toAnsi(S);
    for (char& c : bytes)
        c = static_cast<char>(kSubstitution[static_cast<std::uint8_t>(c)]);
    return platform::fromAnsi(bytes);
}

bool fitsProxyFile(const QString& text)
{
    return platform::fromAnsi(platform::toAnsi(text)) == text;
}

namespace {

constexpr ProxyBox kBoxes[] = {ProxyBox::Address, ProxyBox::Port, ProxyBox::UserName, ProxyBox::Password};

const QString& typedValue(const ProxySettings& settings, ProxyBox box)
{
    switch (box) {
    case ProxyBox::Address:
        return settings.address;
    case ProxyBox::Port:
        return settings.port;
    case ProxyBox::UserName:
        return settings.userName;
    case ProxyBox::Password:
        break;
    }
    return settings.password;
}

/// What the file holds for a box: the password scrambled, the other values as typed.
QString storedValue(const ProxySettings& settings, ProxyBox box)
{
    const QString& typed = typedValue(settings, box);
    return box == ProxyBox::Password ? Scramble_Proxy_Password(typed) : typed;
}

} // namespace

std::optional<UnsavableValue> firstUnsavableValue(const ProxySettings& settings)
{
    if (!settings.enabled)
        return std::nullopt;
    for (const ProxyBox box : kBoxes) {
        if (!fitsProxyFile(typedValue(settings, box)))
            return UnsavableValue{box, UnsavableReason::OutsideCodePage};
        // The scrambled password is what the reader meets, so it is the form that must read back.
        if (!platform::writtenField(storedValue(settings, box)))
            return UnsavableValue{box, UnsavableReason::Quote};
    }
    return std::nullopt;
}

QString proxyFileText(const ProxySettings& settings)
{
    const QString crlf = QStringLiteral("\r\n");
    if (!settings.enabled)
        return crlf + crlf + crlf + crlf + QStringLiteral("0") + crlf;
    QString text;
    for (const ProxyBox box : kBoxes) {
        const QString stored = storedValue(settings, box);
        text += platform::writtenField(stored).value_or(stored) + crlf;
    }
    return text + QStringLiteral("1") + crlf;
}

std::optional<ProxySettings> parseProxyFile(const QString& text)
{
    platform::FieldReader reader(text);
    std::array<QString, 5> fields;
    for (QString& field : fields) {
        auto next = reader.next();
        if (!next)
            return std::nullopt;
        field = *next;
    }
    return ProxySettings{fields[0], fields[1], fields[2], Scramble_Proxy_Password(fields[3]),
                         fields[4] == QStringLiteral("1")};
}

namespace {

/// True when the host part of a proxy address (after any "scheme://", before any "/") ends in a port.
bool namesPort(const QString& address)
{
    QStringView host(address);
    if (const qsizetype scheme = host.indexOf(u"://"); scheme >= 0)
        host = host.mid(scheme + 3);
    if (const qsizetype slash = host.indexOf(u'/'); slash >= 0)
        host = host.left(slash);
    if (host.startsWith(u'[')) // a bracketed IPv6 address: a port follows its "]"
        return host.mid(host.indexOf(u']') + 1).startsWith(u':');
    return host.contains(u':');
}

} // namespace

QString proxyWithPort(const QString& address, const QString& port)
{
    bool numeric = false;
    const int value = port.toInt(&numeric);
    if (address.isEmpty() || !numeric || value < 1 || value > 65535 || namesPort(address))
        return address;
    QString joined = address;
    QStringView rest(address);
    const qsizetype scheme = rest.indexOf(u"://");
    const qsizetype slash = address.indexOf(u'/', scheme >= 0 ? scheme + 3 : 0);
    joined.insert(slash >= 0 ? slash : address.size(), QStringLiteral(":") + QString::number(value));
    return joined;
}

} // namespace pictures
