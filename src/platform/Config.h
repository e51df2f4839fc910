#pragma once
// Values left to the installation: the picture server's script address (and its local form for
// "LOCALHOST"), the maker's web site and the bounds on what downloaded pictures may cost. They live in cirrolux.conf
// beside the executable as key=value lines; every key has a compiled-in default, unknown keys are reported and bad
// values fall back to the default.
#include <QString>
#include <QStringList>

namespace platform {

struct AppConfig {
    QString server_script_url;       ///< the picture server's query script, ends in "?"
    QString local_server_script_url; ///< its form on the local machine, ends in "?"
    QString site_url;                ///< the maker's web site root: help, information and version pages
    QString local_site_url;          ///< the site root on the local machine
    /// A whole-file download is ended (failed) past this many bytes; key max_download_mib.
    qint64 max_download_bytes = 64LL * 1024 * 1024;
    /// Decoded downloaded pictures held at once may take this much; key picture_memory_mib.
    qint64 picture_memory_bytes = 1536LL * 1024 * 1024;
};

/// The compiled-in defaults.
AppConfig defaultConfig();

/// Parses key=value text over the defaults; each problem (unknown key, bad value, malformed line)
/// is appended to problems and the default is kept for it.
AppConfig parseConfig(const QString& text, QStringList* problems = nullptr);

/// Reads the file (missing file: the defaults); problems are reported on stderr.
AppConfig loadConfig(const QString& path);

/// The configuration of this run, read once from cirrolux.conf beside the executable.
const AppConfig& appConfig();

/// Test hook: replaces the configuration of this run.
void setAppConfig(const AppConfig& config);

} // namespace platform
