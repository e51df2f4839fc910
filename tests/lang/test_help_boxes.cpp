// The help boxes of the setup panel's tabs and the clear-selection label.
#include "LangTestTree.h"
#include "lang/HelpBoxTexts.h"
#include "lang/Language.h"

#include <gtest/gtest.h>

namespace {

// Finds a help box by its target name, comparing the names as strings. An unknown name throws,
// which fails the test instead of returning a reference to nothing.
const HelpBox& box(const char* target)
{
    for (const HelpBox& b : helpBoxTable())
        if (QString::fromLatin1(b.target) == QString::fromLatin1(target))
            return b;
    throw std::logic_error("no such help box");
}

// A box as the plain-text control reads it back: line ends become single newlines.
QString asShown(const QString& text)
{
    // Works on a copy because replace changes the string it is called on. Each CR LF becomes one
    // newline, as the plain-text control reads it back.
    return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// The table lists the boxes in writing order. Each box is paired with the marker widget that
// Set_Help_Box_Texts hides.
TEST(HelpBoxTexts, BoxesAndMarkersInWritingOrder)
{
    const auto& table = helpBoxTable();
    EXPECT_STREQ("Box_Help_Display_Timer", table[0].target);
    EXPECT_STREQ("Pallino_Rosso_Timers", table[0].marker);
    EXPECT_STREQ("Box_Help_Run_Exit", table[1].target);
    EXPECT_STREQ("Pallino_Rosso_Run_Exit", table[1].marker);
    EXPECT_STREQ("LeftTipText", table[2].target);
    EXPECT_STREQ("Pallino_Rosso_Tools", table[2].marker);
}

struct BoxCase {
    const char* target;
    int lingua;
    const char* text; // UTF-8, lines joined by CR LF
};

const BoxCase kBoxes[] = {
    {"Box_Help_Display_Timer", 1,
     "DISPLAY TIMERS\r\n \r\n_Download Images Timer\r\n_Slide Show Timer\r\n_Display Mode"},
    // Italian keeps the English heading.
    {"Box_Help_Display_Timer", 2,
     "DISPLAY TIMERS\r\n \r\n_Tempo Ricarica Immagini\r\n_Tempo Proiezione Immagini\r\n_Modo Visualizz. Immagini"},
    {"Box_Help_Display_Timer", 4,
     "Proyección Temporizador\r\n \r\n_Tiempo Recarga Imágenes\r\n_Tiempo Proyección Imágenes\r\n"
     "_Modo Visualizz. Imágenes"},
    {"Box_Help_Run_Exit", 3,
     "DÉMARRER ARRÊTER:\r\n \r\n_Lancer le diaporama\r\n_Sauvegarder Configuration\r\n_Quitter le programme\r\n"
     "_Informations de la barre d'état"},
    // Italian and Spanish have no blank second line.
    {"Box_Help_Run_Exit", 2,
     "ESEGUI ESCI:\r\n_Inizia Proiezione Immagini\r\n_Salva tutte le Impostazioni\r\n_Esci dal programma.\r\n"
     "_Visualizza informazioni barra"},
    {"Box_Help_Run_Exit", 4,
     "EJECUTAS SALES:\r\n_Inicia Proyección Imaginas\r\n_Salva todas las Impostaciones\r\n_Sales del programa.\r\n"
     "_Visualiza informaciones barra"},
    // Italian ends with a Spanish line; Spanish keeps its stray apostrophe.
    {"LeftTipText", 2,
     "TOOLS DISPONIBILI:\r\n \r\n_Display Timers: imposta tempi per connessione, aggiornamento, velocità e modo di "
     "visualizzazione.\r\n_Picture Selection: selezione di quali immagini visualizzare\r\n_Run-Exit: Encamina "
     "visualización o salida por el programa"},
    {"LeftTipText", 4,
     "Regulación Disponible:\r\n \r\n_Visual. Temporz.: impuesto tiempos por conexión, puesta al día, velocidad' y "
     "modo de visualización.\r\n_Imaginas Selección: selección de cuál imaginas visualizar\r\n_Inicio-Fin: Inicio "
     "visualización o bien acabar programa"},
};

// helpBoxText returns an optional. Comparing it with a QString compares the held text, and an
// empty optional never equals one.
TEST(HelpBoxTexts, ExactTextsPerLanguage)
{
    for (const BoxCase& c : kBoxes) {
        SCOPED_TRACE(testing::Message() << c.target << " " << c.lingua);
        EXPECT_EQ(QString::fromUtf8(c.text), helpBoxText(box(c.target), c.lingua));
    }
}

// A text of n lines joined by CR LF splits into n pieces. Run/Exit therefore has 6 lines in
// English and French, which keep a blank second line, and 5 in Italian and Spanish. Codes outside
// 1..4 give no text at all.
TEST(HelpBoxTexts, LineCountsAndNoLineEndAfterTheLastLine)
{
    const int runExitLines[] = {6, 5, 6, 5};
    for (int lingua = 1; lingua <= 4; ++lingua) {
        SCOPED_TRACE(lingua);
        for (const HelpBox& b : helpBoxTable()) {
            // The dereference holds only because the loop covers the four known codes.
            const QString text = *helpBoxText(b, lingua);
            EXPECT_FALSE(text.endsWith(QStringLiteral("\r\n"))) << b.target;
        }
        EXPECT_EQ(runExitLines[lingua - 1],
                  helpBoxText(box("Box_Help_Run_Exit"), lingua)->split(QStringLiteral("\r\n")).size());
    }
    for (int lingua : {999, 0, 5})
        EXPECT_FALSE(helpBoxText(box("LeftTipText"), lingua).has_value());
}

// Unlike the translations, the texts LangTestTree puts in the boxes end with a line end. The Tools
// text splits its sentences over several short lines, 10 line ends in all.
TEST(HelpBoxTexts, InitialTextsEndWithALineEnd)
{
    EXPECT_EQ(QStringLiteral("DISPLAY TIMERS:\r\n_Download Pictures Timer: \r\n_Slide Show Timer\r\n"
                             "_Display Picture Mode\r\n"),
              helpBoxInitialText(box("Box_Help_Display_Timer")));
    EXPECT_EQ(QStringLiteral("RUN EXIT:\r\n_Start Slide Show: \r\n_Save Configuration\r\n_Quit Program\r\n"
                             "_Status Bar Info\r\n"),
              helpBoxInitialText(box("Box_Help_Run_Exit")));
    const QString tools = helpBoxInitialText(box("LeftTipText"));
    EXPECT_EQ(10, tools.count(QStringLiteral("\r\n")));
    EXPECT_TRUE(
        tools.startsWith(QStringLiteral("TOOLS AVAILABLE:\r\n_Display Timers: select your \r\npreferred \r\n")));
    EXPECT_TRUE(tools.endsWith(QStringLiteral("exit \r\nfrom \r\nprogram.\r\n")));
    EXPECT_EQ(QStringLiteral("CLEAR LIST"), clearSelectionLabelInitialText());
}

// The Italian call must set the Italian label, and the English call must restore the English
// label. Each box must then show the English text with CR LF read back as newlines. The second
// call must replace the whole box, not append to it.
TEST(SetHelpBoxTexts, ItalianThenEnglishLeavesNoItalianLine)
{
    LangTestTree tree;
    Set_Help_Box_Texts(tree.root.get(), 2);
    EXPECT_EQ(QStringLiteral("Deseleziona Tutte Immagini"), tree.find<QLabel>("Label11")->text());
    Set_Help_Box_Texts(tree.root.get(), 1);
    EXPECT_EQ(QStringLiteral("Unselect All Pictures"), tree.find<QLabel>("Label11")->text());
    for (const HelpBox& b : helpBoxTable()) {
        SCOPED_TRACE(b.target);
        const QString shown = tree.find<QPlainTextEdit>(b.target)->toPlainText();
        EXPECT_EQ(asShown(*helpBoxText(b, 1)), shown);
        // lines[1] is the Italian column. A line English also has, such as the shared DISPLAY
        // TIMERS heading, may stay.
        for (const QString& italian : b.lines[1]) {
            if (!b.lines[0].contains(italian)) {
                EXPECT_FALSE(shown.contains(italian)) << italian.toStdString();
            }
        }
    }
}

// Unknown codes leave each box with its built text. They still set the English label and still
// hide every marker.
TEST(SetHelpBoxTexts, CodeOutsideTheFourKeepsTheBoxesAndHidesTheMarkers)
{
    for (int lingua : {999, 7}) {
        LangTestTree tree;
        Set_Help_Box_Texts(tree.root.get(), lingua);
        EXPECT_EQ(QStringLiteral("Unselect All Pictures"), tree.find<QLabel>("Label11")->text());
        for (const HelpBox& b : helpBoxTable()) {
            SCOPED_TRACE(b.target);
            EXPECT_EQ(asShown(helpBoxInitialText(b)), tree.find<QPlainTextEdit>(b.target)->toPlainText());
            EXPECT_TRUE(tree.find(b.marker)->isHidden());
        }
    }
}

// Markers are hidden for a known language too. The French Tools box begins "OUTILS:" and a blank
// line holding one space; with CR LF read as newlines that is 7 + 1 + 1 + 1 = 10 characters.
TEST(SetHelpBoxTexts, HidesEveryMarkerForAnyLanguage)
{
    LangTestTree tree;
    Set_Help_Box_Texts(tree.root.get(), 3);
    for (const HelpBox& b : helpBoxTable())
        EXPECT_TRUE(tree.find(b.marker)->isHidden()) << b.marker;
    EXPECT_EQ(QStringLiteral("OUTILS:\n \n"), tree.find<QPlainTextEdit>("LeftTipText")->toPlainText().left(10));
}

} // namespace
