#include "lang/Messages.h"

#include "platform/Config.h"
#include "platform/MsgBox.h"
#include "platform/Shell.h"

using namespace platform;

namespace {

const LangTexts kWarningTitles = {QStringLiteral("Warning!"), QStringLiteral("Attenzione!"),
                                  QStringLiteral("Attention !"), QStringLiteral("Atención!")};

/// Shows the language's text with the flags and the language's title (an empty title: the program's).
int showBy(int lingua, const LangTexts& texts, int flags, const LangTexts* titles = nullptr)
{
    const QString* text = textFor(texts, lingua);
    if (!text)
        return 0;
    return MsgBox(*text, flags, titles ? *textFor(*titles, lingua) : QString());
}

void warn(int lingua, const LangTexts& texts)
{
    showBy(lingua, texts, vbOKOnly | vbExclamation, &kWarningTitles);
}

} // namespace

void Msg_Invalid_Download_Time(int lingua)
{
    warn(lingua,
         {QStringLiteral("Invalid Download Time."), QStringLiteral("Tempo Download non valido."),
          QStringLiteral("Intervalle de téléchargement invalide."), QStringLiteral("Intervalo Descargue no vadeo.")});
}

void Msg_Download_Time_Too_Small(int lingua)
{
    warn(lingua, {QStringLiteral("Download Timer too small."), QStringLiteral("Tempo Download troppo corto."),
                  QStringLiteral("Intervalle de téléchargement trop court."),
                  QStringLiteral("Intervalo Descargue demasiado corto.")});
}

void Msg_Invalid_Slide_Time(int lingua)
{
    warn(lingua, {QStringLiteral("Slide Show Timer not valid."), QStringLiteral("Timer Slide Show non valido."),
                  QStringLiteral("Intervalle entre les images invalide."),
                  QStringLiteral("Temporizador Slide Espectáculo no vadea.")});
}

void Msg_Slide_Time_Too_Small(int lingua)
{
    warn(lingua, {QStringLiteral("Slide Show Timer too small."), QStringLiteral("Timer Slde Show troppo corto."),
                  QStringLiteral("Intervalle entre les images trop court."),
                  QStringLiteral("Temporizador Slde Espectáculo demasiado corto.")});
}

void Msg_Config_Write_Error(int lingua)
{
    showBy(lingua,
           {QStringLiteral("ERROR WRITING CONFIGURATION FILES!"),
            QStringLiteral("ERRORE DURANTE LA SCRITTURA DEL FILE DI CONFIGURAZIONE!"),
            QStringLiteral("ERREUR D'ÉCRITURE SUR LES FICHIERS DE CONFIGURATION!"),
            QStringLiteral("ERROR DURANTE LA ESCRITURA DEL EXPEDIENTE DE CONFIGURACIÓN!")},
           vbOKOnly);
}

void Msg_Exit_Open_Info_Page(int lingua)
{
    showBy(lingua,
           {QStringLiteral("Exit form program \r\n An info page will be opened"),
            QStringLiteral("Programma Terminato \r\nSi aprirà una pagina con informazioni utili"),
            QStringLiteral("Programme Quitté\r\n An info page will be opened"),
            QStringLiteral("Programa Acabado\r\n An info page will be opened")},
           vbOKOnly);
    OpenInBrowser(appConfig().site_url + QStringLiteral("/public/infoCirrolux.html"));
}

void Msg_Configuration_Cleaned(int lingua)
{
    const QString english = QStringLiteral("Configuration cleaned, please restart Cirrolux");
    showBy(lingua,
           {english, QStringLiteral("La configurazione è stata azzerata. Rilanciare Cirrolux"), english,
            QStringLiteral("La impostación borrarse. Reencaminar Cirrolux")},
           vbOKOnly | vbInformation, &kWarningTitles);
}

bool Ask_Exit_Without_Save(int lingua)
{
    const int answer = showBy(lingua,
                              {QStringLiteral("Data not saved.\r\n\r\nExit without save?"),
                               QStringLiteral("Dati non salvati.\r\n\r\nUscire senza salvare?"),
                               QStringLiteral("Data not saved.\r\n\r\nVoulez-vous quitter sans sauvegarder ?"),
                               QStringLiteral("Impostación no salvado.\r\n\r\n¿Finir sin cuartel salvar?")},
                              vbYesNo | vbQuestion, &kWarningTitles);
    return answer == vbYes;
}
