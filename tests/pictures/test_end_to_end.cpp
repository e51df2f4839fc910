// The whole slide show against the local picture server: the window loads with "-LOCALHOST",
// leaves the start-up wait, synchronises on its first tick, loads the saved selection, shows the
// pictures one after another with their credit lines, marks a picture the server does not have,
// and fetches everything again once the show time passes the download interval. Only the timers
// drive it, with time compressed.
#include "ShowTestCatalogue.h"
#include "pictures/show/PictureViews.h"
#include "pictures/show/StatusBar.h"
#include "platform/Config.h"
#include "platform/Events.h"
#include "shell/setup/SetupPanel.h"
#include "support/ServedWindowFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>

using namespace platform;

namespace {

/// What one tick left on the screen.
struct Shown {
    int slot;
    QString line1;
    QString line2;
    QSize pictureSize; ///< the shown picture's own size
    bool heldAsShown;  ///< its pixels are held at the size of the view, which draws them 1:1
    bool missingLine;
    bool serverMessage;
    int32_t counter;
    std::size_t pictureRequests; ///< requests for alpha.png the server had received by then
};

class EndToEnd : public ServedWindowFixture {
protected:
    void SetUp() override
    {
        ServedWindowFixture::SetUp();
        // Slower than the fixture's default, so that one pass of the event loop never holds two ticks.
        setTimeScale(0.05);
        rows = show_test::sampleRows();
        rows[2].present = false; // slot 2 answers 404
        const QString catalogue = root() + QStringLiteral("/catalogue");
        show_test::writeCatalogue(catalogue, rows, QStringLiteral("See you tomorrow"));
        ASSERT_TRUE(serveCatalogue(catalogue));
        AppConfig config = defaultConfig();
        config.local_server_script_url = scriptUrl();
        config.local_site_url = siteUrl();
        setAppConfig(config);
        const QString work = root() + QStringLiteral("/Data/Cirrolux6_Work/");
        ASSERT_TRUE(QDir().mkpath(work));
        // One second per picture. The file holds the smallest interval it may hold; the test
        // shortens it in the panel once the show runs (see watchTicks).
        show_test::writeSettings(work, QStringLiteral("15"), QStringLiteral("1"));
        show_test::writePictureList(work, show_test::savedSelectionLines());
    }
    std::size_t requestsFor(const std::string& file) const
    {
        const auto all = server.requests();
        return std::count_if(all.begin(), all.end(),
                             [&](const std::string& t) { return t.size() >= file.size() && t.ends_with(file); });
    }

    /// Runs the event loop until `count` ticks have shown a picture (or 60 s passed) and returns
    /// what each of them left. A tick is seen by the show pointer moving on. After the first tick
    /// (the synchronisation has read the settings file by then) the panel's download interval
    /// becomes 0.2 minutes: a reload threshold of 6 seconds of show time.
    std::vector<Shown> watchTicks(FormPicture& f, std::size_t count)
    {
        std::vector<Shown> shown;
        int16_t pointer = f.slideShow.GLOBAL_IMAGE_CURRENT_POINTER;
        QElapsedTimer clock;
        clock.start();
        while (shown.size() < count && clock.elapsed() < 60000) {
            QCoreApplication::processEvents();
            if (f.slideShow.GLOBAL_IMAGE_CURRENT_POINTER == pointer || f.slideShow.clockStatus != 0)
                continue;
            pointer = f.slideShow.GLOBAL_IMAGE_CURRENT_POINTER;
            const platform::Picture& pic = f.views->fotoBrowser->picture();
            shown.push_back(
                {pointer - 1, f.slideShow.StatusText1, f.slideShow.StatusText2, pic.ownSize(),
                 pic.image().size() == f.views->fotoBrowser->size(),
                 !f.statusBar->lCountDown->isHidden() && f.statusBar->lCountDown->text().startsWith(u"IMAGE MISSING"),
                 !f.lblMsgUser->isHidden(), f.slideShow.cntCounterDwLoadImage, requestsFor("/alpha.png")});
            if (shown.size() == 1)
                f.panel->SSTCfg_timeDwLoad->setText(QStringLiteral("0.2"));
        }
        return shown;
    }

    std::vector<show_test::Row> rows;
};

TEST_F(EndToEnd, SavedSelectionRunsWithCreditLinesMissingPictureAndReload)
{
    FormPicture& f = load(QStringLiteral("-LOCALHOST"));
    ASSERT_EQ(f.server.Server_Script_Url, scriptUrl());
    const std::vector<Shown> shown = watchTicks(f, 7);
    ASSERT_EQ(shown.size(), 7u) << "the show did not run; mode " << f.modes.flagCmdButton;

    // The first tick synchronised: server message, saved selection by id, credit records.
    const auto queries = show_test::scriptQueries(server);
    EXPECT_NE(std::find(queries.begin(), queries.end(), "y2222[_14_1_5_20_]"), queries.end());
    EXPECT_EQ(f.load.cntPictures, 4);

    const char* credits[] = {"Alpha credit", "Bravo credit", "Charlie credit", "Delta credit"};
    const char* seconds[] = {"alpha line", "bravo line", "charlie line", "delta line"};
    const int expectedSlots[] = {0, 1, 2, 3, 0, 1};
    for (int i = 0; i < 6; ++i) {
        const Shown& s = shown[i];
        const int slot = expectedSlots[i];
        EXPECT_EQ(s.slot, slot) << "tick " << i + 1;
        EXPECT_TRUE(s.line1.startsWith(QLatin1String(credits[slot]) + u' ')) << s.line1.toStdString();
        EXPECT_TRUE(s.line1.contains(QStringLiteral(" - RFRS:"))) << s.line1.toStdString();
        EXPECT_EQ(s.line2, QLatin1String(seconds[slot]));
        // The missing picture stands in for slot 2: the not-available picture and its line.
        EXPECT_EQ(s.pictureSize, slot == 2 ? QSize(800, 600) : rows[slot].size) << "tick " << i + 1;
        EXPECT_TRUE(s.heldAsShown) << "tick " << i + 1;
        EXPECT_EQ(s.missingLine, slot == 2) << "tick " << i + 1;
        // The server message follows the last picture of the sequence.
        EXPECT_EQ(s.serverMessage, slot == 3) << "tick " << i + 1;
        EXPECT_EQ(s.counter, i + 1);
        EXPECT_EQ(s.pictureRequests, 1u);
    }
    EXPECT_EQ(f.lblMsgUser->text(), QStringLiteral("See you tomorrow"));

    // Tick 7 passes the threshold (7 > 6): every picture is fetched again and the show restarts.
    EXPECT_EQ(shown[6].counter, 0);
    EXPECT_EQ(shown[6].pictureRequests, 2u);
    EXPECT_EQ(shown[6].slot, 0);
    EXPECT_EQ(shown[6].pictureSize, rows[0].size);
    EXPECT_TRUE(shown[6].heldAsShown);
    EXPECT_TRUE(f.catalogue.listIMAGEnotLoaded[2]);
}

} // namespace
