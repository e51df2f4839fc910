// The caption table and its application to the controls by language code.
#include "LangTestTree.h"
#include "lang/CaptionTable.h"
#include "lang/Language.h"

#include <QGroupBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Holds what one caption-table row must be: the control's name, its kind, and the tab index. The
// tab index is -1 for every row that is not a tab caption.
struct Target {
    const char* name;
    CaptionKind kind;
    int tab;
};

// These one-letter aliases keep each kTargets row short. T is a tab caption, C is a control's
// caption and P is a tool tip.
constexpr CaptionKind T = CaptionKind::TabCaption;
constexpr CaptionKind C = CaptionKind::Caption;
constexpr CaptionKind P = CaptionKind::ToolTip;

// Every control the table writes, in writing order.
const Target kTargets[] = {
    {"SSTCfg", T, 0},
    {"SSTCfg", T, 2},
    {"SSTCfg", T, 3},
    {"SSTCfg", T, 4},
    {"TextTools", C, -1},
    {"TextTool5", C, -1},
    {"TextTool4", C, -1},
    {"TextTool3", C, -1},
    {"TextTool2", C, -1},
    {"TextTool1", C, -1},
    {"SSTCfg_salvaConfig2", C, -1},
    {"IcoSwapSST02", C, -1},
    {"TextDisplayTimers3", C, -1},
    {"TextDisplayTimers1", C, -1},
    {"TextDisplayTimers0", C, -1},
    {"TextDisplayTimers", C, -1},
    {"SSTCfg_Aggiorna2", C, -1},
    {"textSeconds", C, -1},
    {"SSTCfg_Download2", C, -1},
    {"TextMinuts", C, -1},
    {"dyMode2", C, -1},
    {"SSTCfg_cmdConferma2", C, -1},
    {"IcoSwapSST22", C, -1},
    {"TextPictureSelection3", C, -1},
    {"TextPictureSelection1", C, -1},
    {"TextPictureSelection0", C, -1},
    {"TextPictureSelection", C, -1},
    {"IcoSwapSST32", C, -1},
    {"TextRunExit3", C, -1},
    {"TextRunExit1", C, -1},
    {"TextRunExit0", C, -1},
    {"TextRunExit", C, -1},
    {"IcoHelpTools2", C, -1},
    {"helpEsegui2", C, -1},
    {"helpImg2", C, -1},
    {"helpTime2", C, -1},
    {"SSTCfg_ExitProgram2", C, -1},
    {"qpxStatusBar2", C, -1},
    {"Cleanup2", C, -1},
    {"SSTCfg_FileUser2", C, -1},
    {"SSTCfg_resetUserImg2", C, -1},
    {"SSTCfg_Backupconf", C, -1},
    {"SSTCfg_Loadconf", C, -1},
    {"btWait", P, -1},
    {"btSetup", P, -1},
    {"btTermina", P, -1},
    {"btHelp", P, -1},
    {"ImageDisconnesso", P, -1},
    {"ImageConnesso", P, -1},
};

// Compares the table with kTargets row by row, so a missing, extra or reordered row fails. The
// size is asserted first so the loop never reads past the end of kTargets. Every language text of
// every row must also be non-empty.
TEST(CaptionTable, WritesEveryTargetOnceInItsOrder)
{
    const auto& table = captionTable();
    ASSERT_EQ(std::size(kTargets), table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        // Reports the row 1-based, the same numbering kExact and the failure messages use.
        SCOPED_TRACE(i + 1);
        EXPECT_STREQ(kTargets[i].name, table[i].target);
        EXPECT_EQ(kTargets[i].kind, table[i].kind);
        EXPECT_EQ(kTargets[i].tab, table[i].tab);
        for (const QString& text : table[i].texts)
            EXPECT_FALSE(text.isEmpty());
    }
}

// Names one exact text by 1-based row and 1-based language. For example, {2, 3, ...} is checked
// against captionTable()[1].texts[2].
struct ExactText {
    int row;
    int lingua;
    const char* text; // UTF-8
};

