/*
 * Holds three fixed help boxes and turns them into the text written into each box. Each box has a
 * text box name, the name of a red marker beside it, one list of lines per language and the list
 * it starts with. The table is built once, on first use, and kept for the rest of the program. The
 * language text puts CR LF between lines, while the starting text puts CR LF after every line, the
 * last one included. The clear-selection label has only an Italian and an English form.
 */
#include "lang/HelpBoxTexts.h"

using namespace Qt::StringLiterals;

namespace {

// Both joins below use this CR LF pair, so a list entry holding one blank, as in most second
// lines, becomes a line that holds just a space.
const QString kLineEnd = u"\r\n"_s;

// The entries stand in the order of tabs 0, 3 and 4, and each one lists its languages as English,
// Italian, French, Spanish. The tools box's starting lines cut sentences into pieces, so its
// starting text breaks the line after each piece, for example after "select your ".
std::array<HelpBox, 3> buildTable()
{
    // Kept to the letter, quirks included: the Italian tab-0 box has an English heading, the Italian
    // tools box a Spanish last line, and the Italian and Spanish run box no blank second line.
    return {{
        {"Box_Help_Display_Timer",
         "Pallino_Rosso_Timers",
         {QStringList{u"DISPLAY TIMERS"_s, u" "_s, u"_Download Images Timer"_s, u"_Slide Show Timer"_s,
                      u"_Display Mode"_s},
          QStringList{u"DISPLAY TIMERS"_s, u" "_s, u"_Tempo Ricarica Immagini"_s, u"_Tempo Proiezione Immagini"_s,
                      u"_Modo Visualizz. Immagini"_s},
          QStringList{u"Intervalle d'affichage"_s, u" "_s, u"_Intervalle de téléchargement"_s,
                      u"_Intervalle entre les images"_s, u"_Mode d'affichage"_s},
          QStringList{u"Proyección Temporizador"_s, u" "_s, u"_Tiempo Recarga Imágenes"_s,
                      u"_Tiempo Proyección Imágenes"_s, u"_Modo Visualizz. Imágenes"_s}},
         {u"DISPLAY TIMERS:"_s, u"_Download Pictures Timer: "_s, u"_Slide Show Timer"_s, u"_Display Picture Mode"_s}},
        {"Box_Help_Run_Exit",
         "Pallino_Rosso_Run_Exit",
         {QStringList{u"RUN EXIT:"_s, u" "_s, u"_Start Slide Show"_s, u"_Save Configuration"_s, u"_Quit Program"_s,
                      u"_Status Bar Info"_s},
          QStringList{u"ESEGUI ESCI:"_s, u"_Inizia Proiezione Immagini"_s, u"_Salva tutte le Impostazioni"_s,
                      u"_Esci dal programma."_s, u"_Visualizza informazioni barra"_s},
          QStringList{u"DÉMARRER ARRÊTER:"_s, u" "_s, u"_Lancer le diaporama"_s, u"_Sauvegarder Configuration"_s,
                      u"_Quitter le programme"_s, u"_Informations de la barre d'état"_s},
          QStringList{u"EJECUTAS SALES:"_s, u"_Inicia Proyección Imaginas"_s, u"_Salva todas las Impostaciones"_s,
                      u"_Sales del programa."_s, u"_Visualiza informaciones barra"_s}},
         {u"RUN EXIT:"_s, u"_Start Slide Show: "_s, u"_Save Configuration"_s, u"_Quit Program"_s,
          u"_Status Bar Info"_s}},
        {"LeftTipText",
         "Pallino_Rosso_Tools",
         {QStringList{
              u"TOOLS AVAILABLE:"_s, u" "_s,
              u"_Display Timers: select your preferred slide show time and connection to download new images."_s,
              u"_Picture Selection: select Image to display from database."_s,
              u"_Run-Exit: Start slide show or exit from program."_s},
          QStringList{u"TOOLS DISPONIBILI:"_s, u" "_s,
                      u"_Display Timers: imposta tempi per connessione, aggiornamento, velocità e modo di "
                      u"visualizzazione."_s,
                      u"_Picture Selection: selezione di quali immagini visualizzare"_s,
                      u"_Run-Exit: Encamina visualización o salida por el programa"_s},
          QStringList{u"OUTILS:"_s, u" "_s,
                      u"_Intervalle d'affichage : choisissez l'intervalle de temps entre deux images du diaporama et "
                      u"l'intervalle de téléchargement."_s,
                      u"_Choix des images : sélectionnez les images à afficher à partir de la base de données."_s,
                      u"_Démarrer-arrêter : lancer le diaporama ou quitter le programme."_s},
          QStringList{u"Regulación Disponible:"_s, u" "_s,
                      u"_Visual. Temporz.: impuesto tiempos por conexión, puesta al día, velocidad' y modo de "
                      u"visualización."_s,
                      u"_Imaginas Selección: selección de cuál imaginas visualizar"_s,
                      u"_Inicio-Fin: Inicio visualización o bien acabar programa"_s}},
         {u"TOOLS AVAILABLE:"_s, u"_Display Timers: select your "_s, u"preferred "_s,
          u"slide show time and connection to "_s, u"download new images."_s, u"_Picture Selection: select Image to "_s,
          u"display from database."_s, u"_Run-Exit: Start slide show or exit "_s, u"from "_s, u"program."_s}},
    }};
}

} // namespace

const std::array<HelpBox, 3>& helpBoxTable()
{
    // A function-local static is built on the first call only, so later calls reuse it and the
    // returned reference stays valid until the program exits.
    static const std::array<HelpBox, 3> table = buildTable();
    return table;
}

std::optional<QString> helpBoxText(const HelpBox& box, int lingua)
{
    if (lingua < 1 || lingua > 4)
        return std::nullopt;
    // The index is the code minus one, so code 3 picks the French list. The English run box comes
    // out as "RUN EXIT:", CR LF, a line holding one space, CR LF, and so on, with no CR LF after
    // "_Status Bar Info".
    return box.lines[static_cast<std::size_t>(lingua - 1)].join(kLineEnd);
}

QString helpBoxInitialText(const HelpBox& box)
{
    // An empty list still gives a single CR LF. Lines A and B give A, CR LF, B, CR LF.
    return box.initialLines.join(kLineEnd) + kLineEnd;
}

QString clearSelectionLabelText(int lingua)
{
    // French and Spanish (3 and 4) and the no-language code 999 all get the English form.
    return lingua == 2 ? u"Deseleziona Tutte Immagini"_s : u"Unselect All Pictures"_s;
}

QString clearSelectionLabelInitialText()
{
    // It is written before any language is applied, so it matches neither of the translated forms
    // above.
    return u"CLEAR LIST"_s;
}
