// Nothing lost in the window's saves: the proxy file with its back-up, the town file, the language file
// and a collection (the settings, the picture list, the list's copy and the collection file), each
// killed at random moments while a child process repeats the user's save, leave every file old or new.
#include "pictures/CollectionRules.h"
#include "platform/Files.h"
#include "shell/setup/ConnectionFrame.h"
#include "shell/setup/SetupPanel.h"
#include "shell/setup/TownFrame.h"
#include "support/KillDuringSave.h"
#include "support/MainWindowFixture.h"

#include <QFile>

#include <array>
#include <optional>
#include <ostream>

namespace {

constexpr int kRounds = 30;

/// Long values, so that a save takes a while: `length` characters naming the version and the field.
QString longValue(char tag, int field, int length)
{
    const QString head = QStringLiteral("%1-%2-").arg(QChar(tag)).arg(field);
    return head + QString(length - head.size(), QChar(u'a' + field % 26));
}

/// The proxy choice's save, the file and then its back-up: version A goes through a proxy, B connects
/// directly.
void saveProxy(FormPicture& f, char tag)
{
    f.connection.Frame_Select_Connection->showValues(
        {longValue(tag, 0, 20000), QStringLiteral("8080"), longValue(tag, 1, 20000), longValue(tag, 2, 20000)});
    f.connection.Proxy_Enabled = tag == 'A';
    f.Save_Proxy_File();
    f.Save_Proxy_Bak();
}

QStringList proxyFiles(const FormPicture& f)
{
    return {f.paths.Work_Path + QStringLiteral("Cirrolux6_Proxy.dat"),
            f.paths.Work_Path + QStringLiteral("Cirrolux6_Proxy.bak")};
}

/// The town frame's OK: version A in Fahrenheit, B in Celsius.
void saveTown(FormPicture& f, char tag)
{
    pictures::TownParams params;
    for (int k = 0; k < pictures::kTownParameterCount; ++k)
        params[static_cast<std::size_t>(k)] = longValue(tag, k, 2000);
    f.FormYourTown->setParams(params);
    f.FormYourTown->Farenaith->setChecked(tag == 'A');
    f.FormYourTown->Centigradi->setChecked(tag != 'A');
    f.OkYourTown_Click();
}

QStringList townFiles(const FormPicture& f)
{
    return {f.paths.Work_Path + QStringLiteral("Cirrolux6_MyTown.dat")};
}

/// The language choice's save: Italian for version A, Spanish for B.
void saveLanguage(FormPicture& f, char tag)
{
    f.settings.Lingua = tag == 'A' ? 2 : 4;
    f.Save_Language_File();
}

QStringList languageFiles(const FormPicture& f)
{
    return {f.languageFilePath()};
}

/// The collection button with the even rows ticked for version A, the odd ones for B.
void saveCollection(FormPicture& f, char tag)
{
    for (int r = 0; r < f.panel->Tabella_Mappe_Selezionate->count(); ++r)
        f.panel->Tabella_Mappe_Selezionate->item(r)->setCheckState(r % 2 == (tag == 'A' ? 0 : 1) ? Qt::Checked
                                                                                                 : Qt::Unchecked);
    f.SSTCfg_BackUpcnf_Click();
}

QStringList settingsFiles(const FormPicture& f)
{
    return {f.configFilePath(), f.pictureListPath()};
}

struct WindowSave {
    const char* name;
    void (*save)(FormPicture& f, char tag);
    QStringList (*files)(const FormPicture& f); ///< the files of a fixed name the save writes
};

// A failing save is named in the report, not shown as bytes.
void PrintTo(const WindowSave& save, std::ostream* out)
{
    *out << save.name;
}

class KillDuringWindowSave : public MainWindowFixture, public ::testing::WithParamInterface<WindowSave> {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        FormPicture& f = load();
        f.generalClock.setEnabled(false);
        // A full selection list with long comments makes a large collection and picture list.
        for (int r = 0; r < kCatalogueSize - 1; ++r) {
            f.catalogue.listURL[r] = QStringLiteral("1http://127.0.0.1:9/p%1.jpg").arg(r);
            f.catalogue.listURLcomment[r] = QStringLiteral("Radar R%1 ").arg(r) + QString(80, u'x');
            f.catalogue.listIdUrl[r] = static_cast<int16_t>(10 + r);
        }
        f.Fill_Selection_List();
    }

    /// Saves version `tag` and records what every file then holds.
    void capture(char tag)
    {
        GetParam().save(*form, tag);
        versions.capture(tag, GetParam().files(*form));
        const QStringList collections =
            platform::listFiles(form->paths.Cirrolux_Collections_Dir).filter(QStringLiteral(".xml"));
        if (!collections.isEmpty())
            collectionCodes[tag == 'A' ? 0 : 1] = pictures::readCollectionFile(
                platform::joinPath(form->paths.Cirrolux_Collections_Dir, collections.last()));
    }

    /// The version of every file: those of a fixed name, then each collection's list copy and file. A
    /// kill between the steps of a replacing save may leave the save's temporary file beside them
    /// (a name of the writer's own); that is not one of the program's files and is not judged.
    std::string tags() const
    {
        std::string letters = versions.tags(GetParam().files(*form));
        for (const QString& name : platform::listFiles(form->paths.Cirrolux_Collections_Dir)) {
            const QString path = platform::joinPath(form->paths.Cirrolux_Collections_Dir, name);
            if (name.endsWith(QStringLiteral(".dat"))) {
                letters += kill_test::versionOf(kill_test::readAll(path), versions.of(form->pictureListPath()));
            } else if (name.endsWith(QStringLiteral(".xml"))) {
                const auto codes = pictures::readCollectionFile(path);
                letters += !codes ? '?' : codes == collectionCodes[0] ? 'A' : codes == collectionCodes[1] ? 'B' : '?';
            }
        }
        return letters;
    }

    kill_test::FileVersions versions;
    std::array<std::optional<QStringList>, 2> collectionCodes;
};

TEST_P(KillDuringWindowSave, EveryFileIsOldOrNewAfterEveryKill)
{
    capture('B');
    // Collections are named by the second of their save: a new-version collection of the capture
    // must not stay behind as if the old save had written it.
    for (const QString& name : platform::listFiles(form->paths.Cirrolux_Collections_Dir))
        QFile::remove(platform::joinPath(form->paths.Cirrolux_Collections_Dir, name));
    capture('A');
    kill_test::killRepeatedly([this](char tag) { GetParam().save(*form, tag); }, [this] { return tags(); }, kRounds);
}

const WindowSave kSaves[] = {
    {"ProxyAndBackUp", &saveProxy, &proxyFiles},
    {"Town", &saveTown, &townFiles},
    {"Language", &saveLanguage, &languageFiles},
    {"Collection", &saveCollection, &settingsFiles},
};

INSTANTIATE_TEST_SUITE_P(Saves, KillDuringWindowSave, ::testing::ValuesIn(kSaves),
                         [](const ::testing::TestParamInfo<WindowSave>& info) { return std::string(info.param.name); });

} // namespace
