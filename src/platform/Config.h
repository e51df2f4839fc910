#pragma once
// Values left to the installation: the picture server's script address (and its local form for
// "LOCALHOST"), the maker's web site, the bounds on what downloaded pictures and web pages may cost
// and the key the collections extractor must be signed with. They live in cirrolux.conf beside the
// executable as key=value lines; every key has a compiled-in default, unknown keys are reported and
// bad values fall back to the default.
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
    /// The Ed25519 public key (32 raw bytes) the collections extractor must be signed with; key
    /// extractor_public_key, the standard base64 of those bytes. No default: empty, and then no
    /// downloaded extractor ever runs.
    QByteArray extractor_public_key;
    /// The renderer of a web page may take this much memory; key page_memory_mib.
    qint64 page_memory_bytes = 1024LL * 1024 * 1024;
};

/// The environment variable that, when set and not empty, replaces extractor_public_key for one run
/// (the demonstration site of `make run` passes its key so, never through the file).
inline constexpr char kExtractorKeyVariable[] = "CIRROLUX_EXTRACTOR_PUBLIC_KEY";

/// The compiled-in defaults.
AppConfig defaultConfig();

/// Parses key=value text over the defaults; each problem (unknown key, bad value, malformed line)
/// is appended to problems and the default is kept for it.
AppConfig parseConfig(const QString& text, QStringList* problems = nullptr);

/// Reads the file (missing file: the defaults); problems are reported on stderr.
AppConfig loadConfig(const QString& path);

/// `config` with the extractor key of kExtractorKeyVariable when that is set; a bad value there
/// leaves no key at all and is appended to problems.
AppConfig applyEnvironment(AppConfig config, QStringList* problems = nullptr);

/// The configuration of this run, read once from cirrolux.conf beside the executable, then the
/// environment (applyEnvironment); problems are reported on stderr.
const AppConfig& appConfig();

/// Test hook: replaces the configuration of this run.
void setAppConfig(const AppConfig& config);

} // namespace platform
