/*
 * Reads the installation's key=value settings into an AppConfig laid over compiled-in defaults.
 * parseConfig walks the lines and hands each key to applyKey, which tries the extractor key, then
 * the address table, then the size table; problems are only reported, and the earlier value stays.
 * loadConfig adds the file read and stderr reporting, and applyEnvironment may then replace the
 * extractor key. appConfig does both once and caches the result in g_override. setAppConfig
 * overwrites that cache, so calling it before the first appConfig means the file is never read.
 */
#include "platform/Config.h"

#include "platform/Base64.h"
#include "platform/TextFile.h"

#include <QCoreApplication>
#include <QUrl>
#include <cstdio>
#include <optional>

namespace platform {
namespace {

enum class Kind { ScriptUrl, SiteUrl };

// One table row drives both defaultConfig, which writes fallback through the member pointer, and
// applyKey, which checks the value by kind before writing it.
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

// Sizes are written in whole MiB, at least 1; their defaults are those of AppConfig.
struct SizeKey {
    const char* name;
    qint64 AppConfig::*field;
};

// kLargestMiB is 2^30 MiB, which times kMiB (2^20) is 2^50 bytes, far inside qint64.
constexpr qint64 kMiB = 1024 * 1024;
// Whole MiB up to this bound: the byte count can never overflow.
constexpr qint64 kLargestMiB = qint64{1} << 30;

const SizeKey kSizeKeys[] = {
    {"max_download_mib", &AppConfig::max_download_bytes},
    {"picture_memory_mib", &AppConfig::picture_memory_bytes},
    {"page_memory_mib", &AppConfig::page_memory_bytes},
};

// "64" gives 64 × 1048576 = 67108864 bytes; "0", "-3", "1.5" and "abc" all give nullopt.
std::optional<qint64> parseMiB(const QString& value)
{
    bool ok = false;
    const qint64 mib = value.toLongLong(&ok);
    if (!ok || mib < 1 || mib > kLargestMiB)
        return std::nullopt;
    return mib * kMiB;
}

constexpr qsizetype kPublicKeyBytes = 32;
const QLatin1String kExtractorKey("extractor_public_key");

// Applies one key=value to c; false when the value is bad. nullopt when the key is unknown.
std::optional<bool> applyKey(AppConfig& c, const QString& key, const QString& value)
{
    if (key == kExtractorKey) {
        const std::optional<QByteArray> raw = fromBase64Exact(value, kPublicKeyBytes);
        if (raw)
            c.extractor_public_key = *raw;
        return raw.has_value();
    }
    for (const Key& k : kKeys) {
        if (key != QLatin1String(k.name))
            continue;
        if (!valid(value, k.kind))
            return false;
        c.*k.field = value;
        return true;
    }
    for (const SizeKey& k : kSizeKeys) {
        if (key != QLatin1String(k.name))
            continue;
        const std::optional<qint64> bytes = parseMiB(value);
        if (!bytes)
            return false;
        c.*k.field = *bytes;
        return true;
    }
    return std::nullopt;
}

// Stays empty until appConfig or setAppConfig fills it.
std::optional<AppConfig> g_override;

} // namespace

AppConfig defaultConfig()
{
    AppConfig c;
    for (const Key& k : kKeys)
        c.*k.field = QString::fromLatin1(k.fallback);
    return c;
}

// "max_download_mib = 128" splits at the first '=' into a trimmed key and value and stores
// 134217728 bytes. A later valid line for the same key replaces an earlier one.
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
        // -1 means there is no '=' and 0 means the key is empty (as in "=5"); both count as
        // malformed.
        if (eq <= 0) {
            report(QStringLiteral("malformed line: %1").arg(line));
            continue;
        }
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        const std::optional<bool> applied = applyKey(c, key, value);
        if (!applied)
            report(QStringLiteral("unknown key: %1").arg(key));
        else if (!*applied)
            report(QStringLiteral("bad value for %1, default kept: %2").arg(key, value));
    }
    return c;
}

// When readTextFile gives nothing, the defaults come back with nothing reported.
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

AppConfig applyEnvironment(AppConfig config, QStringList* problems)
{
    const QString value = qEnvironmentVariable(kExtractorKeyVariable);
    // An unset variable and an empty one both leave the file's key in place.
    if (value.isEmpty())
        return config;
    // The variable stands for the key of this run: a bad one is no key, not the file's key.
    config.extractor_public_key.clear();
    // value_or(false) counts a nullopt from applyKey as a failed value.
    if (!applyKey(config, kExtractorKey, value).value_or(false) && problems)
        problems->append(QStringLiteral("%1 is not the standard base64 of a 32-byte key; no extractor key")
                             .arg(QLatin1String(kExtractorKeyVariable)));
    return config;
}

const AppConfig& appConfig()
{
    if (!g_override) {
        QStringList problems;
        g_override = applyEnvironment(
            loadConfig(QCoreApplication::applicationDirPath() + QStringLiteral("/cirrolux.conf")), &problems);
        for (const QString& p : problems)
            std::fprintf(stderr, "cirrolux: %s\n", qPrintable(p));
    }
    return *g_override;
}

void setAppConfig(const AppConfig& config)
{
    g_override = config;
}

} // namespace platform
