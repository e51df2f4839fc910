// The setup panel while it fetches the catalogue, against a local picture server that answers
// slowly: whatever the user clicks meanwhile, nothing runs, saves or loads on the selection list
// that is not filled yet, and the saved selection comes back ticked.
#include "pictures/ShowTestCatalogue.h"
#include "pictures/show/StatusBar.h"
#include "shell/setup/SetupPanel.h"
#include "support/ServedWindowFixture.h"

#include <QFile>
#include <QTimer>

using show_test::scriptQueries;
using Tags = std::vector<std::string>;

namespace {

class PanelFetch : public ServedWindowFixture {
protected:
    void SetUp() override
    {
        ServedWindowFixture::SetUp();
        ASSERT_TRUE(serveCatalogue(show_test::writeSampleCatalogue(root(), QStringLiteral("Hello"))));
        FormPicture& f = loadWithoutStartupWait();
        f.settings.Lingua = 1;
        f.server.Server_Script_Url = scriptUrl();
        show_test::writeSettings(f.paths.Work_Path, QStringLiteral("15"), QStringLiteral("4"));
        show_test::writePictureList(f.paths.Work_Path, show_test::savedSelectionLines());
        savedList = bytes(f.pictureListPath());
        // Every query waits, so that the panel is on screen while its list is still empty.
        server.setReplyDelay(std::chrono::milliseconds(40));
    }
    static QByteArray bytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    /// Opens the panel as the user does: the status bar's setup button, then a mode-machine tick.
    void openPanel()
    {
        form->statusBar->btSetup->setEnabled(true);
        form->btSetup_Click();
        form->panControl_Timer();
    }

    /// Runs `action` once, at the first pumping of the window while the panel is shown and a server
    /// query waits: inside the panel's catalogue fetch. Records the list's rows at that moment.
    void duringFetch(std::function<void(FormPicture&)> action)
    {
        auto* probe = new QTimer(form.get());
        probe->setInterval(0);
        QObject::connect(probe, &QTimer::timeout, form.get(), [this, probe, action] {
            if (!form->panel->isVisibleTo(form.get()) || form->server.flagReplyReady != 0)
                return;
            probe->stop();
            rowsDuringFetch = form->panel->Tabella_Mappe_Selezionate->count();
            action(*form);
        });
        probe->start();
    }

    /// A user's click: only on a control that is shown on the selected tab and enabled.
    static void userClick(FormPicture& f, const char* name)
    {
        auto* w = f.panel->findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(w, nullptr) << name;
        if (w->isEnabled() && w->isVisibleTo(f.panel))
            click(*f.panel, name);
    }

    std::vector<int> tickedRows() const { return show_test::tickedRows(*form->panel->Tabella_Mappe_Selezionate); }

