/*
 * Checks the start-up helpers case by case: the command line split at each dash into numbered
 * words with a count of messages, the test for a portable install folder and the root it yields,
 * and the credit text's spacing and version suffix.
 */
#include "shell/StartupRules.h"

#include <gtest/gtest.h>

using namespace startup;

// Only words 0 to 3 are compared; messages is the expected tooManyMessages.
struct SplitCase {
    const char* text;
    std::array<const char*, 4> firstWords;
    int messages;
};

TEST(SplitCommandLine, WordsAndMessages)
{
    // Spaces stay inside words, as "a b-c " gives "a b" and "c "; the counts show one message for
    // each dash from the tenth on, so ten dashes give 1 and twelve give 3.
    const SplitCase cases[] = {
        {"-DEBUG_CODE", {"", "DEBUG_CODE", "", ""}, 0},
        {"-DEBUG_CODE-NOSILENT", {"", "DEBUG_CODE", "NOSILENT", ""}, 0},
        {"a b-c ", {"a b", "c ", "", ""}, 0},
        {"DEBUG_CODE", {"DEBUG_CODE", "", "", ""}, 0},
        {"----------", {"", "", "", ""}, 1},
        {"-LOCALHOST---------", {"", "LOCALHOST", "", ""}, 1},
        {"------------x", {"", "", "", ""}, 3},
        {"", {"", "", "", ""}, 0},
    };
    for (const SplitCase& c : cases) {
        const SplitWords s = splitCommandLine(QString::fromUtf8(c.text));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(s.words[i], QString::fromUtf8(c.firstWords[i])) << c.text << " word " << i;
        EXPECT_EQ(s.tooManyMessages, c.messages) << c.text;
    }
}

TEST(SplitCommandLine, TextAfterTenthDashLandsInWordTenAndAfterEleventhIsDropped)
{
    // Eleven dashes: word 10 still gets "ten", "eleven" is kept in no word, and two messages are
    // counted.
    const SplitWords s = splitCommandLine(QStringLiteral("----------ten-eleven"));
    EXPECT_EQ(s.words[10], QStringLiteral("ten"));
    EXPECT_EQ(s.tooManyMessages, 2);
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(s.words[i].isEmpty());
}

TEST(PortableRoot, OnlyTheExactSuffixIsPortable)
{
    struct Case {
        const char* folder;
        const char* root;
        bool portable;
    } cases[] = {
        {"/opt/Tools/App/Cirrolux", "/opt/Tools/", true},
        {"/opt/Tools/App/CIRROLUX", "/opt/Tools/App/CIRROLUX", false},
        {"/opt/Tools/Cirrolux", "/opt/Tools/Cirrolux", false},
        {"/App/Cirrolux", "/", true},
        {"/opt/MyApp/Cirrolux", "/opt/MyApp/Cirrolux", false},
    };
    for (const Case& c : cases) {
        const PortableRoot r = portableRoot(QString::fromUtf8(c.folder));
        EXPECT_EQ(r.root, QString::fromUtf8(c.root)) << c.folder;
        EXPECT_EQ(r.portable, c.portable) << c.folder;
    }
}

TEST(CreditText, SpacesTheSiteHostAndAddsTheVersion)
{
    const QString text = creditText();
    EXPECT_TRUE(text.endsWith(QStringLiteral(" Ver. 6.1.1P "))) << text.toStdString();
    EXPECT_TRUE(text.startsWith(QStringLiteral("w w w . "))) << text.toStdString();
}
