/*
 * Builds the texts for the connection wait from tables with one entry per language. Each function
 * picks its entry with textFor for the language code and gives nullopt when that yields no text,
 * so a caller writes nothing until a language is chosen. The alive check is a plain substring
 * search.
 */
#include "shell/ConnectionWaitTexts.h"

#include "lang/LangTexts.h"

namespace connection_wait {

bool hasAliveMarker(const QString& reply)
{
    // The search ignores letter case and is not anchored, so a reply of any length passes as long
    // as the marker appears somewhere in it once.
    return reply.contains(kAliveMarker, Qt::CaseInsensitive);
}

std::optional<QString> waitingLine(int lingua, int countDown)
{
    static const LangTexts texts = {QStringLiteral("Waiting for Internet connection (have to be active!)....."),
                                    QStringLiteral("Attesa di connessione ad Internet (deve essere attiva)....."),
                                    QStringLiteral("Attente de la connexion à Internet (doit être active !)....."),
                                    QStringLiteral("Espera de conexión a Internet (tiene que ser activa!).....")};
    const QString* text = textFor(texts, lingua);
    if (!text)
        return std::nullopt;
    // The count is appended with no space between, so a count-down of 5 makes the English line end
    // in ".....5".
    return *text + QString::number(countDown);
}

std::optional<QString> retryLine(int lingua)
{
    static const LangTexts texts = {QStringLiteral("Waiting Internet Connection......??????"),
                                    QStringLiteral("Attesa di connessione ad Internet.....??????"),
                                    QStringLiteral("Attente de la connexion à Internet......??????"),
                                    QStringLiteral("Espera de conexión a Internet.....??????")};
    const QString* text = textFor(texts, lingua);
    return text ? std::optional<QString>(*text) : std::nullopt;
}

std::optional<QString> progressLine(int lingua, int loaded, int total)
{
    static const LangTexts loading = {
        QStringLiteral("Loading Pictures from WEB..."), QStringLiteral("Caricamento immagini dal WEB..."),
        QStringLiteral("Téléchargement des images à partir du web..."), QStringLiteral("Carga imagina del WEB...")};
    static const LangTexts separators = {QStringLiteral(" of "), QStringLiteral(" di "), QStringLiteral(" du "),
                                         QStringLiteral(" de ")};
    const QString* text = textFor(loading, lingua);
    if (!text)
        return std::nullopt;
    // The separator is picked with the same language code; with the English tables, loaded 3 and
    // total 12 give "Loading Pictures from WEB... 3 of 12".
    return *text + u' ' + QString::number(loaded) + *textFor(separators, lingua) + QString::number(total);
}

} // namespace connection_wait
