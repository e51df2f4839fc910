// Which help page a language opens, the window command of the document wrapper, what a shell result
// means, and the remote-help program and texts.
#include "shell/setup/HelpRules.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace setup;

// Languages 1 to 3 get their own prefix and keep the topic number. Language 4 always gets
// "/spa_help1.asp", whatever the topic.
TEST(HelpRules, PagePerLanguageAndTopic)
{
    const struct {
        int lingua;
        int page;
        const char* path;
    } cases[] = {
        {1, 1, "/eng_help1.asp"}, {1, 3, "/eng_help3.asp"}, {1, 6, "/eng_help6.asp"}, {2, 1, "/ita_help1.asp"},
        {2, 3, "/ita_help3.asp"}, {2, 6, "/ita_help6.asp"}, {3, 1, "/fra_help1.asp"}, {3, 3, "/fra_help3.asp"},
        {3, 6, "/fra_help6.asp"}, {4, 1, "/spa_help1.asp"}, {4, 3, "/spa_help1.asp"}, {4, 6, "/spa_help1.asp"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(helpPagePath(c.lingua, c.page), QString::fromLatin1(c.path)) << c.lingua << " " << c.page;
    // Any code outside 1 to 4 gives an empty optional. This includes 999, the value held before a
    // language is chosen.
    for (int lingua : {999, 0, 5, -1})
        EXPECT_FALSE(helpPagePath(lingua, HELP_GENERAL)) << lingua;
}

// shellWindowCommand derives the show command from the file, the style, the parameters and the
// directory. With no parameters and no directory it gives 1 for any style. An executable with a
// directory or with parameters gives 0, whatever the case of its extension. A document with
// parameters passes the style through, so "readme.txt" gets 3.
TEST(HelpRules, WindowCommand)
{
    const struct {
        const char* file;
        int style;
        const char* params;
        const char* dir;
        int command;
    } cases[] = {
        {"http://x/eng_help1.asp", 10, "", "", 1},
        {"TeamViewer.EXE", 10, "", "", 1}, // empty parameters and directory: always shown normally
        {"c:\\a\\TeamViewer.exe", 10, "", "c:\\a", 0},
        {"setup.Exe", 3, "-q", "", 0},
        {"readme.txt", 3, "-q", "", 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shellWindowCommand(QString::fromLatin1(c.file), c.style, QString::fromLatin1(c.params),
                                     QString::fromLatin1(c.dir)),
                  c.command)
            << c.file;
}

// Every result listed here counts as success, including -1. The failing codes below each map to an
// error number and a text.
TEST(HelpRules, ShellResults)
{
    for (int ok : {33, 42, -1})
        EXPECT_TRUE(shellSucceeded(ok)) << ok;
    // The constant is larger than int32_t can hold, so the cast makes it a negative number. Codes
    // without an error number of their own get this base plus the code; for example, result 11
    // gives base + 11.
    const int32_t base = static_cast<int32_t>(0x80040418u);
    const struct {
        int result;
        int32_t number;
        const char* description;
    } cases[] = {
        {0, 7, "Out of memory"},
        {2, 53, "File not found"},
        {3, 76, "Path not found"},
        {5, 75, "Path/file access error"},
        {8, 7, "Out of memory"},
        {11, base + 11, "The executable file is invalid or corrupt"},
        {26, 75, "A sharing violation occurred."},
        {27, base + 27, "This file type does not have a valid file association."},
        {28, 286, "The file could not be opened due to time out.  Please try again in a moment."},
        {29, 285, "The file could not be opened because the DDE transaction failed.  Please try again in a moment."},
        {30, 285,
         "The file could not be opened because the target application is busy.  Please try again in a moment."},
        {31, base + 31, "No application is associated with this file type."},
        {32, 48, "The specified dynamic-link library was not found."},
        {1, base + 1, "An error occurred occurred whilst trying to open or print the selected file."},
        {12, base + 12, "An error occurred occurred whilst trying to open or print the selected file."},
    };
    // Several codes share an outcome: 0 and 8 both give "Out of memory", 29 and 30 both give
    // number 285, and 1 and 12 fall back to the same generic text.
    for (const auto& c : cases) {
        EXPECT_FALSE(shellSucceeded(c.result)) << c.result;
        const ShellError e = shellErrorFor(c.result);
        EXPECT_EQ(e.number, c.number) << c.result;
        EXPECT_EQ(e.description, QString::fromLatin1(c.description)) << c.result;
    }
}

// Only language 2 selects TeamViewer.exe. Every other code, 999 included, selects
// TeamViewerEng.exe in the given folder.
TEST(HelpRules, RemoteHelpByLanguage)
{
    EXPECT_EQ(remoteHelpProgram(QStringLiteral("/p"), 2), QStringLiteral("/p/TeamViewer.exe"));
    for (int lingua : {1, 3, 4, 999})
        EXPECT_EQ(remoteHelpProgram(QStringLiteral("/p"), lingua), QStringLiteral("/p/TeamViewerEng.exe"));
    EXPECT_TRUE(remoteHelpNotice(2).startsWith(QStringLiteral("Stai per lanciare")));
    // The Italian notice is made of five lines joined by "\r\n".
    EXPECT_EQ(remoteHelpNotice(2).split(QStringLiteral("\r\n")).size(), 5);
    // French has no notice of its own and reuses the English one.
    EXPECT_EQ(remoteHelpNotice(3), remoteHelpNotice(1));
    EXPECT_EQ(remoteHelpNotice(1).split(QStringLiteral("\r\n")).at(1),
              QStringLiteral("It is freeware fon no profit use. "));
    // The missing-program message ends with the full path it was given.
    EXPECT_TRUE(
        remoteHelpMissing(1, QStringLiteral("/p/TeamViewerEng.exe")).endsWith(QStringLiteral("/p/TeamViewerEng.exe")));
}
