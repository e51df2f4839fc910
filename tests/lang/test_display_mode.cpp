// The translated display-mode word shown beside the mode icon.
#include "LangTestTree.h"
#include "lang/Language.h"
#include "lang/MessageTexts.h"

#include <gtest/gtest.h>

namespace {

// Holds one case: the mode text in the box, the 1-based language code, and the word expected
// beside the icon.
struct ModeWord {
    const char* mode;
    int lingua;
    const char* shown; // UTF-8
};

const ModeWord kWords[] = {
    {"Full_Screen", 1, "Full_Screen"},
    {"Full_Screen", 2, "Tutto_schermo"},
    {"Full_Screen", 3, "Plein_écran"},
    {"Full_Screen", 4, "Pleno_Video"},
    {"Normal", 1, "Normal"},
    {"Normal", 2, "In_scala"},
    {"Normal", 3, "Normal"},
    {"Normal", 4, "Dimensión Original"},
    // Only the exact full-screen word counts; anything else is the normal size.
    {"full_screen", 2, "In_scala"},
    {"Full_Screen ", 3, "Normal"},
    {"", 4, "Dimensión Original"},
};

// The word comes back by pointer, so an unknown language such as 999 can give null. Each listed
// case, including a wrong-case, blank-padded or empty mode text, gives a word.
TEST(DisplayModeWord, PerLanguageAndExactMatch)
{
    for (const ModeWord& c : kWords) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.lingua);
        const QString* word = displayModeWord(QString::fromUtf8(c.mode), c.lingua);
        ASSERT_NE(nullptr, word);
        EXPECT_EQ(QString::fromUtf8(c.shown), *word);
    }
    EXPECT_EQ(nullptr, displayModeWord(QStringLiteral("Full_Screen"), 999));
}

// The mode box keeps its own text and is hidden. The translated word goes into txtDisplay2.
TEST(ShowDisplayModeCaption, WritesTheWordAndHidesTheModeBox)
{
    for (const ModeWord& c : kWords) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.lingua);
        LangTestTree tree;
        auto* mode = tree.find<QLineEdit>("txtDisplay");
        mode->setText(QString::fromUtf8(c.mode));
        mode->show();
        Show_Display_Mode_Caption(tree.root.get(), c.lingua);
        EXPECT_TRUE(mode->isHidden());
        EXPECT_EQ(QString::fromUtf8(c.mode), mode->text());
        EXPECT_EQ(QString::fromUtf8(c.shown), tree.find<QLineEdit>("txtDisplay2")->text());
    }
}

// With an unknown language there is no word, so txtDisplay2 keeps the "built" text LangTestTree
// gave it. The mode box is hidden all the same.
TEST(ShowDisplayModeCaption, CodeOutsideTheFourKeepsTheShownWord)
{
    LangTestTree tree;
    auto* mode = tree.find<QLineEdit>("txtDisplay");
    mode->setText(QStringLiteral("Full_Screen"));
    mode->show();
    Show_Display_Mode_Caption(tree.root.get(), 999);
    EXPECT_TRUE(mode->isHidden());
    EXPECT_EQ(QStringLiteral("built"), tree.find<QLineEdit>("txtDisplay2")->text());
}

} // namespace