// Forms that are easy to smooth away: blanks, spellings, stray characters.
const ExactText kExact[] = {
    {1, 4, "Temporizador Pictures"},
    {2, 1, "Picture   Selection"},
    {2, 2, "Scelta   Immagini"},
    {2, 3, "Choix des images"},
    {2, 4, "Selección Imaginas "},
    {3, 1, "Run / Exit"},
    {3, 4, "Inicio Fin"},
    {3, 3, "Démarrer arrêter"},
    {12, 4, "Timer Diapositive"},
    {19, 4, "Temporiz. Conexión "},
    {20, 1, "(minuts)"},
    {22, 3, "Lancer diaporama "},
    {28, 1, "Run - Exit"},
    {32, 1, "Run - Exit"},
    {28, 4, "Inicio Finir"},
    {32, 4, "Inicio Finir"},
    {42, 4, "Backup Colección ."},
    {43, 4, "Load_File Colección "},
    {44, 1, "Wait...\""},
    {44, 2, "Attendere...\""},
    {44, 3, "Veuillez patienter...\""},
    {44, 4, "Esperar...\""},
    {49, 3, "Connexion activê"},
    {4, 3, "Outils - Language"},
    {38, 3, "About"},
    {40, 3, "Ajout Image personnali."},
};

// Each expected text goes through QString::fromUtf8, so accented letters compare as characters.
// Doubled blanks, trailing blanks and stray quotes have to match exactly.
TEST(CaptionTable, KeepsTheUnusualFormsExactly)
{
    for (const ExactText& c : kExact) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " language " << c.lingua);
        EXPECT_EQ(QString::fromUtf8(c.text), captionTable()[c.row - 1].texts[c.lingua - 1]);
    }
    // The accents are real characters, not bytes: e with circumflex, one character.
    const QString active = captionTable()[48].texts[2];
    // Row 49 in French reads "Connexion activê", which is 9 + 1 + 6 = 16 characters. A byte-wise
    // read of the UTF-8 would make the final ê two bytes and the size 17.
    EXPECT_EQ(16, active.size());
    EXPECT_EQ(QChar(0x00EA), active.back());
    // Row 44 in English is Wait..." with its trailing quote. That is 8 characters: four letters,
    // three dots and the quote.
    EXPECT_EQ(8, captionTable()[43].texts[0].size());
}

// Applies French and asserts that every control shows column 3, then switches to English. Every
// row must end showing its English text. Any row whose French differs from its English must not
// still show the French, so the second call overwrites all of the first one's work.
TEST(ApplyLanguage, FrenchThenEnglishLeavesNoFrenchText)
{
    LangTestTree tree;
    Apply_Language(tree.root.get(), 3);
    for (const CaptionRow& row : captionTable())
        ASSERT_EQ(row.texts[2], tree.shown(row)) << row.target;

    Apply_Language(tree.root.get(), 1);
    for (const CaptionRow& row : captionTable()) {
        SCOPED_TRACE(row.target);
        EXPECT_EQ(row.texts[0], tree.shown(row));
        // A row whose French and English texts are equal cannot tell the two apart, so only
        // differing rows are checked.
        if (row.texts[2] != row.texts[0]) {
            EXPECT_NE(row.texts[2], tree.shown(row));
        }
    }
    // Tab 2 takes row 2's English caption, triple blanks included.
    EXPECT_EQ(QStringLiteral("Picture   Selection"), tree.tabs->tabText(2));
    EXPECT_EQ(QStringLiteral("built 1"), tree.tabs->tabText(1)); // tab 1 is not translated
    EXPECT_EQ(QStringLiteral("Connection Active"), tree.find("ImageConnesso")->toolTip());
}

// Each language gets a fresh tree so no other language's text is left behind. Applying the same
// code twice must give exactly what one application gives.
TEST(ApplyLanguage, EachLanguageWritesItsColumnAndTheSameTwiceIsStable)
{
    for (int lingua = 1; lingua <= 4; ++lingua) {
        SCOPED_TRACE(lingua);
        LangTestTree tree;
        Apply_Language(tree.root.get(), lingua);
        Apply_Language(tree.root.get(), lingua);
        for (const CaptionRow& row : captionTable())
            EXPECT_EQ(row.texts[lingua - 1], tree.shown(row)) << row.target;
    }
}

