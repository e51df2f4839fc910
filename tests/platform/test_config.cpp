// cirrolux.conf: compiled-in defaults, key=value overrides, problems reported, bad values fall back.
#include "platform/Config.h"
#include "platform/TextFile.h"

#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Any 32 bytes make an Ed25519 public key as far as the file is concerned.
const QByteArray kKey = QByteArray::fromHex("d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a");

// Compares the eight fields the tests set, one by one, so two configurations count as equal only
// when every one of those eight matches.
bool sameConfig(const AppConfig& a, const AppConfig& b)
{
    return a.server_script_url == b.server_script_url && a.local_server_script_url == b.local_server_script_url &&
           a.site_url == b.site_url && a.local_site_url == b.local_site_url &&
           a.max_download_bytes == b.max_download_bytes && a.picture_memory_bytes == b.picture_memory_bytes &&
           a.extractor_public_key == b.extractor_public_key && a.page_memory_bytes == b.page_memory_bytes;
}

bool isWebAddress(const QString& value)
{
    const QUrl url(value, QUrl::StrictMode);
    return url.isValid() && (url.scheme() == "http" || url.scheme() == "https") && !url.host().isEmpty();
}

// Parses text that should hold no problem, and checks that none was reported.
AppConfig parseClean(const QString& text)
{
    // Passing a list makes parseConfig report its problems; EXPECT rather than ASSERT still
    // returns the parsed configuration when a problem turns up.
    QStringList problems;
    const AppConfig c = parseConfig(text, &problems);
    EXPECT_TRUE(problems.isEmpty()) << problems.join("; ").toStdString();
    return c;
}

TEST(Config, DefaultsAreUsableAddresses)
{
    const AppConfig c = defaultConfig();
    // The local addresses are pinned exactly, while the remote ones are checked only for their
    // form, so they may change without breaking this test.
    EXPECT_EQ(c.local_server_script_url, QStringLiteral("http://127.0.0.1:8765/cirrolux6/server.php?"));
    EXPECT_EQ(c.local_site_url, QStringLiteral("http://127.0.0.1:8765"));
    for (const QString& script : {c.server_script_url, c.local_server_script_url}) {
        EXPECT_TRUE(isWebAddress(script)) << script.toStdString();
        // The same ending the parser demands of a script address that is set (see the "without ?"
        // cases below).
        EXPECT_TRUE(script.endsWith(u'?')) << script.toStdString();
    }
    EXPECT_TRUE(isWebAddress(c.site_url)) << c.site_url.toStdString();
    // Sizes are held in bytes, while the file gives them in MiB: 64 MiB is 64 × 1048576 = 67108864
    // bytes.
    EXPECT_EQ(c.max_download_bytes, 64LL * 1024 * 1024);
    EXPECT_EQ(c.picture_memory_bytes, 1536LL * 1024 * 1024);
    EXPECT_TRUE(c.extractor_public_key.isEmpty()) << "no extractor key unless the user gives one";
    EXPECT_EQ(c.page_memory_bytes, 1024LL * 1024 * 1024);
}

TEST(Config, EmptyTextGivesTheDefaultsWithoutProblems)
{
    EXPECT_TRUE(sameConfig(parseClean(""), defaultConfig()));
}

TEST(Config, EveryKeyCanBeSet)
{
    // CRLF line ends must be accepted; the key is the standard padded base64 of exactly 32 bytes.
    const AppConfig c = parseClean("server_script_url=https://pics.example.org/s.php?\r\n"
                                   "local_server_script_url=http://localhost:9000/server.php?\r\n"
                                   "site_url=https://www.example.org/cirrolux\r\n"
                                   "local_site_url=http://127.0.0.1:9000\r\n"
                                   "max_download_mib=8\r\n"
                                   "picture_memory_mib=4096\r\n"
                                   "page_memory_mib=300\r\n"
                                   "extractor_public_key=" +
                                   QString::fromLatin1(kKey.toBase64()) + "\r\n");
    EXPECT_EQ(c.server_script_url, QStringLiteral("https://pics.example.org/s.php?"));
    EXPECT_EQ(c.local_server_script_url, QStringLiteral("http://localhost:9000/server.php?"));
    EXPECT_EQ(c.site_url, QStringLiteral("https://www.example.org/cirrolux"));
    EXPECT_EQ(c.local_site_url, QStringLiteral("http://127.0.0.1:9000"));
    // max_download_mib=8 becomes 8 × 1024 × 1024 = 8388608 bytes.
    EXPECT_EQ(c.max_download_bytes, 8LL * 1024 * 1024);
    EXPECT_EQ(c.picture_memory_bytes, 4096LL * 1024 * 1024);
    EXPECT_EQ(c.extractor_public_key, kKey);
    EXPECT_EQ(c.page_memory_bytes, 300LL * 1024 * 1024);
}

