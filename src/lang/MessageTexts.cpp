/*
 * Builds the message table once, on first use, and hands out its rows by Message value. Each row
 * holds four language texts and the BoxStyle that Messages.cpp turns into buttons, an icon and a
 * title. The file also supplies the language titles for boxes that are not plain, the network-kind
 * word, the own-pictures notice and the translated display-mode word. Rows that contain %1 are
 * filled in by the caller through QString::arg.
 */
#include "lang/MessageTexts.h"

#include "lang/ModeWords.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

// One row per value of Message, in the same order.
std::array<MessageText, 12> buildTable()
{
    // The odd forms ("Slde", "no vadeo", English second lines in French and Spanish) are the
    // program's own texts and stay as they are.
    return {{
        {{u"Invalid Download Time."_s, u"Tempo Download non valido."_s, u"Intervalle de téléchargement invalide."_s,
          u"Intervalo Descargue no vadeo."_s},
         BoxStyle::Warning},
        {{u"Download Timer too small."_s, u"Tempo Download troppo corto."_s,
          u"Intervalle de téléchargement trop court."_s, u"Intervalo Descargue demasiado corto."_s},
         BoxStyle::Warning},
        {{u"Slide Show Timer not valid."_s, u"Timer Slide Show non valido."_s,
          u"Intervalle entre les images invalide."_s, u"Temporizador Slide Espectáculo no vadea."_s},
         BoxStyle::Warning},
        {{u"Slide Show Timer too small."_s, u"Timer Slde Show troppo corto."_s,
          u"Intervalle entre les images trop court."_s, u"Temporizador Slde Espectáculo demasiado corto."_s},
         BoxStyle::Warning},
        {{u"ERROR WRITING CONFIGURATION FILES!"_s, u"ERRORE DURANTE LA SCRITTURA DEL FILE DI CONFIGURAZIONE!"_s,
          u"ERREUR D'ÉCRITURE SUR LES FICHIERS DE CONFIGURATION!"_s,
          u"ERROR DURANTE LA ESCRITURA DEL EXPEDIENTE DE CONFIGURACIÓN!"_s},
         BoxStyle::Plain},
        {{u"The local system is not connected to a network!"_s, u"Non è presente una connessione alla rete!"_s,
          u"L'ordinateur n'est pas connecté à un réseau !"_s, u"No y' presiente una conexión a la internet!"_s},
         BoxStyle::Plain},
        {{u"The local system is connected to a %1 network!"_s, u"Il sistema è connesso a una rete %1 !"_s,
          u"L'ordinateur est connecté à un %1 network!"_s, u"El sistema y' conexo a una red %1 !"_s},
         BoxStyle::Plain},
        {{u"Exit form program \r\n An info page will be opened"_s,
          u"Programma Terminato \r\nSi aprirà una pagina con informazioni utili"_s,
          u"Programme Quitté\r\n An info page will be opened"_s, u"Programa Acabado\r\n An info page will be opened"_s},
         BoxStyle::Plain},
        {{u"Configuration cleaned, please restart Cirrolux"_s,
          u"La configurazione è stata azzerata. Rilanciare Cirrolux"_s,
          u"Configuration cleaned, please restart Cirrolux"_s, u"La impostación borrarse. Reencaminar Cirrolux"_s},
         BoxStyle::Information},
        {{u"Data not saved.\r\n\r\nExit without save?"_s, u"Dati non salvati.\r\n\r\nUscire senza salvare?"_s,
          u"Data not saved.\r\n\r\nVoulez-vous quitter sans sauvegarder ?"_s,
          u"Impostación no salvado.\r\n\r\n¿Finir sin cuartel salvar?"_s},
         BoxStyle::YesNoQuestion},
        {{u"The %1 holds a character that cannot be saved. Please use only letters, digits and signs of Western "
          u"European languages."_s,
          u"Il campo %1 contiene un carattere che non può essere salvato. Usare solo lettere, cifre e segni delle "
          u"lingue dell'Europa occidentale."_s,
          u"Le champ %1 contient un caractère qui ne peut pas être enregistré. Veuillez utiliser uniquement des "
          u"lettres, des chiffres et des signes des langues d'Europe occidentale."_s,
          u"El campo %1 contiene un carácter que no se puede guardar. Utilice solo letras, cifras y signos de los "
          u"idiomas de Europa occidental."_s},
         BoxStyle::Warning},
        {{u"The %1 cannot be saved as typed: a double quote cannot stand first, nor in a value that holds a comma "
          u"or starts or ends with a blank. Please remove the double quote."_s,
          u"Il campo %1 non può essere salvato così com'è: le virgolette non possono stare all'inizio, né in un "
          u"valore che contiene una virgola o che inizia o finisce con uno spazio. Togliere le virgolette."_s,
          u"Le champ %1 ne peut pas être enregistré tel quel : un guillemet ne peut pas être placé au début, ni "
          u"dans une valeur qui contient une virgule ou qui commence ou finit par un espace. Veuillez supprimer "
          u"le guillemet."_s,
          u"El campo %1 no se puede guardar tal como está: unas comillas no pueden ir al principio, ni en un valor "
          u"que contiene una coma o que empieza o termina con un espacio. Quite las comillas."_s},
         BoxStyle::Warning},
    }};
}

} // namespace

// The row index is the enum value cast to size_t, so the rows must keep the enum's order and
// count: InvalidDownloadTime reads row 0 and ProxyValueQuote, the twelfth value, reads row 11.
// Adding a message means adding a row in the same place and raising the size 12 here and in
// buildTable.
const MessageText& messageText(Message message)
{
    // Built on the first call only; the returned reference stays valid until the program exits.
    static const std::array<MessageText, 12> table = buildTable();
    return table[static_cast<std::size_t>(message)];
}

const LangTexts& warningTitles()
{
    // Uses the same language order as every LangTexts: entry 0 is English and entry 3 is Spanish.
    static const LangTexts titles = {u"Warning!"_s, u"Attenzione!"_s, u"Attention !"_s, u"Atención!"_s};
    return titles;
}

QString networkKind(std::uint32_t flags)
{
    // The comparisons are exact. A value with two flags set, such as 0x1 | 0x2 = 3, or a value of
    // 0 matches neither single-flag test and gives "WAN".
    if (flags == NETWORK_ALIVE_AOL)
        return u"AOL"_s;
    return flags == NETWORK_ALIVE_LAN ? u"LAN"_s : u"WAN"_s;
}

QString ownPicturesFolderText(int lingua, const QString& folder)
{
    // The folder is appended right after the fixed text, with no separator and no quoting. Codes
    // 3, 4 and 999 get the English text.
    if (lingua == 2)
        return u"Puoi aggiungere fino a 9 altre immagini personali .jpg\r\nCopiale nella cartella "_s + folder;
    return u"You can add up 9 .jpg own pictures.\r\nPut files in folder "_s + folder;
}

const QString* displayModeWord(const QString& modeWord, int lingua)
{
    // These are static so that the pointer textFor returns into them stays valid after this
    // function returns.
    static const LangTexts fullScreen = {u"Full_Screen"_s, u"Tutto_schermo"_s, u"Plein_écran"_s, u"Pleno_Video"_s};
    static const LangTexts normal = {u"Normal"_s, u"In_scala"_s, u"Normal"_s, u"Dimensión Original"_s};
    // The comparison is exact and case-sensitive. "Full_Screen" picks the full-screen words, while
    // "full_screen", "Normal" or empty text all pick the normal-size words.
    return textFor(modeWord == mode_words::kFullScreen ? fullScreen : normal, lingua);
}
