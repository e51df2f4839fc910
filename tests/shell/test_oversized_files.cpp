// The small files of the work folder hold a few lines. One that has grown past the text-file bound
// (here: valid lines followed by a megabyte of empty ones, which a whole read would take as valid)
// is read as a damaged file of its kind: the settings and the picture list are replaced by the
// first-run defaults, the language is asked again, the town file is reported, and the proxy file
// is not taken.
#include "support/MainWindowFixture.h"

#include "platform/TextFile.h"
#include "shell/setup/ConnectionFrame.h"
#include "shell/setup/SetupPanel.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>

namespace {

class OversizedFiles;

struct OversizedCase {
    const char* name;
    const char* file;    ///< the work file that is padded past the bound
    const char* content; ///< what it holds before the padding: valid lines of its kind
    void (*checkDamaged)(OversizedFiles& test);
};

class OversizedFiles : public MainWindowFixture, public ::testing::WithParamInterface<OversizedCase> {
public:
    /// Writes a work file before the window starts.
    void put(const char* name, const QByteArray& content)
    {
        QDir().mkpath(root() + QStringLiteral("/Data/Cirrolux6_Work"));
        QFile f(workFile(QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(content), content.size());
    }

    QByteArray bytes(const char* name) const
    {
        QFile f(workFile(QLatin1String(name)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    FormPicture& start() { return loadWithoutStartupWait(); }
    QStringList prompts() const { return boxPrompts(); }
};

constexpr const char* kConfig = "Cirrolux6_Config.dat";
constexpr const char* kList = "Cirrolux6_Picture_List.dat";

TEST_P(OversizedFiles, ReadAsADamagedFileOfTheirKind)
{
    // Valid settings and picture list, so that only the padded file can be at fault.
    put(kConfig, "45\r\n7\r\nNormal\r\n\r\n\r\n");
    put(kList, "3\r\n20\r\n\r\n\r\n");
    const QByteArray padding = QByteArray("\r\n").repeated(platform::kMaxTextFileBytes / 2);
    put(GetParam().file, GetParam().content + padding);
    GetParam().checkDamaged(*this);
}

// Deleted with the other settings files and replaced by the first-run defaults.
void settingsStartAsAFirstRun(OversizedFiles& t)
{
    FormPicture& f = t.start();
    EXPECT_EQ(f.panel->SSTCfg_timeDwLoad->text(), QStringLiteral("15"));
    EXPECT_EQ(f.panel->SSTCfg_timeRefresh->text(), QStringLiteral("4"));
    EXPECT_EQ(t.bytes(kConfig), QByteArray("15\r\n4\r\nFull_Screen\r\n\r\n\r\n"));
    EXPECT_EQ(t.bytes(kList), QByteArray("0\r\n14\r\n1\r\n1\r\n2\r\n5\r\n3\r\n20\r\n\r\n\r\n"));
}

void languageIsAskedAgain(OversizedFiles& t)
{
    FormPicture& f = t.start();
    f.Init_Language(); // the fixture answers the frame with English
    EXPECT_EQ(f.settings.Lingua, 1);
    EXPECT_EQ(t.bytes("Cirrolux6_Language.dat"), QByteArray("1"));
}

void townFileIsReported(OversizedFiles& t)
{
    FormPicture& f = t.start();
    f.Load_MyTown_File();
    EXPECT_EQ(t.prompts(), QStringList{QStringLiteral("Error FileWown - Cleanup Please")});
    EXPECT_NE(f.PARAM(0)->text(), QStringLiteral("Pisa"));
}

void proxyFileIsNotTaken(OversizedFiles& t)
{
    FormPicture& f = t.start();
    f.Load_Proxy_File();
    EXPECT_FALSE(f.connection.Proxy_Enabled);
    EXPECT_NE(f.connection.Frame_Select_Connection->Proxy_Address->text(), QStringLiteral("proxy.example"));
}

INSTANTIATE_TEST_SUITE_P(
    WorkFiles, OversizedFiles,
    ::testing::Values(
        OversizedCase{"Settings", kConfig, "45\r\n7\r\nNormal\r\n\r\n\r\n", &settingsStartAsAFirstRun},
        OversizedCase{"PictureList", kList, "3\r\n20\r\n\r\n\r\n", &settingsStartAsAFirstRun},
        OversizedCase{"Language", "Cirrolux6_Language.dat", "2", &languageIsAskedAgain},
        OversizedCase{
            "Town", "Cirrolux6_MyTown.dat",
            "Pisa\r\nBoston\r\nma\r\nus\r\nBarcelona\r\nSpain\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\nC\r\n",
            &townFileIsReported},
        OversizedCase{"Proxy", "Cirrolux6_Proxy.dat", "proxy.example\r\n8080\r\nme\r\n\r\n1\r\n",
                      &proxyFileIsNotTaken}),
    [](const ::testing::TestParamInfo<OversizedCase>& info) { return std::string(info.param.name); });

} // namespace
