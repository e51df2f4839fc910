// Keys and signatures as standard base64: only the exact encoding of the expected length is read.
#include "platform/Base64.h"

#include <QString>

#include <gtest/gtest.h>

using namespace platform;

TEST(Base64, OnlyTheExactStandardEncodingOfTheLength)
{
    const QByteArray raw("\xfb\xff\x00\x10\x83", 5); // encodes with "+" and "/"
    ASSERT_EQ(raw.toBase64(), QByteArray("+/8AEIM="));
    const struct {
        const char* text;
        qsizetype size;
        bool read;
    } cases[] = {
        {"+/8AEIM=", 5, true},
        {"+/8AEIM=", 4, false}, // another length
        {"+/8AEIM=", 6, false},
        {"+/8AEIM", 5, false},      // padding missing
        {"-_8AEIM=", 5, false},     // the URL alphabet
        {" +/8AEIM=", 5, false},    // blanks
        {"+/8A\nEIM=", 5, false},   // a line break
        {"+/8AEIN=", 5, false},     // bits beyond the last byte set
        {"+/8AEIM==", 5, false},    // too much padding
        {"+/8AEIM=+/8A", 5, false}, // data after the padding
        {"", 0, true},
        {"", 5, false},
    };
    for (const auto& c : cases) {
        const auto bytes = fromBase64Exact(QString::fromLatin1(c.text), c.size);
        EXPECT_EQ(bytes.has_value(), c.read) << c.text << " / " << c.size;
        if (bytes) {
            EXPECT_EQ(*bytes, QByteArray::fromBase64(c.text)) << c.text;
        }
    }
    EXPECT_FALSE(fromBase64Exact(QStringLiteral("+/8AEIM\u20AC"), 5)) << "a character outside Latin-1";
}