    QByteArray savedList;
    int rowsDuringFetch = -1; ///< rows of the selection list when the action ran; -1: it never ran
};

struct FetchClickCase {
    int tab;             // the tab the user goes to while the panel fetches
    const char* control; // then clicks this
};

void PrintTo(const FetchClickCase& c, std::ostream* out)
{
    *out << c.control;
}

class PanelFetchClick : public PanelFetch, public ::testing::WithParamInterface<FetchClickCase> {};

TEST_P(PanelFetchClick, LeavesTheSavedSelectionAndTheFetchAlone)
{
    FormPicture& f = *form;
    const FetchClickCase c = GetParam();
    duringFetch([c](FormPicture& w) {
        w.panel->setCurrentIndex(c.tab);
        userClick(w, c.control);
    });
    openPanel();
    EXPECT_EQ(rowsDuringFetch, 0); // the first opening: nothing filled yet
    EXPECT_EQ(scriptQueries(server), (Tags{"x5555", "x4444", "x6666", "x7777", "x9999"}));
    EXPECT_TRUE(boxPrompts().isEmpty()) << boxPrompts().join(u'|').toStdString();
    EXPECT_EQ(bytes(f.pictureListPath()), savedList);
    EXPECT_EQ(f.panel->Tabella_Mappe_Selezionate->count(), 5);
    EXPECT_EQ(tickedRows(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(f.panel->SSTCfg->isVisibleTo(&f));
    EXPECT_EQ(f.modes.flagCmdButton, CMD_IN_SETUP);
    // Once the list is filled, the tab change the user made during the fetch counts: saving and the
    // collections are offered, and the next mode tick makes Run active.
    EXPECT_TRUE(f.panel->SSTCfg_salvaConfig->isEnabled());
    EXPECT_TRUE(f.panel->SSTCfg_salvaConfig2->isEnabled());
    EXPECT_TRUE(f.panel->SSTCfg_BackUpcnf->isEnabled());
    EXPECT_TRUE(f.panel->SSTCfg_Loadconf->isEnabled());
    f.panControl_Timer();
    EXPECT_TRUE(f.panel->SSTCfg_cmdConferma->isEnabled());
    EXPECT_FALSE(f.panel->SSTCfg_cmdConferma->isHidden());
}

INSTANTIATE_TEST_SUITE_P(UserClicks, PanelFetchClick,
                         ::testing::Values(FetchClickCase{3, "SSTCfg_cmdConferma2"},
                                           FetchClickCase{3, "SSTCfg_salvaConfig"},
                                           FetchClickCase{3, "SSTCfg_salvaConfig2"},
                                           FetchClickCase{2, "SSTCfg_BackUpcnf"}, FetchClickCase{2, "SSTCfg_Loadcnf"},
                                           FetchClickCase{2, "SSTCfg_Loadconf"}));

TEST_F(PanelFetch, RunCaptionActsOnlyWhileTheRunIconIsActive)
{
    FormPicture& f = *form;
    openPanel();
    f.panControl_Timer(); // the active look
    f.panel->setCurrentIndex(3);
    f.Disable_Run_Exit_Buttons();
    click(*f.panel, "SSTCfg_cmdConferma2");
    EXPECT_EQ(f.load.flagDownloading, 0);
    EXPECT_TRUE(f.panel->SSTCfg->isVisibleTo(&f));
    EXPECT_EQ(scriptQueries(server).size(), 5u);
    f.Enable_Run_Exit_Buttons();
    click(*f.panel, "SSTCfg_cmdConferma2");
    EXPECT_EQ(f.modes.flagCmdButton, CMD_SHOW);
    EXPECT_FALSE(f.panel->SSTCfg->isVisibleTo(&f));
}

TEST_F(PanelFetch, RunFromAListNeverFilledReopensThePanelWithTheSavedSelection)
{
    FormPicture& f = *form;
    const std::string script = picture_server::PictureServer::kScriptPath;
    server.forceStatus(script, 503); // the first opening finds the server out of service
    openPanel();
    ASSERT_EQ(f.panel->Tabella_Mappe_Selezionate->count(), 0);
    server.forceStatus(script, 0);
    f.panControl_Timer(); // the active look
    bool probed = false;
    bool runActiveDuringFetch = true;
    // The loader refuses the Run (nothing ticked) and opens the panel again, whose fetch follows.
    platform::setMsgBoxHook([&](const platform::MsgBoxCall&) {
        if (!probed) {
            probed = true;
            duringFetch([&](FormPicture& w) {
                w.panel->setCurrentIndex(3);
                w.panControl_Timer(); // the mode machine keeps ticking in setup mode
                runActiveDuringFetch = !w.panel->SSTCfg_cmdConferma->isHidden();
                userClick(w, "SSTCfg_cmdConferma");
                userClick(w, "SSTCfg_cmdConferma2");
            });
        }
        return platform::vbOK;
    });
    click(*f.panel, "SSTCfg_cmdConferma");
    EXPECT_EQ(rowsDuringFetch, 0);
    EXPECT_FALSE(runActiveDuringFetch);
    EXPECT_EQ(boxPrompts(), QStringList{QStringLiteral("Error: you have to check at least one Image from list!")});
    EXPECT_EQ(bytes(f.pictureListPath()), savedList);
    EXPECT_EQ(tickedRows(), (std::vector<int>{0, 1, 2, 3}));
    f.panControl_Timer();
    EXPECT_FALSE(f.panel->SSTCfg_cmdConferma->isHidden());
}

struct UnfilledSaveCase {
    const char* name;
    void (*save)(FormPicture& f);
};

void PrintTo(const UnfilledSaveCase& c, std::ostream* out)
{
    *out << c.name;
}

class UnfilledListSave : public PanelFetch, public ::testing::WithParamInterface<UnfilledSaveCase> {};

TEST_P(UnfilledListSave, KeepsTheSavedSelection)
{
    // The panel was never opened (or its fetch failed): the list has no rows to save.
    FormPicture& f = *form;
    ASSERT_EQ(f.panel->Tabella_Mappe_Selezionate->count(), 0);
    f.panel->SSTCfg_timeRefresh->setText(QStringLiteral("9"));
    GetParam().save(f);
    EXPECT_EQ(bytes(f.pictureListPath()), savedList);
    EXPECT_TRUE(bytes(f.configFilePath()).startsWith("15\r\n9\r\n")); // the settings are written
}

INSTANTIATE_TEST_SUITE_P(Saves, UnfilledListSave,
                         ::testing::Values(UnfilledSaveCase{"save icon",
                                                            [](FormPicture& f) { f.SSTCfg_salvaConfig_Click(); }},
                                           UnfilledSaveCase{"exit from the panel", [](FormPicture& f) {
                                                                f.modes.flagCmdButton = CMD_IN_SETUP;
                                                                f.SSTCfg_ExitProgram_Click();
                                                                f.panControl_Timer();
                                                            }}));

} // namespace