TEST(Config, BlanksCommentsAndEmptyLinesAreIgnored)
{
    const AppConfig c = parseClean("# addresses of this installation\n"
                                   "\n"
                                   "   \t\n"
                                   "  site_url  =  http://site.example/?a=b  \n");
    // A '#' line, an empty line and a line of only blanks add nothing; blanks around the key and
    // the value are trimmed, and only the first '=' splits the line.
    EXPECT_EQ(c.site_url, QStringLiteral("http://site.example/?a=b")) << "an '=' inside the value stays";
}

TEST(Config, LaterLineWins)
{
    // Both lines are valid, and repeating a key is no problem: the second value replaces the
    // first.
    const AppConfig c = parseClean("local_site_url=http://127.0.0.1:1\nlocal_site_url=http://127.0.0.1:2\n");
    EXPECT_EQ(c.local_site_url, QStringLiteral("http://127.0.0.1:2"));
}

// Each bad line is reported (naming the key or the line) and changes nothing; the good line next
// to it still applies.
struct BadCase {
    // Shown as the test's name in the output.
    const char* name;
    // The bad line, which is fed first, before a good one.
    QString line;
    // Text the single problem report must contain: the key, or the whole line when no key can be
    // found.
    QString mention;
};

// Makes gtest print the case's name instead of the raw bytes of the struct.
void PrintTo(const BadCase& c, std::ostream* os)
{
    *os << c.name;
}

class ConfigBadLine : public ::testing::TestWithParam<BadCase> {};

TEST_P(ConfigBadLine, IsReportedAndFallsBack)
{
    QStringList problems;
    // The good line after the bad one must still apply, which shows that one bad line does not end
    // the parse.
    const AppConfig c = parseConfig(GetParam().line + "\r\nlocal_site_url=http://127.0.0.1:9999\r\n", &problems);
    AppConfig expected = defaultConfig();
    expected.local_site_url = QStringLiteral("http://127.0.0.1:9999");
    EXPECT_TRUE(sameConfig(c, expected));
    // Exactly one problem, since the good line adds none.
    ASSERT_EQ(problems.size(), 1) << problems.join("; ").toStdString();
    EXPECT_TRUE(problems[0].contains(GetParam().mention)) << problems[0].toStdString();
    // Without a problem list the bad line must still fall back the same way.
    EXPECT_TRUE(sameConfig(parseConfig(GetParam().line), defaultConfig())) << "no problem list needed";
}

// Keys must decode to exactly 32 bytes from padded standard base64. The overflow case is about
// 1e17 MiB × 1048576 ≈ 1e23 bytes, past the 64-bit range of about 9.2e18.
INSTANTIATE_TEST_SUITE_P(
    Lines, ConfigBadLine,
    ::testing::Values(
        BadCase{"unknown key", "server_url=http://x.example/?", "server_url"},
        BadCase{"key case matters", "SITE_URL=http://x.example", "SITE_URL"},
        BadCase{"script address without ?", "server_script_url=http://x.example/server.php", "server_script_url"},
        BadCase{"local script address without ?", "local_server_script_url=http://127.0.0.1:1/s.php",
                "local_server_script_url"},
        BadCase{"not an address", "site_url=just words", "site_url"},
        BadCase{"ftp address", "site_url=ftp://files.example", "site_url"},
        BadCase{"file address", "server_script_url=file:///etc/passwd?", "server_script_url"},
        BadCase{"no host", "site_url=http://", "site_url"}, BadCase{"empty value", "site_url=", "site_url"},
        BadCase{"no equals sign", "site_url http://x.example", "site_url http://x.example"},
        BadCase{"no key", "=http://x.example", "=http://x.example"},
        BadCase{"size zero", "max_download_mib=0", "max_download_mib"},
        BadCase{"size negative", "picture_memory_mib=-5", "picture_memory_mib"},
        BadCase{"size with unit", "max_download_mib=64MB", "max_download_mib"},
        BadCase{"size with decimals", "picture_memory_mib=1.5", "picture_memory_mib"},
        BadCase{"size that would overflow", "picture_memory_mib=99999999999999999", "picture_memory_mib"},
        BadCase{"key of 31 bytes", "extractor_public_key=" + kKey.left(31).toBase64(), "extractor_public_key"},
        BadCase{"key of 64 bytes", "extractor_public_key=" + (kKey + kKey).toBase64(), "extractor_public_key"},
        BadCase{"key without padding", "extractor_public_key=" + kKey.toBase64().chopped(1), "extractor_public_key"},
        BadCase{"key in the URL alphabet", "extractor_public_key=" + kKey.toBase64(QByteArray::Base64UrlEncoding),
                "extractor_public_key"},
        BadCase{"key in hexadecimal", "extractor_public_key=" + kKey.toHex(), "extractor_public_key"},
        BadCase{"empty key", "extractor_public_key=", "extractor_public_key"},
        BadCase{"page budget zero", "page_memory_mib=0", "page_memory_mib"}));

