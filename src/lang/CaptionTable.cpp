/*
 * Builds a fixed table of 49 caption rows, each naming a target widget, the kind of text, a tab
 * index and four texts. The four texts run English, Italian, French, Spanish. The helpers tab,
 * caption and toolTip fill the kind and index so each row reads as one call. Named LangTexts
 * constants are reused where several labels show identical words. captionTable builds the table
 * once, on its first call, and hands out the same instance afterwards.
 */
#include "lang/CaptionTable.h"

using namespace Qt::StringLiterals;

namespace {

// Every tab row targets "SSTCfg" and carries the tab's index; the table has rows for tabs 0, 2, 3
// and 4 only.
CaptionRow tab(int index, LangTexts texts)
{
    return {"SSTCfg", CaptionKind::TabCaption, index, std::move(texts)};
}

CaptionRow caption(const char* target, LangTexts texts)
{
    // An index of -1 marks a row that belongs to no tab.
    return {target, CaptionKind::Caption, -1, std::move(texts)};
}

CaptionRow toolTip(const char* target, LangTexts texts)
{
    // Tool tips also carry -1, as they name a widget, not a tab.
    return {target, CaptionKind::ToolTip, -1, std::move(texts)};
}

// Texts shared by several labels (the same word on every tab).
const LangTexts kTools = {u"Tools"_s, u"Tools"_s, u"Outils"_s, u"Utensilio"_s};
const LangTexts kDisplayTimer = {u"Display Timer"_s, u"Timer Diapositive"_s, u"Intervalle-affichage"_s,
                                 u"Temporiz. Imaginas"_s};
const LangTexts kPictureSelection = {u"Picture Selection"_s, u"Scelta Immagini"_s, u"Choix des images"_s,
                                     u"Selección Imágenes"_s};
const LangTexts kRunExit = {u"Run - Exit"_s, u"Avvio Termina"_s, u"Démarrer arrêter"_s, u"Inicio Finir"_s};
const LangTexts kHelp = {u"Help"_s, u"Help"_s, u"Aide"_s, u"Ayudante"_s};

// Giving fewer than 49 rows leaves the rest value-initialized, while more fail to compile, so the
// count must change with the list.
std::array<CaptionRow, 49> buildTable()
{
    // Kept to the letter: doubled and trailing blanks, mixed languages and odd spellings are the
    // captions users know.
    return {{
        tab(0, {u"Display Timers"_s, u"Timer Diapositive"_s, u"Intervalle d'affichage"_s, u"Temporizador Pictures"_s}),
        tab(2, {u"Picture   Selection"_s, u"Scelta   Immagini"_s, u"Choix des images"_s, u"Selección Imaginas "_s}),
        tab(3, {u"Run / Exit"_s, u"Avvio Termina"_s, u"Démarrer arrêter"_s, u"Inicio Fin"_s}),
        tab(4, {u"Tools - Language"_s, u"Tools - Lingua"_s, u"Outils - Language"_s, u"Utensilio Idioma"_s}),
        caption("TextTools", kTools),
        caption("TextTool5", kTools),
        caption("TextTool4", kTools),
        caption("TextTool3", kTools),
        caption("TextTool2", kTools),
        caption("TextTool1", kTools),
        caption("SSTCfg_salvaConfig2",
                {u"Save Configur."_s, u"Salva Configur."_s, u"Enregistr. configurat."_s, u"Recordar Impostac."_s}),
        // The Spanish column repeats the Italian text here.
        caption("IcoSwapSST02",
                {u"Display Timers"_s, u"Timer Diapositive"_s, u"Intervalle d'affichage"_s, u"Timer Diapositive"_s}),
        caption("TextDisplayTimers3", kDisplayTimer),
        caption("TextDisplayTimers1", kDisplayTimer),
        caption("TextDisplayTimers0", kDisplayTimer),
        caption("TextDisplayTimers", kDisplayTimer),
        caption("SSTCfg_Aggiorna2", {u"Slide Show Img. Timer"_s, u"Timer Diapositive"_s, u"Intervalle d'affichage"_s,
                                     u"Temporiz. Imaginas"_s}),
        caption("textSeconds", {u"(seconds)"_s, u"(secondi)"_s, u"(secondes)"_s, u"(segundo)"_s}),
        caption("SSTCfg_Download2", {u"Download Img. Times"_s, u"Tempo Riconnessione"_s, u"Intervalle connexion"_s,
                                     u"Temporiz. Conexión "_s}),
        caption("TextMinuts", {u"(minuts)"_s, u"(minuti)"_s, u"(minutes)"_s, u"(minuto)"_s}),
        caption("dyMode2",
                {u"Display Picture Mode"_s, u"Modo Visualizz."_s, u"Mode d'affichage"_s, u"Modos visualización"_s}),
        caption("SSTCfg_cmdConferma2",
                {u"Start Slide Show"_s, u"Inizia Sequenza"_s, u"Lancer diaporama "_s, u"Inicia Proyección"_s}),
        caption("IcoSwapSST22", kPictureSelection),
        caption("TextPictureSelection3", kPictureSelection),
        caption("TextPictureSelection1", kPictureSelection),
        caption("TextPictureSelection0", kPictureSelection),
        caption("TextPictureSelection", kPictureSelection),
        caption("IcoSwapSST32", kRunExit),
        caption("TextRunExit3", kRunExit),
        caption("TextRunExit1", kRunExit),
        caption("TextRunExit0", kRunExit),
        caption("TextRunExit", kRunExit),
        caption("IcoHelpTools2",
                {u"Help TeamViewer"_s, u"Help TeamViewer"_s, u"Aide TeamViewer"_s, u"Ayudante TeamViewer"_s}),
        caption("helpEsegui2", kHelp),
        caption("helpImg2", kHelp),
        caption("helpTime2", kHelp),
        caption("SSTCfg_ExitProgram2",
                {u"Quit Program"_s, u"Termina Programma"_s, u"Quitter programme"_s, u"Concluir programa"_s}),
        caption("qpxStatusBar2", {u"About"_s, u"About"_s, u"About"_s, u"Detalle"_s}),
        caption("Cleanup2",
                {u"Cleanup Config."_s, u"Reset Configuraz."_s, u"Cleanup Configurat."_s, u"Cancelar configurac."_s}),
        caption("SSTCfg_FileUser2",
                {u"Add Owner Image"_s, u"Immagi. Personale"_s, u"Ajout Image personnali."_s, u"Imaginas Personale"_s}),
        caption("SSTCfg_resetUserImg2",
                {u"Remove Own. Img."_s, u"Elimina Imm. Pers."_s, u"Enlever Image pers."_s, u"Eliminar Imm. Pers."_s}),
        caption("SSTCfg_Backupconf",
                {u"Backup Collection"_s, u"Salva Collection"_s, u"Backup Collection"_s, u"Backup Colección ."_s}),
        caption("SSTCfg_Loadconf", {u"Load_File Collection"_s, u"Carica Collection"_s, u"Load_File Collection"_s,
                                    u"Load_File Colección "_s}),
        // Each waiting tool tip ends in a double-quote character.
        toolTip("btWait", {u"Wait...\""_s, u"Attendere...\""_s, u"Veuillez patienter...\""_s, u"Esperar...\""_s}),
        toolTip("btSetup", {u"Configuration"_s, u"Configurazione"_s, u"Configuration"_s, u"Configuración"_s}),
        toolTip("btTermina", {u"Quit"_s, u"Termina"_s, u"Quitter"_s, u"Acaba"_s}),
        toolTip("btHelp", kHelp),
        toolTip("ImageDisconnesso", {u"Connection Broken"_s, u"Connessione Interrotta"_s, u"Connexion coupée"_s,
                                     u"Conexión Interrumpida"_s}),
        toolTip("ImageConnesso",
                {u"Connection Active"_s, u"Connessione Attiva"_s, u"Connexion activê"_s, u"Conexión Activa"_s}),
    }};
}

} // namespace

const std::array<CaptionRow, 49>& captionTable()
{
    // Initialized once, on the first call, safely even across threads; the reference stays valid
    // until the program ends.
    static const std::array<CaptionRow, 49> table = buildTable();
    return table;
}
