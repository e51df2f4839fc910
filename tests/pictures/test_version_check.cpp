// The version check and the collections extractor against the local picture server: the notice,
// the caption colour and the update flag from the version page (a short page, fetched within a
// short time), the local collections file, and the extractor that starts only when the page carries
// its signature by the key the user configured.
#include "picture-server/SigningKey.h"
#include "pictures/show/StatusBar.h"
#include "platform/Controls.h"
#include "platform/Events.h"
#include "platform/Files.h"
#include "platform/TextFile.h"
#include "support/ServedWindowFixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <sys/stat.h>

using namespace platform;
using picture_server::SigningKey;

namespace {
// The bytes every downloaded or planted extractor carries: started in its working folder, the
// script writes ran.txt there, so a start in the collections folder shows up as ranMarker(); the
// signatures below are made over exactly these bytes.
const QByteArray kScript = "#!/bin/sh\nprintf ran > ran.txt\n";
// A page prefix whose collections tag differs from the local Collection_001, ending in the comma
// before the signature field; chopped(1) drops that comma to give a page with no third field at
// all.
const QString kNewCollections = QStringLiteral("Cirrolux_6.1.1P,Collection_002,");

// Copies the string byte for byte with its size, so binary keys and signatures that contain zero
// bytes are kept whole.
QByteArray bytes(const std::string& s)
{
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

// The version page's third field: the base64 of `key`'s signature of `signed_`.
QString signatureField(const SigningKey& key, const QByteArray& signed_)
{
    // sign() returns raw bytes in a std::string; the page carries their base64 after the second
    // comma, with its padding.
    return QString::fromLatin1(bytes(key.sign(signed_.toStdString())).toBase64());
}
} // namespace

// Each test gets a served site with an empty catalogue and kScript as collections.exe, plus the
// program's Cirrolux_Collections folder, without which Update_Collections_Extractor fetches
// nothing.
class VersionCheck : public ServedWindowFixture {
protected:
    void SetUp() override
    {
        ServedWindowFixture::SetUp();
        ASSERT_TRUE(QDir().mkpath(site()));
        ASSERT_TRUE(writeTextFile(site() + QStringLiteral("/catalogue.txt"), QString()));
        // The download the extractor tests expect; signatures on the pages are checked against
        // these bytes.
        putFile(QStringLiteral("collections.exe"), kScript);
        ASSERT_TRUE(QDir().mkpath(appFolder() + QStringLiteral("/Cirrolux_Collections")));
    }
    QString site() const { return root() + QStringLiteral("/site"); }
    void putFile(const QString& name, const QByteArray& bytes)
    {
        QFile f(site() + u'/' + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    void putPage(const QString& text) { putFile(QStringLiteral("currentversion.html"), text.toLatin1()); }

    /// Serves `folder` and loads the window with the given command line, without its start-up
    /// wait; the extractor key is the public half of `signer` unless `config` gives the
    /// configuration's text.
    FormPicture& start(const QString& commandLine = QStringLiteral("-LOCALHOST"), const QString& folder = {},
                       const std::optional<QString>& configText = {})
    {
        // An empty folder means the fixture's own site; the sample test serves the shipped
        // catalogue folder instead.
        EXPECT_TRUE(serveCatalogue(folder.isEmpty() ? site() : folder));
        AppConfig config = loopbackConfig();
        config.local_site_url = siteUrl();
        // Any given config text, even an empty one, replaces the signer's key with what
        // parseConfig makes of it; the tests of missing or malformed keys rely on this.
        config.extractor_public_key =
            configText ? parseConfig(*configText).extractor_public_key : bytes(signer.publicKey());
        setAppConfig(config);
        // The start-up wait would otherwise tick inside the transfers' waits and choose the
        // language the test sets.
        return loadWithoutStartupWait(commandLine);
    }
    /// Leaves an executable file where the extractor is downloaded, as an earlier run might have.
    void putStaleExtractor()
    {
        // A stale executable at the download path lets the tests check that a rejected or skipped
        // download leaves no runnable file behind.
        ASSERT_TRUE(writeFileWhole(extractor(), kScript));
        ASSERT_TRUE(QFile::setPermissions(extractor(), QFile::permissions(extractor()) | QFile::ExeOwner));
    }
    /// Puts a file with `bytes` and permission bits `mode` at `path` (outside the program's folders).
    static void putOutside(const QString& path, const QByteArray& bytes, int mode)
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Comparing the written count makes a short write fail the test rather than leave a
        // partial file.
        ASSERT_EQ(f.write(bytes), bytes.size());
        f.close();
        // chmod after closing sets the exact bits, whatever the umask applied when QFile created
        // the file.
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
    }
    static QByteArray contentOf(const QString& path)
    {
        QFile f(path);
        // A marker text instead of an empty array keeps an unreadable file from matching expected
        // bytes.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    static int modeOf(const QString& path)
    {
        struct stat info {};
        // stat follows a link, so for a link this is the mode of the linked file; only the
        // permission bits are kept, and -1 means stat failed.
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
    }
    /// True when the extractor, or anything standing in for it, wrote its marker within a second.
    bool ranWithinASecond() const
    {
        // Earlier cases may leave a scaled clock; the check runs at scale 1.0.
        setTimeScale(1.0);
        return WaitPumping(
            20, [&] { return fileExists(ranMarker()); }, 50);
    }
    QString ranMarker() const { return root() + QStringLiteral("/Data/Cirrolux_Collections/ran.txt"); }
    QString localTagFile() const { return root() + QStringLiteral("/Data/Cirrolux_Collections/LocalCollection.dat"); }
    QString extractor() const { return appFolder() + QStringLiteral("/Cirrolux_Collections/collections.exe"); }
    int requestsFor(const std::string& path) const
    {
        int n = 0;
        for (const auto& r : server.requests())
            n += r == path;
        return n;
    }

    // A fresh key for each fixture; its public half is the configured key unless a test passes
    // config text.
    const SigningKey signer = SigningKey::generate();
};

TEST_F(VersionCheck, NoticeColourAndFlagFromThePage)
{
    // Version 7.0 against the running 6.1.1P gives the line-break notice and colour 0xFF; a
    // collections tag other than the local Collection_001 appends " - COLLECTIONS AVAILABLE" and
    // sets the flag; a trailing third field such as junk changes none of these.
    const struct {
        const char* page;
        const char* notice;
        quint32 colour;
        bool flag;
    } cases[] = {
        {"Cirrolux_6.1.1P,Collection_001\r\n", " ", 0x404040, false},
        {"Cirrolux_6.1.1P\r\nCollection_001\r\n", " ", 0x404040, false},
        {"Cirrolux_7.0,Collection_001", "\r\nCirrolux_7.0 AVAILABLE", 0xFF, false},
        {"Cirrolux_6.1.1P,Collection_002", "  - COLLECTIONS AVAILABLE", 0x404040, true},
        {"Cirrolux_7.0,Collection_002,junk", "\r\nCirrolux_7.0 AVAILABLE - COLLECTIONS AVAILABLE", 0xFF, true},
    };
    // The start-up check reads a page whose tags are x and y; each case then reruns CheckVersion
    // on the same window.
    putPage(QStringLiteral("x,y"));
    FormPicture& f = start();
    for (const auto& c : cases) {
        putPage(QString::fromLatin1(c.page));
        f.CheckVersion();
        EXPECT_EQ(f.slideShow.Aggiornare, QString::fromLatin1(c.notice)) << c.page;
        EXPECT_EQ(BackColor(f.statusBar->whoWeAre), c.colour) << c.page;
        EXPECT_EQ(f.server.flagCollectionsUpdate, c.flag) << c.page;
    }
}

TEST_F(VersionCheck, MissingLocalFileIsCreatedWithTheFirstTag)
{
    // The window's start-up check reads this page, so the local file is written before the test
    // reads it.
    putPage(QStringLiteral("Cirrolux_6.1.1P,Collection_001"));
    FormPicture& f = start();
    QFile local(localTagFile());
    ASSERT_TRUE(local.open(QIODevice::ReadOnly));
    EXPECT_EQ(local.readAll(), QByteArray("Collection_001"));
    EXPECT_FALSE(f.server.flagCollectionsUpdate);
    // A tag the extractor wrote is compared as it stands, never rewritten.
    ASSERT_TRUE(writeTextFile(localTagFile(), QStringLiteral("Collection_009")));
    f.CheckVersion();
    EXPECT_TRUE(f.server.flagCollectionsUpdate);
    EXPECT_EQ(readTextFile(localTagFile()), QStringLiteral("Collection_009"));
}

TEST_F(VersionCheck, UnreadableOrShortPageKeepsTheLastState)
{
    putPage(QStringLiteral("Cirrolux_7.0,Collection_002"));
    FormPicture& f = start();
    ASSERT_TRUE(f.server.flagCollectionsUpdate);
    // A page with one tag parses to nothing, and the forced 404 below gives no page at all;
    // neither check may change what the first page set.
    putPage(QStringLiteral("Cirrolux_6.1.1P"));
    f.CheckVersion();
    server.forceStatus("/currentversion.html", 404);
    f.CheckVersion();
    EXPECT_EQ(f.slideShow.Aggiornare, QStringLiteral("\r\nCirrolux_7.0 AVAILABLE - COLLECTIONS AVAILABLE"));
    EXPECT_EQ(BackColor(f.statusBar->whoWeAre), 0xFFu);
    EXPECT_TRUE(f.server.flagCollectionsUpdate);
}

TEST_F(VersionCheck, OnlyTheWordLocalhostInPlaceOneAsksTheLocalSite)
{
    putPage(QStringLiteral("Cirrolux_7.0,Collection_001"));
    // The command line contains LOCALHOST yet makes no request and leaves the notice empty.
    FormPicture& f = start(QStringLiteral("-DEBUG_CODE-LOCALHOST"));
    EXPECT_EQ(requestsFor("/currentversion.html"), 0);
    EXPECT_TRUE(f.slideShow.Aggiornare.isEmpty());
    // Destroying the window lets load build a fresh one, this time with its start-up wait, and
    // that start makes exactly one request.
    form.reset();
    load(QStringLiteral("-LOCALHOST"));
    EXPECT_EQ(requestsFor("/currentversion.html"), 1);
    EXPECT_EQ(form->slideShow.Aggiornare, QStringLiteral("\r\nCirrolux_7.0 AVAILABLE"));
}

TEST_F(VersionCheck, VersionPageLongerThan64KiBIsNoPage)
{
    // The tags come first, so only the bound keeps such a page from counting.
    const QString tags = QStringLiteral("Cirrolux_7.0,Collection_002\r\n");
    putPage(QStringLiteral("x,y"));
    FormPicture& f = start();
    // Exactly 64 KiB still counts as a page; one byte more, or 16 MiB, leaves the notice as it
    // was.
    for (const qsizetype size : {qsizetype{64 * 1024}, qsizetype{64 * 1024 + 1}, qsizetype{16 * 1024 * 1024}}) {
        f.slideShow.Aggiornare = QStringLiteral("before");
        // Spaces pad the tags to the given total; the page is written as Latin-1, so characters
        // equal bytes.
        putPage(tags + QString(size - tags.size(), u' '));
        f.CheckVersion();
        EXPECT_EQ(f.slideShow.Aggiornare == QStringLiteral("before"), size > 64 * 1024) << size;
    }
}

// The page comes after 30 s: a check that waited for it would take those 30 s and learn its tags.
TEST_F(VersionCheck, SlowVersionPageIsGivenUpAfterTenSeconds)
{
    putPage(QStringLiteral("Cirrolux_7.0,Collection_002"));
    FormPicture& f = start();
    f.slideShow.Aggiornare = QStringLiteral("before");
    constexpr std::chrono::milliseconds kPageDelay(30000);
    server.setReplyDelay(kPageDelay);
    QElapsedTimer waited;
    waited.start();
    f.CheckVersion();
    // At least 9.5 s shows the check waited out its bound, and under 15 s shows it did not wait
    // the full 30 s for the page.
    EXPECT_GE(waited.elapsed(), 9500);
    EXPECT_LT(waited.elapsed(), kPageDelay.count() / 2);
    EXPECT_EQ(f.slideShow.Aggiornare, QStringLiteral("before"));
}

TEST_F(VersionCheck, SampleExtractorSignedByTheDemonstrationKeyInstallsItsCollection)
{
    // The shipped site signs its extractor with the demonstration key, which `make run` hands over.
    const QString demoKey = QStringLiteral("extractor_public_key=") +
                            QString::fromLatin1(bytes(picture_server::demoExtractorKey().publicKey()).toBase64());
    // Serves the shipped sample catalogue and configures the demonstration key through config
    // text, so the signer's key plays no part here.
    FormPicture& f =
        start(QStringLiteral("-LOCALHOST"),
              QString::fromStdString(picture_server::PictureServer::sampleCatalogueDir().string()), demoKey);
    // The sample page announces collections other than the local tag.
    ASSERT_TRUE(f.server.flagCollectionsUpdate);
    f.Update_Collections_Extractor();
    EXPECT_EQ(boxPrompts(),
              QStringList{QStringLiteral("Collections Upgraded - Automatic collections-files extraction")});
    EXPECT_TRUE(QFileInfo(extractor()).isExecutable());
    // The file the sample extractor writes into the collections folder.
    const QString xml = f.paths.Cirrolux_Collections_Dir + QStringLiteral("/Cirrolux_Collection_01152027_120000.xml");
    setTimeScale(1.0);
    EXPECT_TRUE(WaitPumping(
        20, [&] { return readTextFile(localTagFile()) == QStringLiteral("Collection_002"); }, 250));
    EXPECT_TRUE(fileExists(xml));
    EXPECT_TRUE(f.server.flagCollectionsUpdate); // left as it was until the next check
    f.CheckVersion();
    // The next check compares the page with the tag the extractor wrote, so the flag clears.
    EXPECT_FALSE(f.server.flagCollectionsUpdate);
}

TEST_F(VersionCheck, SignedExtractorStartsInTheCollectionsFolder)
{
    putPage(kNewCollections + signatureField(signer, kScript));
    FormPicture& f = start();
    // Lingua 2 gives the Italian prompt below.
    f.settings.Lingua = 2;
    f.Update_Collections_Extractor();
    EXPECT_EQ(boxPrompts(),
              QStringList{QStringLiteral("Collections Aggiornate - Estrazione automatica dei files collections")});
    QFile written(extractor());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The downloaded bytes are written unchanged before the start.
    EXPECT_EQ(written.readAll(), kScript);
    setTimeScale(1.0);
    EXPECT_TRUE(WaitPumping(
        20, [&] { return fileExists(ranMarker()); }, 250));
}

TEST_F(VersionCheck, ExtractorWithoutItsSignatureByTheKeyIsDeletedAndNeverStarted)
{
    const SigningKey stranger = SigningKey::generate();
    const QString sha256 = QString::fromLatin1(QCryptographicHash::hash(kScript, QCryptographicHash::Sha256).toHex());
    // Each third field is something other than the base64 of the configured key's signature of
    // exactly the downloaded bytes: missing, empty, over other bytes, by another key, a hex
    // digest, not base64, 63 bytes, or with its padding cut.
    const struct {
        const char* name;
        QString page;
    } cases[] = {
        {"no third field", kNewCollections.chopped(1)},
        {"empty field", kNewCollections},
        {"signature of other bytes", kNewCollections + signatureField(signer, kScript + ' ')},
        {"signature by another key", kNewCollections + signatureField(stranger, kScript)},
        {"the extractor's SHA-256", kNewCollections + sha256},
        {"not base64", kNewCollections + QStringLiteral("not a signature")},
        {"base64 of 63 bytes", kNewCollections + QString::fromLatin1(QByteArray(63, 'x').toBase64())},
        {"signature without padding", kNewCollections + signatureField(signer, kScript).chopped(2)},
    };
    for (const auto& c : cases) {
        putPage(c.page);
        // A fresh window and server for each case, so the start-up check reads this case's page.
        form.reset();
        server.stop();
        FormPicture& f = start();
        ASSERT_TRUE(f.server.flagCollectionsUpdate) << c.name;
        // This earlier file must be gone as well, not only the new download.
        putStaleExtractor();
        const int fetched = requestsFor("/collections.exe");
        f.Update_Collections_Extractor();
        // Every case downloads once, so the signature is judged after the fetch and the file is
        // then deleted.
        EXPECT_EQ(requestsFor("/collections.exe"), fetched + 1) << c.name;
        EXPECT_FALSE(fileExists(extractor())) << c.name;
        EXPECT_TRUE(boxPrompts().isEmpty()) << c.name;
    }
    // Across all cases nothing, the stale file included, was ever started.
    EXPECT_FALSE(fileExists(ranMarker()));
}

TEST_F(VersionCheck, WithoutAKeyNoExtractorIsFetchedOrRunAndStandardErrorSaysWhyOnce)
{
    putPage(kNewCollections + signatureField(signer, kScript));
    // An empty config, a key in hex instead of base64, and a base64 key one byte short of 32.
    const struct {
        const char* name;
        QString config;
    } cases[] = {
        {"no key", QString()},
        {"key not in base64",
         QStringLiteral("extractor_public_key=") + QString::fromLatin1(bytes(signer.publicKey()).toHex())},
        {"key of 31 bytes",
         QStringLiteral("extractor_public_key=") + QString::fromLatin1(bytes(signer.publicKey()).left(31).toBase64())},
    };
    for (const auto& c : cases) {
        form.reset();
        server.stop();
        FormPicture& f = start(QStringLiteral("-LOCALHOST"), {}, c.config);
        ASSERT_TRUE(f.server.flagCollectionsUpdate) << c.name;
        putStaleExtractor();
        ::testing::internal::CaptureStderr();
        f.Update_Collections_Extractor();
        f.Update_Collections_Extractor();
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(fileExists(extractor())) << c.name;
        // Without a usable key even the download is skipped.
        EXPECT_EQ(requestsFor("/collections.exe"), 0) << c.name;
        EXPECT_TRUE(boxPrompts().isEmpty()) << c.name;
        const auto at = said.find("extractor_public_key");
        EXPECT_NE(at, std::string::npos) << c.name << ": " << said;
        // The key's name appears once and no second time across both calls.
        EXPECT_EQ(said.find("extractor_public_key", at + 1), std::string::npos) << c.name << ": " << said;
    }
    EXPECT_FALSE(fileExists(ranMarker()));
}

TEST_F(VersionCheck, NothingIsFetchedWithoutNewCollectionsOrWithoutTheFolder)
{
    // The collections tag matches the local one, so no download happens, however well the page is
    // signed.
    putPage(QStringLiteral("Cirrolux_6.1.1P,Collection_001,") + signatureField(signer, kScript));
    FormPicture& f = start();
    f.Update_Collections_Extractor();
    EXPECT_EQ(requestsFor("/collections.exe"), 0);
    putPage(kNewCollections + signatureField(signer, kScript));
    // The new page sets the flag; only the missing folder then stops the download.
    f.CheckVersion();
    ASSERT_TRUE(QDir(appFolder() + QStringLiteral("/Cirrolux_Collections")).removeRecursively());
    f.Update_Collections_Extractor();
    EXPECT_FALSE(fileExists(extractor()));
    EXPECT_TRUE(boxPrompts().isEmpty());
}

// A link placed where the extractor goes is replaced by a new file of the program's own: the
// linked file keeps its bytes and its permissions whether the download was signed or not.
TEST_F(VersionCheck, ExtractorDownloadReplacesALinkAndNeverTouchesTheLinkedFile)
{
    const QString theirs = root() + QStringLiteral("/elsewhere/their-program");
    const QByteArray theirBytes = "their own program";
    const SigningKey stranger = SigningKey::generate();
    const struct {
        const char* name;
        const SigningKey& key;
        bool installed;
    } cases[] = {{"signed by the key", signer, true}, {"signed by another key", stranger, false}};
    for (const auto& c : cases) {
        putPage(kNewCollections + signatureField(c.key, kScript));
        form.reset();
        server.stop();
        FormPicture& f = start();
        ASSERT_TRUE(f.server.flagCollectionsUpdate) << c.name;
        QFile::remove(ranMarker());
        QFile::remove(extractor());
        // A read-only file outside the program's folders, which must keep its bytes and its 0444
        // mode.
        putOutside(theirs, theirBytes, 0444);
        // The extractor path is now a link to that file.
        ASSERT_TRUE(QFile::link(theirs, extractor())) << c.name;
        f.Update_Collections_Extractor();
        EXPECT_EQ(contentOf(theirs), theirBytes) << c.name;
        EXPECT_EQ(modeOf(theirs), 0444) << c.name;
        const QFileInfo written(extractor());
        // In both cases the link is gone from the extractor path.
        EXPECT_FALSE(written.isSymLink()) << c.name;
        EXPECT_EQ(written.isFile(), c.installed) << c.name;
        if (c.installed) {
            EXPECT_EQ(contentOf(extractor()), kScript) << c.name;
            EXPECT_TRUE(written.isExecutable()) << c.name;
        }
        EXPECT_EQ(ranWithinASecond(), c.installed) << c.name;
    }
}

// What answers the box may not be what was checked: a file put in the extractor's place while the
// box is up, or a link there even to the very bytes that were signed, is not started.
TEST_F(VersionCheck, ExtractorSwappedWhileTheBoxIsUpIsNotStarted)
{
    const QString elsewhere = root() + QStringLiteral("/elsewhere/collections.exe");
    // Both swaps happen after the signature check: one puts other bytes in place, the other links
    // to a copy of the signed bytes.
    const struct {
        const char* name;
        std::function<void()> swap;
    } cases[] = {
        {"another program",
         [&] {
             QFile::remove(extractor());
             putOutside(extractor(), "#!/bin/sh\nprintf swapped > ran.txt\n", 0755);
         }},
        {"a link to the signed bytes",
         [&] {
             QFile::remove(extractor());
             putOutside(elsewhere, kScript, 0755);
             ASSERT_TRUE(QFile::link(elsewhere, extractor()));
         }},
    };
    putPage(kNewCollections + signatureField(signer, kScript));
    for (const auto& c : cases) {
        form.reset();
        server.stop();
        FormPicture& f = start();
        ASSERT_TRUE(f.server.flagCollectionsUpdate) << c.name;
        clearMsgBoxLog();
        // The hook runs while the prompt is up, makes the swap and answers OK, so the start
        // follows the swap.
        setMsgBoxHook([&](const MsgBoxCall&) {
            c.swap();
            return int(vbOK);
        });
        f.Update_Collections_Extractor();
        // Later prompts answer OK without swapping.
        setMsgBoxHook([](const MsgBoxCall&) { return int(vbOK); });
        EXPECT_EQ(boxPrompts(),
                  QStringList{QStringLiteral("Collections Upgraded - Automatic collections-files extraction")})
            << c.name;
        // The prompt came up, yet nothing the swap left in place was started.
        EXPECT_FALSE(ranWithinASecond()) << c.name;
        setTimeScale(0.01);
    }
}