// Starting on tab 1 makes every switch visible to currentChanged. The recorded order is 0, 2, 3,
// 4, the order of the tab-caption rows. Tab 1 has no row, so it is never selected, and the last
// selection, tab 4, stays current.
TEST(ApplyLanguage, SelectsEachTranslatedTabAndEndsOnTheToolsTab)
{
    LangTestTree tree;
    tree.tabs->setCurrentIndex(1);
    QList<int> selected;
    QObject::connect(tree.tabs, &QTabWidget::currentChanged, [&selected](int tab) { selected.append(tab); });
    Apply_Language(tree.root.get(), 2);
    EXPECT_EQ((QList<int>{0, 2, 3, 4}), selected);
    EXPECT_EQ(4, tree.tabs->currentIndex());
}

// For codes outside 1..4 every control keeps what LangTestTree built, and the current tab stays 1.
// The clear-selection label still reads the English text and the Tools marker is still hidden, so
// that part runs whatever the code.
TEST(ApplyLanguage, CodeOutsideTheFourChangesNoCaptionButStillWritesTheHelpLabel)
{
    for (int lingua : {999, 0, 5, 7, -1}) {
        SCOPED_TRACE(lingua);
        LangTestTree tree;
        tree.tabs->setCurrentIndex(1);
        Apply_Language(tree.root.get(), lingua);
        for (const CaptionRow& row : captionTable()) {
            // Gives the text LangTestTree gave each kind before any language: "built N" for tab N,
            // "built" for a caption label, and an empty tool tip.
            const QString built = row.kind == CaptionKind::TabCaption ? QStringLiteral("built %1").arg(row.tab)
                                  : row.kind == CaptionKind::Caption  ? QStringLiteral("built")
                                                                      : QString();
            EXPECT_EQ(built, tree.shown(row)) << row.target;
        }
        EXPECT_EQ(1, tree.tabs->currentIndex());
        EXPECT_EQ(QStringLiteral("Unselect All Pictures"), tree.find<QLabel>("Label11")->text());
        EXPECT_TRUE(tree.find("Pallino_Rosso_Tools")->isHidden());
    }
}

// Only two of the named controls exist under this root. Apply_Language must skip every row whose
// control it cannot find and still write these two.
TEST(ApplyLanguage, MissingControlsAreSkippedAndTheRestWritten)
{
    QWidget root;
    auto* help = namedChild<QLabel>(&root, "helpImg2");
    auto* quit = namedChild<QWidget>(&root, "btTermina");
    Apply_Language(&root, 4);
    EXPECT_EQ(QStringLiteral("Ayudante"), help->text());
    EXPECT_EQ(QStringLiteral("Acaba"), quit->toolTip());
    Apply_Language(nullptr, 1); // no window at all: nothing to do, no crash
}

// Here the control named SSTCfg is the root itself rather than a child of it. Its tabs are still
// captioned, and the call again ends on tab 4.
TEST(ApplyLanguage, TheTabControlItselfMayBeTheRoot)
{
    QTabWidget tabs;
    tabs.setObjectName(QStringLiteral("SSTCfg"));
    for (int i = 0; i < 5; ++i)
        tabs.addTab(new QWidget(&tabs), QString());
    Apply_Language(&tabs, 3);
    EXPECT_EQ(QStringLiteral("Intervalle d'affichage"), tabs.tabText(0));
    EXPECT_EQ(QStringLiteral("Outils - Language"), tabs.tabText(4));
    EXPECT_EQ(4, tabs.currentIndex());
}

// Caption rows also reach controls other than labels: a button's text, a line edit's text and a
// group box's title.
TEST(ApplyLanguage, CaptionsReachButtonsLineEditsAndGroupBoxesToo)
{
    QWidget root;
    auto* button = namedChild<QPushButton>(&root, "SSTCfg_ExitProgram2");
    auto* line = namedChild<QLineEdit>(&root, "TextMinuts");
    auto* group = namedChild<QGroupBox>(&root, "dyMode2");
    Apply_Language(&root, 2);
    EXPECT_EQ(QStringLiteral("Termina Programma"), button->text());
    EXPECT_EQ(QStringLiteral("(minuti)"), line->text());
    EXPECT_EQ(QStringLiteral("Modo Visualizz."), group->title());
}

} // namespace
