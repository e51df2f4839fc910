// The translated message boxes: texts, buttons, icons and titles, through the box hook.
#include "lang/MessageTexts.h"
#include "lang/Messages.h"
#include "platform/Config.h"
#include "platform/MsgBox.h"
#include "platform/Shell.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

using namespace platform;

namespace {

class Messages : public testing::Test {
protected:
    void SetUp() override
    {
        clearMsgBoxLog();
        // The hook replies with whatever `answer` holds when a box appears. Because it captures
        // `this`, a test can change `answer` later and the next box gets the new reply. The log is
        // read after each call, so boxes are still recorded while the hook is set.
        setMsgBoxHook([this](const MsgBoxCall&) { return answer; });
        // Pages to open are only recorded in `opened`, so a test can check which URLs were asked
        // for and in what order.
        setOpenInBrowserHook([this](const QString& url) { opened.append(url); });
    }
    void TearDown() override
    {
        // Both hooks are reset to empty because their lambdas capture this fixture. If they stayed
        // set, a later test could call into a destroyed object.
        setMsgBoxHook({});
        setOpenInBrowserHook({});
        clearMsgBoxLog();
    }

    // This is the default reply for every box. Tests that need another reply assign it before
    // making the call.
    int answer = vbOK;
    QStringList opened;
};

// Each row describes one expected box: the call that shows it, the language code passed, and the
// exact prompt, button-and-icon flags and title it must carry.
struct Shown {
    const char* name;
    // The function takes only the language code. Lambdas in the table bind any other arguments,
    // such as a network flag, a field name or a folder.
    std::function<void(int)> show;
    int lingua;
    const char* prompt; // UTF-8
    int buttons;
    const char* title; // UTF-8; the program's title for plain boxes
};

// Warnings combine OK-only with the exclamation icon. Rows using plain vbOKOnly expect no icon at
// all.
const int kWarning = vbOKOnly | vbExclamation;
const char* const kProgram = "Cirrolux";

// Rows cover only the code and message pairs listed; a pair not listed is not checked here. The
// connected rows change the network flag along with the code, so the LAN, WAN and AOL words each
// appear once.
const Shown kShown[] = {
    {"download invalid", Msg_Invalid_Download_Time, 1, "Invalid Download Time.", kWarning, "Warning!"},
    {"download invalid", Msg_Invalid_Download_Time, 2, "Tempo Download non valido.", kWarning, "Attenzione!"},
    {"download invalid", Msg_Invalid_Download_Time, 3, "Intervalle de téléchargement invalide.", kWarning,
     "Attention !"},
    {"download invalid", Msg_Invalid_Download_Time, 4, "Intervalo Descargue no vadeo.", kWarning, "Atención!"},
    {"download small", Msg_Download_Time_Too_Small, 1, "Download Timer too small.", kWarning, "Warning!"},
    {"download small", Msg_Download_Time_Too_Small, 4, "Intervalo Descargue demasiado corto.", kWarning, "Atención!"},
    {"slide invalid", Msg_Invalid_Slide_Time, 2, "Timer Slide Show non valido.", kWarning, "Attenzione!"},
    {"slide invalid", Msg_Invalid_Slide_Time, 4, "Temporizador Slide Espectáculo no vadea.", kWarning, "Atención!"},
    {"slide small", Msg_Slide_Time_Too_Small, 1, "Slide Show Timer too small.", kWarning, "Warning!"},
    {"slide small", Msg_Slide_Time_Too_Small, 2, "Timer Slde Show troppo corto.", kWarning, "Attenzione!"},
    {"slide small", Msg_Slide_Time_Too_Small, 3, "Intervalle entre les images trop court.", kWarning, "Attention !"},
    {"slide small", Msg_Slide_Time_Too_Small, 4, "Temporizador Slde Espectáculo demasiado corto.", kWarning,
     "Atención!"},
    {"write error", Msg_Config_Write_Error, 1, "ERROR WRITING CONFIGURATION FILES!", vbOKOnly, kProgram},
    {"write error", Msg_Config_Write_Error, 3, "ERREUR D'ÉCRITURE SUR LES FICHIERS DE CONFIGURATION!", vbOKOnly,
     kProgram},
    {"write error", Msg_Config_Write_Error, 4, "ERROR DURANTE LA ESCRITURA DEL EXPEDIENTE DE CONFIGURACIÓN!", vbOKOnly,
     kProgram},
    {"not connected", Msg_Not_Connected, 1, "The local system is not connected to a network!", vbOKOnly, kProgram},
    {"not connected", Msg_Not_Connected, 2, "Non è presente una connessione alla rete!", vbOKOnly, kProgram},
    {"not connected", Msg_Not_Connected, 3, "L'ordinateur n'est pas connecté à un réseau !", vbOKOnly, kProgram},
    {"not connected", Msg_Not_Connected, 4, "No y' presiente una conexión a la internet!", vbOKOnly, kProgram},
    {"connected", [](int l) { Msg_Connected_Type(l, NETWORK_ALIVE_LAN); }, 1,
     "The local system is connected to a LAN network!", vbOKOnly, kProgram},
    {"connected", [](int l) { Msg_Connected_Type(l, NETWORK_ALIVE_WAN); }, 2, "Il sistema è connesso a una rete WAN !",
     vbOKOnly, kProgram},
    {"connected", [](int l) { Msg_Connected_Type(l, NETWORK_ALIVE_AOL); }, 3,
     "L'ordinateur est connecté à un AOL network!", vbOKOnly, kProgram},
    {"connected", [](int l) { Msg_Connected_Type(l, NETWORK_ALIVE_LAN); }, 4, "El sistema y' conexo a una red LAN !",
     vbOKOnly, kProgram},
    {"exit", Msg_Exit_Open_Info_Page, 1, "Exit form program \r\n An info page will be opened", vbOKOnly, kProgram},
    {"exit", Msg_Exit_Open_Info_Page, 2, "Programma Terminato \r\nSi aprirà una pagina con informazioni utili",
     vbOKOnly, kProgram},
    {"exit", Msg_Exit_Open_Info_Page, 3, "Programme Quitté\r\n An info page will be opened", vbOKOnly, kProgram},
    {"exit", Msg_Exit_Open_Info_Page, 4, "Programa Acabado\r\n An info page will be opened", vbOKOnly, kProgram},
    {"cleaned", Msg_Configuration_Cleaned, 3, "Configuration cleaned, please restart Cirrolux",
     vbOKOnly | vbInformation, "Attention !"},
    {"cleaned", Msg_Configuration_Cleaned, 2, "La configurazione è stata azzerata. Rilanciare Cirrolux",
     vbOKOnly | vbInformation, "Attenzione!"},
    {"exit unsaved", [](int l) { Ask_Exit_Without_Save(l); }, 4,
     "Impostación no salvado.\r\n\r\n¿Finir sin cuartel salvar?", vbYesNo | vbQuestion, "Atención!"},
    {"proxy code page", [](int l) { Msg_Proxy_Value_Outside_Code_Page(l, QStringLiteral("Proxy Password")); }, 1,
     "The Proxy Password holds a character that cannot be saved. Please use only letters, digits and signs of "
     "Western European languages.",
     kWarning, "Warning!"},
    {"proxy code page", [](int l) { Msg_Proxy_Value_Outside_Code_Page(l, QStringLiteral("Proxy Account")); }, 2,
     "Il campo Proxy Account contiene un carattere che non può essere salvato. Usare solo lettere, cifre e segni "
     "delle lingue dell'Europa occidentale.",
     kWarning, "Attenzione!"},
    {"proxy code page", [](int l) { Msg_Proxy_Value_Outside_Code_Page(l, QStringLiteral("Proxy Address")); }, 3,
     "Le champ Proxy Address contient un caractère qui ne peut pas être enregistré. Veuillez utiliser uniquement "
     "des lettres, des chiffres et des signes des langues d'Europe occidentale.",
     kWarning, "Attention !"},
    {"proxy code page", [](int l) { Msg_Proxy_Value_Outside_Code_Page(l, QStringLiteral("Proxy Port")); }, 4,
     "El campo Proxy Port contiene un carácter que no se puede guardar. Utilice solo letras, cifras y signos de los "
     "idiomas de Europa occidental.",
     kWarning, "Atención!"},
    {"proxy quote", [](int l) { Msg_Proxy_Value_Quote(l, QStringLiteral("Proxy Address")); }, 1,
     "The Proxy Address cannot be saved as typed: a double quote cannot stand first, nor in a value that holds a "
     "comma or starts or ends with a blank. Please remove the double quote.",
     kWarning, "Warning!"},
    {"proxy quote", [](int l) { Msg_Proxy_Value_Quote(l, QStringLiteral("Proxy Password")); }, 2,
     "Il campo Proxy Password non può essere salvato così com'è: le virgolette non possono stare all'inizio, né in "
     "un valore che contiene una virgola o che inizia o finisce con uno spazio. Togliere le virgolette.",
     kWarning, "Attenzione!"},
    {"proxy quote", [](int l) { Msg_Proxy_Value_Quote(l, QStringLiteral("Proxy Port")); }, 3,
     "Le champ Proxy Port ne peut pas être enregistré tel quel : un guillemet ne peut pas être placé au début, ni "
     "dans une valeur qui contient une virgule ou qui commence ou finit par un espace. Veuillez supprimer le "
     "guillemet.",
     kWarning, "Attention !"},
    {"proxy quote", [](int l) { Msg_Proxy_Value_Quote(l, QStringLiteral("Proxy Account")); }, 4,
     "El campo Proxy Account no se puede guardar tal como está: unas comillas no pueden ir al principio, ni en un "
     "valor que contiene una coma o que empieza o termina con un espacio. Quite las comillas.",
     kWarning, "Atención!"},
    {"own pictures", [](int l) { Msg_Own_Pictures_Folder(l, QStringLiteral("/data/Slide")); }, 2,
     "Puoi aggiungere fino a 9 altre immagini personali .jpg\r\nCopiale nella cartella /data/Slide", vbOKOnly,
     kProgram},
    {"own pictures", [](int l) { Msg_Own_Pictures_Folder(l, QStringLiteral("/data/Slide")); }, 3,
     "You can add up 9 .jpg own pictures.\r\nPut files in folder /data/Slide", vbOKOnly, kProgram},
};

TEST_F(Messages, ShowTheLanguagesTextWithItsButtonsIconAndTitle)
{
    // Every row runs inside one test. The trace puts the row's name and code into any failure
    // message, so the failing row can be identified.
    for (const Shown& c : kShown) {
        SCOPED_TRACE(testing::Message() << c.name << " language " << c.lingua);
        // The log is cleared per row, so entry 0 is always the box this row just showed.
        clearMsgBoxLog();
        c.show(c.lingua);
        // ASSERT stops this row before the log's first entry is read when no box was shown.
        ASSERT_EQ(1u, msgBoxLog().size());
        EXPECT_EQ(QString::fromUtf8(c.prompt), msgBoxLog()[0].prompt);
        EXPECT_EQ(c.buttons, msgBoxLog()[0].buttons);
        EXPECT_EQ(QString::fromUtf8(c.title), msgBoxLog()[0].title);
    }
}

// Codes outside 1 to 4 must show no box for these ten messages. The proxy refusals and the
// own-pictures notice are left out because they fall back to English instead (see below).
TEST_F(Messages, FourLanguageMessagesShowNothingForAnotherCode)
{
    const std::pair<const char*, std::function<void(int)>> messages[] = {
        {"download invalid", Msg_Invalid_Download_Time},
        {"download small", Msg_Download_Time_Too_Small},
        {"slide invalid", Msg_Invalid_Slide_Time},
        {"slide small", Msg_Slide_Time_Too_Small},
        {"write error", Msg_Config_Write_Error},
        {"not connected", Msg_Not_Connected},
        {"connected", [](int l) { Msg_Connected_Type(l, NETWORK_ALIVE_LAN); }},
        {"exit", Msg_Exit_Open_Info_Page},
        {"cleaned", Msg_Configuration_Cleaned},
        {"exit unsaved", [](int l) { Ask_Exit_Without_Save(l); }},
    };
    // The log is never cleared inside these loops. A single stray box therefore makes every check
    // after it fail as well, not just its own.
    for (int lingua : {999, 0, 5, 7, -1})
        for (const auto& [name, show] : messages) {
            show(lingua);
            EXPECT_TRUE(msgBoxLog().empty()) << name << " " << lingua;
        }
}

// Only a flag equal to exactly one of the three constants names that kind. Zero, a combination
// such as LAN|AOL, and all bits set each give "WAN".
TEST_F(Messages, NetworkKindFollowsTheExactFlag)
{
    const std::pair<std::uint32_t, const char*> kinds[] = {
        {NETWORK_ALIVE_LAN, "LAN"},
        {NETWORK_ALIVE_WAN, "WAN"},
        {NETWORK_ALIVE_AOL, "AOL"},
        {0, "WAN"},
        {NETWORK_ALIVE_LAN | NETWORK_ALIVE_AOL, "WAN"},
        {0xFFFFFFFF, "WAN"},
    };
    for (const auto& [flags, kind] : kinds) {
        clearMsgBoxLog();
        // Code 1 is used so that every prompt can be compared with one template, differing only in
        // the kind word.
        Msg_Connected_Type(1, flags);
        ASSERT_EQ(1u, msgBoxLog().size());
        EXPECT_EQ(QStringLiteral("The local system is connected to a %1 network!").arg(QLatin1String(kind)),
                  msgBoxLog()[0].prompt);
    }
}

// Every code in this list gives the English notice: 999, 1, 4 and 0. In the table, code 3 is
// English too, and only code 2 gives another text.
TEST_F(Messages, OwnPicturesNoticeIsEnglishForAnyOtherCodeAndKeepsTheFolderAsGiven)
{
    // The folder has leading blanks, a backslash, a %1 placeholder and markup. It must come out
    // appended unchanged, so it is neither trimmed nor run through another arg() substitution.
    const QString folder = QStringLiteral("  C:\\odd %1 <b>folder</b>");
    for (int lingua : {999, 1, 4, 0}) {
        clearMsgBoxLog();
        Msg_Own_Pictures_Folder(lingua, folder);
        ASSERT_EQ(1u, msgBoxLog().size()) << lingua;
        // The expected prompt is plain concatenation. A %1 inside the folder would have been
        // replaced if the message substituted it.
        EXPECT_EQ(QStringLiteral("You can add up 9 .jpg own pictures.\r\nPut files in folder ") + folder,
                  msgBoxLog()[0].prompt);
    }
}

// A refusal must never be silent, so before a language is chosen it is shown in English.
TEST_F(Messages, ProxyValueRefusalsAreEnglishForAnyOtherCode)
{
    // Each of these codes must still show both refusals, in English.
    for (int lingua : {999, 0, 5, -1}) {
        clearMsgBoxLog();
        Msg_Proxy_Value_Outside_Code_Page(lingua, QStringLiteral("Proxy Port"));
        Msg_Proxy_Value_Quote(lingua, QStringLiteral("Proxy Port"));
        // Both calls run without clearing the log between them, so exactly two entries are
        // expected: entry 0 from the code-page check, entry 1 from the quote check.
        ASSERT_EQ(2u, msgBoxLog().size()) << lingua;
        EXPECT_TRUE(msgBoxLog()[0].prompt.startsWith(QStringLiteral("The Proxy Port holds a character"))) << lingua;
        EXPECT_TRUE(msgBoxLog()[1].prompt.startsWith(QStringLiteral("The Proxy Port cannot be saved as typed")))
            << lingua;
        // Only the first box's title is checked here.
        EXPECT_EQ(QStringLiteral("Warning!"), msgBoxLog()[0].title) << lingua;
    }
}

TEST_F(Messages, ExitOpensTheInformationPageAfterTheBoxOrWithoutOne)
{
    // The page is built from the configured site URL plus a fixed path. The test therefore follows
    // whatever site_url the configuration holds.
    const QString page = appConfig().site_url + QStringLiteral("/public/infoCirrolux.html");
    // This hook replaces the fixture's one for this test only; TearDown clears it.
    setMsgBoxHook([this](const MsgBoxCall&) {
        // While the box is up, nothing may have been opened yet. This proves the page is opened
        // only after the box returns.
        EXPECT_TRUE(opened.isEmpty()); // the page waits until the box is closed
        return vbOK;
    });
    // Code 2 shows a box.
    Msg_Exit_Open_Info_Page(2);
    EXPECT_EQ(1u, msgBoxLog().size());
    // Code 999 shows no box (the log stays at 1) but must still open the page.
    Msg_Exit_Open_Info_Page(999);
    EXPECT_EQ(1u, msgBoxLog().size());
    // Each call opens the same page once, so the list holds it twice, in call order.
    EXPECT_EQ((QStringList{page, page}), opened);
    EXPECT_TRUE(page.endsWith(QStringLiteral("/public/infoCirrolux.html")));
}

TEST_F(Messages, ExitWithoutSaveIsTrueOnlyForYes)
{
    // With Yes as the reply, code 1 returns true.
    answer = vbYes;
    EXPECT_TRUE(Ask_Exit_Without_Save(1));
    // Code 999 returns false even though the reply is Yes, since no box is shown to answer.
    EXPECT_FALSE(Ask_Exit_Without_Save(999));
    answer = vbNo;
    EXPECT_FALSE(Ask_Exit_Without_Save(3));
    // Two entries are expected: one box for code 1 and one for code 3. Code 999 adds none.
    EXPECT_EQ(2u, msgBoxLog().size());
}

} // namespace
