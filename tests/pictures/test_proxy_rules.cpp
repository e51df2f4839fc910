// The proxy file, the password scramble and the address given to the transfers.
#include "pictures/ProxyRules.h"

#include "platform/TextCodec.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace pictures;

namespace {

TEST(ProxyScramble, IsItsOwnInverseAndKeepsTheFileReadable)
{
    // Byte 0 is left out, and each byte from 1 to 255 goes through fromAnsi on its own. The string
    // therefore holds 255 code-page characters, and the set check below expects all of them to
    // stay distinct after scrambling.
    QString everyByte;
    for (int b = 1; b < 256; ++b)
        everyByte += platform::fromAnsi(QByteArray(1, static_cast<char>(b)));
    const QString once = Scramble_Proxy_Password(everyByte);
    EXPECT_EQ(once.size(), everyByte.size());
    // Scrambling twice gives the input back, so one function serves both for writing the file and
    // for reading it.
    EXPECT_EQ(Scramble_Proxy_Password(once), everyByte);
    // A permutation: no two codes map to the same code.
    EXPECT_EQ(QSet<QChar>(once.begin(), once.end()).size(), everyByte.size());
    // Characters that decide how the file is read map to themselves.
    for (const QChar c : {u' ', u',', u'"', u'\t', u'\r', u'\n'})
        EXPECT_EQ(Scramble_Proxy_Password(QString(c)), QString(c));
    // An empty password stays empty, which is why a direct connection's file can show an empty
    // fourth line.
    EXPECT_EQ(Scramble_Proxy_Password(QString()), QString());
    // A password is never stored as typed.
    for (const char* word : {"secret", "Pa55w0rd!", "s3gr3tò"}) {
        const QString clear = QString::fromUtf8(word);
        // Each sample must change when scrambled and come back when scrambled again. The last
        // sample adds a non-ASCII character that is still in the code page.
        EXPECT_NE(Scramble_Proxy_Password(clear), clear) << word;
        EXPECT_EQ(Scramble_Proxy_Password(Scramble_Proxy_Password(clear)), clear) << word;
    }
    // Outside the code page: "?" first, then scrambled like any "?".
    EXPECT_EQ(Scramble_Proxy_Password(QStringLiteral("€✓")), Scramble_Proxy_Password(QStringLiteral("€?")));
}

TEST(ProxyFile, WrittenAndReadBack)
{
    // The password holds an inner blank and a double quote. Neither stands first nor at an end,
    // and the password has no comma, so scrambling alone must carry it through the file without
    // quotes.
    const ProxySettings proxy{QStringLiteral("proxy.lan"), QStringLiteral("3128"), QStringLiteral("anna"),
                              QStringLiteral("se cret\"x"), true};
    const QString text = proxyFileText(proxy);
    // Five lines, each ended by CR LF, the last one included: address, port, user name, the
    // scrambled password, then "1" for a proxy.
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

    // With enabled false, every value is written empty and the flag becomes "0", whatever the
    // boxes still hold.
    ProxySettings direct = proxy;
    direct.enabled = false;
    EXPECT_EQ(proxyFileText(direct), QStringLiteral("\r\n\r\n\r\n\r\n0\r\n"));
    // The direct file still parses, because it has all five fields; it only gives back empty
    // values.
    const auto none = parseProxyFile(proxyFileText(direct));
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->enabled);
    EXPECT_TRUE(none->address.isEmpty() && none->port.isEmpty() && none->userName.isEmpty() &&
                none->password.isEmpty());
}

TEST(ProxyFile, ValuesThatWouldBeCutOrSplitAreWrittenInQuotes)
{
    struct Case {
        const char* name;
        ProxySettings settings;
        QString text;
    };
    // Blanks and commas scramble to themselves, so the scrambled " pw,1 " still starts and ends
    // with a blank and holds a comma. It is therefore quoted in its scrambled form.
    const QString scrambledPadded = Scramble_Proxy_Password(QStringLiteral(" pw,1 "));
    // Quotes are expected only around a value that holds a comma or starts or ends with a blank or
    // tab. A double quote inside an otherwise plain value is written bare, and empty values leave
    // empty lines.
    const Case cases[] = {
        {"comma in each box",
         {"proxy,lan", "31,28", "an,na", "pw", true},
         "\"proxy,lan\"\r\n\"31,28\"\r\n\"an,na\"\r\n" + Scramble_Proxy_Password("pw") + "\r\n1\r\n"},
        {"blanks at the ends",
         {" proxy.lan", "80\t", " ", "pw", true},
         "\" proxy.lan\"\r\n\"80\t\"\r\n\" \"\r\n" + Scramble_Proxy_Password("pw") + "\r\n1\r\n"},
        {"password quoted in its scrambled form",
         {"h", "80", "u", " pw,1 ", true},
         "h\r\n80\r\nu\r\n\"" + scrambledPadded + "\"\r\n1\r\n"},
        {"quotes inside stay as they are",
         {"pro\"xy", "80\"", "u\"", "p", true},
         "pro\"xy\r\n80\"\r\nu\"\r\n" + Scramble_Proxy_Password("p") + "\r\n1\r\n"},
        {"empty values", {"", "", "", "", true}, "\r\n\r\n\r\n\r\n1\r\n"},
    };
    for (const Case& c : cases) {
        // Every case must first pass the save check. Only then is the written text expected to
        // read back field for field.
        EXPECT_FALSE(firstUnsavableValue(c.settings)) << c.name;
        EXPECT_EQ(proxyFileText(c.settings), c.text) << c.name;
        const auto back = parseProxyFile(c.text);
        ASSERT_TRUE(back) << c.name;
        EXPECT_EQ(back->address, c.settings.address) << c.name;
        EXPECT_EQ(back->port, c.settings.port) << c.name;
        EXPECT_EQ(back->userName, c.settings.userName) << c.name;
        EXPECT_EQ(back->password, c.settings.password) << c.name;
        EXPECT_TRUE(back->enabled) << c.name;
    }
}

