// The version check and the collections extractor against the local picture server: the notice,
// the caption colour and the update flag from the version page, the local collections file, and
// the extractor that starts only when its bytes match the digest the page gives.
#include "picture-server/PictureServer.h"
#include "platform/Controls.h"
#include "platform/Events.h"
#include "platform/Files.h"
#include "platform/TextFile.h"
#include "support/MainWindowFixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

using namespace platform;

namespace {
const QByteArray kScript = "#!/bin/sh\nprintf ran > ran.txt\n";

QString sha256(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}
} // namespace

class VersionCheck : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(QDir().mkpath(site()));
        ASSERT_TRUE(writeTextFile(site() + QStringLiteral("/catalogue.txt"), QString()));
        putFile(QStringLiteral("collections.exe"), kScript);
        ASSERT_TRUE(QDir().mkpath(appFolder() + QStringLiteral("/Cirrolux_Collections")));
    }
    void TearDown() override
    {
        server.stop();
        MainWindowFixture::TearDown();
    }

    QString site() const { return root() + QStringLiteral("/site"); }
    void putFile(const QString& name, const QByteArray& bytes)
    {
        QFile f(site() + u'/' + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    void putPage(const QString& text) { putFile(QStringLiteral("currentversion.html"), text.toLatin1()); }

    /// Serves `folder` and loads the window with the given command line.
    FormPicture& start(const QString& commandLine = QStringLiteral("-LOCALHOST"), const QString& folder = {})
    {
        EXPECT_TRUE(server.loadCatalogue((folder.isEmpty() ? site() : folder).toStdString()));
        EXPECT_TRUE(server.start());
        AppConfig config = loopbackConfig();
        config.local_site_url = QString::fromStdString(server.siteUrl()).chopped(1);
        setAppConfig(config);
        return load(commandLine);
    }
    QString localTagFile() const { return root() + QStringLiteral("/Data/Cirrolux_Collections/LocalCollection.dat"); }
    QString extractor() const { return appFolder() + QStringLiteral("/Cirrolux_Collections/collections.exe"); }
    int requestsFor(const std::string& path) const
    {
        int n = 0;
        for (const auto& r : server.requests())
            n += r == path;
        return n;
    }

    picture_server::PictureServer server;
};

TEST_F(VersionCheck, NoticeColourAndFlagFromThePage)
{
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
    putPage(QStringLiteral("x,y"));
    FormPicture& f = start();
    for (const auto& c : cases) {
        putPage(QString::fromLatin1(c.page));
        f.CheckVersion();
        EXPECT_EQ(f.Aggiornare, QString::fromLatin1(c.notice)) << c.page;
        EXPECT_EQ(BackColor(f.whoWeAre), c.colour) << c.page;
        EXPECT_EQ(f.flagCollectionsUpdate, c.flag) << c.page;
    }
}

TEST_F(VersionCheck, MissingLocalFileIsCreatedWithTheFirstTag)
{
    putPage(QStringLiteral("Cirrolux_6.1.1P,Collection_001"));
    FormPicture& f = start();
    QFile local(localTagFile());
    ASSERT_TRUE(local.open(QIODevice::ReadOnly));
    EXPECT_EQ(local.readAll(), QByteArray("Collection_001"));
    EXPECT_FALSE(f.flagCollectionsUpdate);
    // A tag the extractor wrote is compared as it stands, never rewritten.
    ASSERT_TRUE(writeTextFile(localTagFile(), QStringLiteral("Collection_009")));
    f.CheckVersion();
    EXPECT_TRUE(f.flagCollectionsUpdate);
    EXPECT_EQ(readTextFile(localTagFile()), QStringLiteral("Collection_009"));
}

TEST_F(VersionCheck, UnreadableOrShortPageKeepsTheLastState)
{
    putPage(QStringLiteral("Cirrolux_7.0,Collection_002"));
    FormPicture& f = start();
    ASSERT_TRUE(f.flagCollectionsUpdate);
    putPage(QStringLiteral("Cirrolux_6.1.1P"));
    f.CheckVersion();
    server.forceStatus("/currentversion.html", 404);
    f.CheckVersion();
    EXPECT_EQ(f.Aggiornare, QStringLiteral("\r\nCirrolux_7.0 AVAILABLE - COLLECTIONS AVAILABLE"));
    EXPECT_EQ(BackColor(f.whoWeAre), 0xFFu);
    EXPECT_TRUE(f.flagCollectionsUpdate);
}

TEST_F(VersionCheck, OnlyTheWordLocalhostInPlaceOneAsksTheLocalSite)
{
    putPage(QStringLiteral("Cirrolux_7.0,Collection_001"));
    FormPicture& f = start(QStringLiteral("-DEBUG_CODE-LOCALHOST"));
    EXPECT_EQ(requestsFor("/currentversion.html"), 0);
    EXPECT_TRUE(f.Aggiornare.isEmpty());
    form.reset();
    load(QStringLiteral("-LOCALHOST"));
    EXPECT_EQ(requestsFor("/currentversion.html"), 1);
    EXPECT_EQ(form->Aggiornare, QStringLiteral("\r\nCirrolux_7.0 AVAILABLE"));
}

TEST_F(VersionCheck, SampleExtractorIsCheckedStartedAndInstallsItsCollection)
{
    // The shipped site announces newer collections and vouches for its extractor.
    FormPicture& f = start(QStringLiteral("-LOCALHOST"),
                           QString::fromStdString(picture_server::PictureServer::sampleCatalogueDir().string()));
    ASSERT_TRUE(f.flagCollectionsUpdate);
    f.Update_Collections_Extractor();
    EXPECT_EQ(boxPrompts(),
              QStringList{QStringLiteral("Collections Upgraded - Automatic collections-files extraction")});
    EXPECT_TRUE(QFileInfo(extractor()).isExecutable());
    const QString xml = f.Cirrolux_Collections_Dir + QStringLiteral("/Cirrolux_Collection_01152027_120000.xml");
    setTimeScale(1.0);
    EXPECT_TRUE(WaitPumping(
        20, [&] { return readTextFile(localTagFile()) == QStringLiteral("Collection_002"); }, 250));
    EXPECT_TRUE(fileExists(xml));
    EXPECT_TRUE(f.flagCollectionsUpdate); // left as it was until the next check
    f.CheckVersion();
    EXPECT_FALSE(f.flagCollectionsUpdate);
}

TEST_F(VersionCheck, ExtractorWithoutAMatchingDigestIsDeletedAndNeverStarted)
{
    const QString wrong = sha256("other bytes");
    for (const QString& page :
         {QStringLiteral("Cirrolux_6.1.1P,Collection_002"), QStringLiteral("Cirrolux_6.1.1P,Collection_002,") + wrong,
          QStringLiteral("Cirrolux_6.1.1P,Collection_002,not-a-digest")}) {
        putPage(page);
        form.reset();
        server.stop();
        FormPicture& f = start();
        ASSERT_TRUE(f.flagCollectionsUpdate) << page.toStdString();
        const int fetched = requestsFor("/collections.exe");
        f.Update_Collections_Extractor();
        EXPECT_EQ(requestsFor("/collections.exe"), fetched + 1) << page.toStdString();
        EXPECT_FALSE(fileExists(extractor())) << page.toStdString();
        EXPECT_TRUE(boxPrompts().isEmpty()) << page.toStdString();
    }
    EXPECT_FALSE(fileExists(root() + QStringLiteral("/Data/Cirrolux_Collections/ran.txt")));
}

TEST_F(VersionCheck, MatchingDigestStartsTheExtractorInTheCollectionsFolder)
{
    putPage(QStringLiteral("Cirrolux_6.1.1P,Collection_002,") + sha256(kScript).toUpper());
    FormPicture& f = start();
    f.Lingua = 2;
    f.Update_Collections_Extractor();
    EXPECT_EQ(boxPrompts(),
              QStringList{QStringLiteral("Collections Aggiornate - Estrazione automatica dei files collections")});
    setTimeScale(1.0);
    const QString marker = f.Cirrolux_Collections_Dir + QStringLiteral("/ran.txt");
    EXPECT_TRUE(WaitPumping(
        20, [&] { return fileExists(marker); }, 250));
}

TEST_F(VersionCheck, NothingIsFetchedWithoutNewCollectionsOrWithoutTheFolder)
{
    putPage(QStringLiteral("Cirrolux_6.1.1P,Collection_001,") + sha256(kScript));
    FormPicture& f = start();
    f.Update_Collections_Extractor();
    EXPECT_EQ(requestsFor("/collections.exe"), 0);
    putPage(QStringLiteral("Cirrolux_6.1.1P,Collection_002,") + sha256(kScript));
    f.CheckVersion();
    ASSERT_TRUE(QDir(appFolder() + QStringLiteral("/Cirrolux_Collections")).removeRecursively());
    f.Update_Collections_Extractor();
    EXPECT_FALSE(fileExists(extractor()));
    EXPECT_TRUE(boxPrompts().isEmpty());
}
