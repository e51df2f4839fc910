#include "platform/Config.h"

#include "platform/TextFile.h"

#include <QCoreApplication>
#include <QUrl>
#include <cstdio>
#include <optional>

namespace platform {
namespace {

enum class Kind { ScriptUrl, SiteUrl };

struct Key {
    const char* name;
    QString AppConfig::*field;
    Kind kind;
    const char* fallback;
};

const Key kKeys[] = {
    {"server_script_url", &AppConfig::server_script_url, Kind::ScriptUrl,
     "http://www.cirrolux.example/cirrolux6/server.php?"},
    {"local_server_script_url", &AppConfig::local_server_script_url, Kind::ScriptUrl,
     "http://127.0.0.1:8765/cirrolux6/server.php?"},
    {"site_url", &AppConfig::site_url, Kind::SiteUrl, "http://www.cirrolux.example"},
    {"local_site_url", &AppConfig::local_site_url, Kind::SiteUrl, "http://127.0.0.1:8765"},
};

bool valid(const QString& value, Kind kind)
{
    const QUrl url(value, QUrl::StrictMode);
    const bool web = url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") && !url.host().isEmpty();
    return web && (kind != Kind::ScriptUrl || value.endsWith(u'?'));
}

std::optional<AppConfig> g_override;

} // namespace

AppConfig defaultConfig()
{
    AppConfig c;
    for (const Key& k : kKeys)
        c.*k.field = QString::fromLatin1(k.fallback);
    return c;
}

AppConfig parseConfig(const QString& text, QStringList* problems)
{
    AppConfig c = defaultConfig();
    const auto report = [&](const QString& p) {
        if (problems)
            problems->append(p);
    };
    for (const QString& raw : splitLines(text)) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0) {
            report(QStringLiteral("malformed line: %1").arg(line));
            continue;
        }
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        const Key* match = nullptr;
        for (const Key& k : kKeys)
            if (key == QLatin1String(k.name))
                match = &k;
        if (!match)
            report(QStringLiteral("unknown key: %1").arg(key));
        else if (!valid(value, match->kind))
            report(QStringLiteral("bad value for %1, default kept: %2").arg(key, value));
        else
            c.*match->field = value;
    }
    return c;
}

AppConfig loadConfig(const QString& path)
{
    const auto text = readTextFile(path);
    if (!text)
        return defaultConfig();
    QStringList problems;
    AppConfig c = parseConfig(*text, &problems);
    for (const QString& p : problems)
        std::fprintf(stderr, "cirrolux.conf: %s\n", qPrintable(p));
    return c;
}

const AppConfig& appConfig()
{
    if (!g_override)
        g_override = loadConfig(QCoreApplication::applicationDirPath() + QStringLiteral("/cirrolux.conf"));
    return *g_override;
}

void setAppConfig(const AppConfig& config)
{
    g_override = config;
}

} // namespace platform
