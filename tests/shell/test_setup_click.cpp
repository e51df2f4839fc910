// The setup button's click is one step from its first line to its last: while it waits for the
// user (the town frame when the town file is missing, the box when it is damaged), more clicks on
// the button do nothing and the show stands still, with a reload due and its clock ticking; after
// the answer the click goes on once: one version check, one request for the panel.
#include "pictures/PictureTestSupport.h"
#include "pictures/show/StatusBar.h"
#include "platform/Events.h"
#include "platform/ModalFrame.h"

#include <QAbstractButton>

using namespace pictures_test;

namespace {

struct TownWait {
    const char* name;
    bool damagedFile; ///< the box about a damaged file, else the town frame for a missing one
};

class SetupClick : public PictureWindowTest, public ::testing::WithParamInterface<TownWait> {
protected:
    void SetUp() override
    {
        PictureWindowTest::SetUp();
        useSiteAsMakersSite();
        site.put("/currentversion.html", "Cirrolux_6.1.1P,Collection_001");
    }

    /// The user at the frame or the box for a while: the show's clock ticks many times (every 5 ms
    /// at the tests' time scale), then the setup button is clicked again and again. A wait opened
    /// inside that one is only counted.
    void userTakesTheirTime(FormPicture& f)
    {
        if (++waits > 1)
            return;
        for (int round = 0; round < 30; ++round) {
            if (round >= 15 && round % 3 == 0)
                emit f.statusBar->btSetup->clicked();
            clockRanDuringTheWait = clockRanDuringTheWait || f.imgClock.Enabled();
            platform::Sleep(2000);
            platform::DoEvents();
        }
    }

    int waits = 0;
    bool clockRanDuringTheWait = false;
};

TEST_P(SetupClick, ClicksAndTicksDuringItsTownWaitDoNothing)
{
    FormPicture& f = window();
    f.settings.Lingua = 1;
    addServedRows(1);
    prepareDueReload(f, {f.catalogue.listURL[0]}); // the next tick reloads
    f.imgClock.setInterval(500);
    f.imgClock.setEnabled(true);
    const QString townFile = f.paths.Work_Path + QStringLiteral("Cirrolux6_MyTown.dat");
    if (GetParam().damagedFile) {
        ASSERT_TRUE(writeBytes(townFile, "Rome\r\n"));
        platform::setMsgBoxHook([&](const platform::MsgBoxCall&) {
            userTakesTheirTime(f);
            return platform::vbOK;
        });
    } else {
        QFile::remove(townFile);
        platform::setFrameHook([&](QWidget* frame) {
            userTakesTheirTime(f);
            frame->findChild<QAbstractButton*>(QStringLiteral("OkYourTown"))->click();
        });
    }

    emit f.statusBar->btSetup->clicked();

    EXPECT_EQ(waits, 1) << "the town was asked for again inside the click";
    EXPECT_TRUE(clockRanDuringTheWait);
    EXPECT_EQ(site.requestsFor("/currentversion.html"), 1);
    EXPECT_EQ(site.requestsFor("/cat/p0.jpg"), 0) << "a load cycle ran inside the click";
    EXPECT_EQ(f.slideShow.GLOBAL_IMAGE_CURRENT_POINTER, 0) << "a picture was shown inside the click";
    EXPECT_EQ(f.modes.flagCmdButton, CMD_TO_SETUP);
    EXPECT_FALSE(f.modes.setupClickRunning);
}

INSTANTIATE_TEST_SUITE_P(Town, SetupClick,
                         ::testing::Values(TownWait{"FrameForAMissingFile", false},
                                           TownWait{"BoxForADamagedFile", true}),
                         [](const ::testing::TestParamInfo<TownWait>& info) { return std::string(info.param.name); });

} // namespace
