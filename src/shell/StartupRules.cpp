/*
 * Derives start-up values that need no window: the root of a portable installation, the command
 * line's dash-separated words with a count of surplus dashes, and a credit text spelled out from
 * the configured site's host.
 */
#include "shell/StartupRules.h"

#include "platform/Config.h"

#include <QUrl>

namespace startup {

PortableRoot portableRoot(const QString& programFolder)
{
    static const QString suffix = QStringLiteral("/App/Cirrolux");
    // For "/x/App/Cirrolux" (15 characters) the root is the first 15 - 13 + 1 = 3 characters,
    // "/x/", keeping the slash before App.
    if (programFolder.endsWith(suffix))
        return {programFolder.left(programFolder.size() - suffix.size() + 1), true};
    return {programFolder, false};
}

SplitWords splitCommandLine(const QString& text)
{
    SplitWords out;
    int word = 0;
    for (QChar c : text) {
        if (c == u'-') {
            ++word;
            if (word >= 10)
                ++out.tooManyMessages;
            continue;
        }
        // Guards the 11-entry array: characters after the eleventh dash have no word and are
        // dropped.
        if (word <= 10)
            out.words[word].append(c);
    }
    return out;
}

QString creditText()
{
    const QString host = QUrl(platform::appConfig().site_url).host();
    QString spaced;
    for (qsizetype i = 0; i < host.size(); ++i) {
        if (i > 0)
            spaced += u' ';
        spaced += host[i];
    }
    return spaced + QStringLiteral(" Ver. 6.1.1P ");
}

} // namespace startup