// Every character of the code page, alone or at the start, inside or at the end of any value (the
// password through its scramble), either comes back from the file exactly or is refused; only a
// double quote is ever refused.
TEST(ProxyFile, EveryCharacterAnywhereReadsBackOrIsRefused)
{
    for (int b = 1; b < 256; ++b) {
        const QString c = platform::fromAnsi(QByteArray(1, static_cast<char>(b)));
        // Each character is tried alone, first, inside, last, before a comma and after a blank.
        // The last two shapes force the quoted form, so every character is also tried inside
        // quotes.
        for (const QString& value : {c, c + "x", "x" + c, "x" + c + "x", c + ",", " " + c}) {
            for (int box = 0; box < 4; ++box) {
                ProxySettings settings{"h", "80", "u", "p", true};
                // The pointers follow the file order. The index into this array is the number the
                // refusal's box is compared with below.
                QString* values[] = {&settings.address, &settings.port, &settings.userName, &settings.password};
                *values[box] = value;
                const auto refused = firstUnsavableValue(settings);
                // Every test character comes from the code page, so only the Quote reason can
                // appear here. It must name the very box that was changed.
                if (refused) {
                    ASSERT_TRUE(value.contains(u'"')) << b << " box " << box;
                    EXPECT_EQ(int(refused->box), box) << b;
                    EXPECT_EQ(refused->reason, UnsavableReason::Quote) << b;
                    continue;
                }
                // Anything accepted must parse back, with the proxy still on and all four values
                // equal.
                const auto back = parseProxyFile(proxyFileText(settings));
                ASSERT_TRUE(back) << b << " box " << box;
                EXPECT_TRUE(back->enabled) << b << " box " << box;
                EXPECT_EQ(QStringList({back->address, back->port, back->userName, back->password}),
                          QStringList({settings.address, settings.port, settings.userName, settings.password}))
                    << b << " box " << box;
            }
        }
    }
}

TEST(ProxyFile, FirstValueTheFileCannotGiveBackIsNamed)
{
    struct Case {
        const char* name;
        ProxySettings settings;
        std::optional<ProxyBox> box;
        UnsavableReason reason;
    };
    // In "the first box in file order", the port holds a quote before a trailing blank, the user
    // name leaves the code page, and the password starts with a quote. Port is expected because
    // the boxes are checked from address to password, and the first failing box wins whatever its
    // reason. A direct choice refuses nothing, since its file holds no values.
    const Case cases[] = {
        {"all fit", {"h", "80", "u", "p", true}, std::nullopt, {}},
        {"outside the code page",
         {"h", "80", QString::fromUtf8("usłer"), "p", true},
         ProxyBox::UserName,
         UnsavableReason::OutsideCodePage},
        {"password outside the code page",
         {"h", "80", "u", QString::fromUtf8("pass😀"), true},
         ProxyBox::Password,
         UnsavableReason::OutsideCodePage},
        {"port outside the code page",
         {"h", QString::fromUtf8("８０"), "u", "p", true},
         ProxyBox::Port,
         UnsavableReason::OutsideCodePage},
        {"quote first", {"\"h", "80", "u", "p", true}, ProxyBox::Address, UnsavableReason::Quote},
        {"quote with a comma", {"h", "80", "u", "p\",w", true}, ProxyBox::Password, UnsavableReason::Quote},
        {"the first box in file order",
         {"h", "8\"0 ", QString::fromUtf8("usłer"), "\"p", true},
         ProxyBox::Port,
         UnsavableReason::Quote},
        {"a direct connection saves no values",
         {"\"h", "80", QString::fromUtf8("usłer"), "p", false},
         std::nullopt,
         {}},
    };
    for (const Case& c : cases) {
        const auto refused = firstUnsavableValue(c.settings);
        // The refusal and the expected box must both be present or both absent; the reason is only
        // compared when a box is expected.
        ASSERT_EQ(refused.has_value(), c.box.has_value()) << c.name;
        if (!refused)
            continue;
        EXPECT_EQ(refused->box, *c.box) << c.name;
        EXPECT_EQ(refused->reason, c.reason) << c.name;
    }
}

TEST(ProxyFile, TellsTheTextsItGivesBackUnchanged)
{
    // A text fits when the file gives it back unchanged. A literal "?" fits, because only
    // characters outside the code page turn into it.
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
    // The fifth field is trimmed and must then be exactly "1". In the comma case, "a,b" splits
    // into "a" and "b", so the fields run a, b, 80, u, p, 1, and "p" lands fifth as the flag,
    // which turns the proxy off.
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
    // Each of these gives fewer than five fields: none, three lines, and four comma-split fields
    // on one line. Each must fail to parse.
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