class ConfigFile : public ::testing::Test {
protected:
    // ASSERT here stops the test before any file is written when no temporary folder could be
    // made.
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QTemporaryDir dir_;
};

TEST_F(ConfigFile, MissingFileGivesTheDefaults)
{
    // An absent file is not an error: it gives the defaults.
    EXPECT_TRUE(sameConfig(loadConfig(dir_.filePath("cirrolux.conf")), defaultConfig()));
}

TEST_F(ConfigFile, FileValuesOverrideAndBadOnesFallBack)
{
    const QString file = dir_.filePath("cirrolux.conf");
    // One good line, one script address without '?', and one unknown key: two problems.
    ASSERT_TRUE(writeTextLines(
        file, {"site_url=https://mirror.example", "server_script_url=http://x.example/s.php", "colour=blue"}));
    ::testing::internal::CaptureStderr();
    // loadConfig reports its problems on standard error, which is captured around this call only.
    const AppConfig c = loadConfig(file);
    const std::string report = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(c.site_url, QStringLiteral("https://mirror.example"));
    EXPECT_EQ(c.server_script_url, defaultConfig().server_script_url);
    EXPECT_NE(report.find("colour"), std::string::npos) << report;
    EXPECT_NE(report.find("server_script_url"), std::string::npos) << report;
    // Two problems must give exactly two newline characters.
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 2) << "one line per problem: " << report;
}

TEST(ConfigEnvironment, TheVariableStandsForTheExtractorKeyOfThisRun)
{
    // Any 32 bytes differing from kKey, so the test can tell the file's key from the variable's.
    const QByteArray other(32, '\x07');
    AppConfig fromFile = defaultConfig();
    fromFile.extractor_public_key = other;
    const struct {
        const char* name;
        QByteArray value;
        QByteArray key;
        int problems;
    } cases[] = {
        {"not set", {}, other, 0},
        {"a key", kKey.toBase64(), kKey, 0},
        {"a bad key: none at all", kKey.toHex(), {}, 1},
    };
    // Saved so the process environment is put back for later tests.
    const QByteArray saved = qgetenv(kExtractorKeyVariable);
    for (const auto& c : cases) {
        // For "not set" the value is empty, which must leave the file's key in place.
        qputenv(kExtractorKeyVariable, c.value);
        QStringList problems;
        const AppConfig applied = applyEnvironment(fromFile, &problems);
        // A bad key in the variable does not fall back to the file's key: the key ends up empty,
        // and one problem is reported.
        EXPECT_EQ(applied.extractor_public_key, c.key) << c.name;
        EXPECT_EQ(problems.size(), c.problems) << c.name;
        // Only the key may change; every other field comes from the file.
        EXPECT_EQ(applied.site_url, fromFile.site_url) << c.name;
    }
    // Restores the saved value; when the variable was unset this leaves it empty, which the "not
    // set" case shows acts the same.
    qputenv(kExtractorKeyVariable, saved);
}

TEST(AppConfig, SetAppConfigReplacesTheConfigurationOfThisRun)
{
    AppConfig mine = defaultConfig();
    mine.local_server_script_url = QStringLiteral("http://127.0.0.1:4321/server.php?");
    // Replaces the configuration for the whole process, so it must be reset below or later tests
    // would see this address.
    setAppConfig(mine);
    EXPECT_TRUE(sameConfig(appConfig(), mine));
    setAppConfig(defaultConfig());
    EXPECT_TRUE(sameConfig(appConfig(), defaultConfig()));
}

} // namespace
