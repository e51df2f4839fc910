// The proxy file, the password scramble and the address given to the transfers.
#include "pictures/ProxyRules.h"

#include "platform/TextCodec.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace pictures;

namespace {

TEST(ProxyScramble, IsItsOwnInverseAndKeepsTheFileReadable)
{
    QString everyByte;
    for (int b = 1; b < 256; ++b)
        everyByte += platform::fromAnsi(QByteArray(1, static_cast<char>(b)));
    const QString once = Scramble_Proxy_Password(everyByte);
    EXPECT_EQ(once.size(), everyByte.size());
    EXPECT_EQ(Scramble_Proxy_Password(once), everyByte);
    // A permutation: no two codes map to the same code.
    EXPECT_EQ(QSet<QChar>(once.begin(), once.end()).size(), everyByte.size());
    // Characters that decide how the file is read map to themselves.
    for (const QChar c : {u' ', u',', u'"', u'\t', u'\r', u'\n'})
        EXPECT_EQ(Scramble_Proxy_Password(QString(c)), QString(c));
    EXPECT_EQ(Scramble_Proxy_Password(QString()), QString());
    // A password is never stored as typed.
    for (const char* word : {"secret", "Pa55w0rd!", "s3gr3tò"}) {
        const QString clear = QString::fromUtf8(word);
        EXPECT_NE(Scramble_Proxy_Password(clear), clear) << word;
        EXPECT_EQ(Scramble_Proxy_Password(Scramble_Proxy_Password(clear)), clear) << word;
    }
    // Outside the code page: "?" first, then scrambled like any "?".
    EXPECT_EQ(Scramble_Proxy_Password(QStringLiteral("€✓")), Scramble_Proxy_Password(QStringLiteral("€?")));
}

TEST(ProxyFile, WrittenAndReadBack)
{
    const ProxySettings proxy{QStringLiteral("proxy.lan"), QStringLiteral("3128"), QStringLiteral("anna"),
                              QStringLiteral("se cret\"x"), true};
    const QString text = proxyFileText(proxy);
    EXPECT_EQ(text, QStringLiteral("proxy.lan\r\n3128\r\nanna\r\n") + Scramble_Proxy_Password(proxy.password) +
                        QStringLiteral("\r\n1\r\n"));
    EXPECT_FALSE(text.contains(QStringLiteral("se cret")));
    const auto back = parseProxyFile(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->address, proxy.address);
    EXPECT_EQ(back->port, proxy.port);
    EXPECT_EQ(back->userName, proxy.userName);
    EXPECT_EQ(back->password, proxy.password);
    EXPECT_TRUE(back->enabled);

    ProxySettings direct = proxy;
    direct.enabled = false;
    EXPECT_EQ(proxyFileText(direct), QStringLiteral("\r\n\r\n\r\n\r\n0\r\n"));
    const auto none = parseProxyFile(proxyFileText(direct));
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->enabled);
    EXPECT_TRUE(none->address.isEmpty() && none->port.isEmpty() && none->userName.isEmpty() &&
                none->password.isEmpty());
}

TEST(ProxyFile, TellsTheTextsItGivesBackUnchanged)
{
    const std::pair<const char*, bool> cases[] = {
        {"", true},         {"plain-Pa55!", true}, {"€šœŸ ÿ", true}, {"?", true},
        {"\xc2\x81", true}, // the code page's gaps
        {"łódź", false},    {"пароль", false},     {"密码", false},  {"a😀", false},
    };
    for (const auto& [text, fits] : cases)
        EXPECT_EQ(fitsProxyFile(QString::fromUtf8(text)), fits) << text;
}

TEST(ProxyFile, OnlyAnExactOneInTheFifthFieldMeansAProxy)
{
    struct Case {
        const char* text;
        bool enabled;
        const char* address;
    };
    const Case cases[] = {
        {"h\r\n80\r\nu\r\np\r\n1\r\n", true, "h"},
        {"h\r\n80\r\nu\r\np\r\n 1 \r\n", true, "h"}, // blanks around a field are dropped
        {"h\r\n80\r\nu\r\np\r\n0\r\n", false, "h"},
        {"h\r\n80\r\nu\r\np\r\n\r\n", false, "h"},
        {"h\r\n80\r\nu\r\np\r\nyes\r\n", false, "h"},
        {"h\r\n80\r\nu\r\np\r\n01\r\n", false, "h"},
        {"h\r\n80\r\nu\r\np\r\n1", true, "h"},        // no line end at the very end
        {"a,b\r\n80\r\nu\r\np\r\n1\r\n", false, "a"}, // a comma shifts the later fields: "p" is the flag
        {"\"a,b\"\r\n80\r\nu\r\np\r\n1\r\n", true, "a,b"},
    };
    for (const Case& c : cases) {
        const auto read = parseProxyFile(QString::fromUtf8(c.text));
        ASSERT_TRUE(read) << c.text;
        EXPECT_EQ(read->enabled, c.enabled) << c.text;
        EXPECT_EQ(read->address, QString::fromUtf8(c.address)) << c.text;
    }
    for (const char* shortText : {"", "h\r\n80\r\nu\r\n", "h,80,u,p"})
        EXPECT_FALSE(parseProxyFile(QString::fromUtf8(shortText))) << shortText;
}

TEST(ProxyAddress, PortJoinedOnlyWhenTheAddressHasNone)
{
    struct Case {
        const char* address;
        const char* port;
        const char* result;
    };
    const Case cases[] = {
        {"proxy.lan", "3128", "proxy.lan:3128"},
        {"proxy.lan:8080", "3128", "proxy.lan:8080"},
        {"http://proxy.lan", "3128", "http://proxy.lan:3128"},
        {"http://proxy.lan/", "3128", "http://proxy.lan:3128/"},
        {"http://proxy.lan:81/", "3128", "http://proxy.lan:81/"},
        {"127.0.0.1", "80", "127.0.0.1:80"},
        {"[::1]", "3128", "[::1]:3128"},
        {"[::1]:81", "3128", "[::1]:81"},
        {"proxy.lan", "", "proxy.lan"},
        {"proxy.lan", "abc", "proxy.lan"},
        {"proxy.lan", "0", "proxy.lan"},
        {"proxy.lan", "65536", "proxy.lan"},
        {"", "3128", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(proxyWithPort(QString::fromUtf8(c.address), QString::fromUtf8(c.port)), QString::fromUtf8(c.result))
            << c.address << " " << c.port;
}

} // namespace
