// The setup panel's Run against the local picture server's sample catalogue,
// driven as the user drives it: the status bar's setup button, tab changes,
// ticks in the selection list, Run, then the show's ticks. Every ticked entry
// is fetched into slots of its own, also behind a numbered series, and shown
// with its own credit line; a Run with nothing changed fetches nothing and the
// radar loop still plays; a changed display mode fetches every picture again.
#include "pictures/ShowTestCatalogue.h"
#include "pictures/show/PictureViews.h"
#include "pictures/show/StatusBar.h"
#include "platform/Events.h"
#include "shell/setup/SetupPanel.h"
#include "support/ServedWindowFixture.h"
#include "ucGifView/ucGifView.h"

#include <QGuiApplication>
#include <QScreen>
#include <functional>

namespace {

// Catalogue rows of the sample catalogue.
constexpr int kTemperature = 1, kForecastPage = 6, kPageImage = 7;

class SetupRun : public ServedWindowFixture {
protected:
    void SetUp() override
    {
        ServedWindowFixture::SetUp();
        ASSERT_TRUE(serveSampleCatalogue());
        FormPicture& f = loadWithoutStartupWait();
        f.settings.Lingua = 1;
        f.server.Server_Script_Url = scriptUrl();
        show_test::writeSettings(f.paths.Work_Path, QStringLiteral("15"), QStringLiteral("4"));
        show_test::writePictureList(f.paths.Work_Path, show_test::savedSelectionLines()); // rows 0 to 3
    }

    /// The window over the whole screen, with time slow enough for the browser to
    /// load and draw the pages inside the capture's waits.
    void showOverTheScreen()
    {
        platform::setTimeScale(0.2);
        form->setGeometry(QGuiApplication::primaryScreen()->geometry());
        form->Disegna_Barra2();
        form->show();
    }

    /// The status bar's setup button, then the mode-machine ticks that open the
    /// panel (with its catalogue fetch) and give Run its active look.
    void openSetup()
    {
        form->statusBar->btSetup->setEnabled(true);
        form->btSetup_Click();
        form->panControl_Timer();
        form->panControl_Timer();
        ASSERT_TRUE(form->panel->SSTCfg->isVisibleTo(form.get()));
        ASSERT_EQ(form->panel->Tabella_Mappe_Selezionate->count(), 15);
    }

    /// Ticks or unticks rows of the selection list on its tab, as a press and a
    /// click there do.
    void setRows(std::initializer_list<int> rows, Qt::CheckState state)
    {
        form->panel->setCurrentIndex(2);
        emit form->panel->selectionListPressed();
        for (int row : rows)
            form->panel->Tabella_Mappe_Selezionate->item(row)->setCheckState(state);
    }

    /// The Run-Exit tab and its Run icon; true when the show runs afterwards.
    bool run()
    {
        form->panel->setCurrentIndex(3);
        click(*form->panel, "SSTCfg_cmdConferma");
        return form->modes.flagCmdButton == CMD_SHOW && !form->panel->SSTCfg->isVisibleTo(form.get());
    }

    /// Requests for the catalogue's pictures and pages (the query script's left
    /// out) whose target ends with `file`, or all of them.
    int pictureRequests(const std::string& file = {}) const
    {
        int n = 0;
        for (const std::string& t : server.requests())
            if (t.rfind(picture_server::PictureServer::kScriptPath, 0) != 0 && t.ends_with(file))
                ++n;
        return n;
    }

    /// The credit record of a show slot's catalogue row; empty when the slot has
    /// none.
    QString creditOf(int slot) const
    {
        const int row = form->catalogue.listIdCopyright[slot] - 1;
        return row < 0 ? QString() : form->catalogue.listCopyright[row];
    }
};

TEST_F(SetupRun, EveryTickedEntryIsFetchedIntoItsOwnSlotsAndShownWithItsOwnCreditLine)
{
    FormPicture& f = *form;
    showOverTheScreen();
    openSetup();
    setRows({kTemperature}, Qt::Unchecked);
    setRows({kForecastPage, kPageImage}, Qt::Checked);
    ASSERT_TRUE(run());

    for (const char* file : {"/pictures/europe_visible.jpg", "/pictures/radar_loop.gif", "/series/ir_01.jpg",
                             "/series/ir_02.jpg", "/series/ir_03.jpg", "/series/ir_04.jpg", "/series/ir_05.jpg",
                             "/series/ir_06.jpg", "/pages/forecast.html", "/pages/satellite_page.html"})
        EXPECT_EQ(pictureRequests(file), 1) << file;
    EXPECT_EQ(pictureRequests("/pictures/temperature_europe.png"), 0);

    // The entry, kind and credit record (its first field) of each slot: the
    // satellite picture, the radar loop, the six series pictures, the captured
    // page and the page image.
    struct Slot {
        int16_t kind;
        const char* credit;
        const char* line2; ///< the record's last field, the status bar's second line
    };
    const Slot series = {KIND_LOADED, "irseries-", "Numbered series ir_01.jpg to ir_06.jpg"};
    const Slot expected[] = {
        {KIND_LOADED, "vis-", "Synthetic picture of the local picture server"},
        {KIND_ANIMATED, "radar-", "Animated GIF with transparency and three disposal methods"},
        series,
        series,
        series,
        series,
        series,
        series,
        {KIND_CAPTURED_PAGE, "fc-", "Captured from a web page"},
        {KIND_ANIMATED, "ct-", "First image of a web page, saved as PHP.gif"},
    };
    ASSERT_EQ(f.load.cntPictures, 10);
    for (int slot = 0; slot < 10; ++slot) {
        EXPECT_EQ(f.catalogue.listImageProperties[slot], expected[slot].kind) << "slot " << slot;
        EXPECT_FALSE(f.catalogue.listIMAGEnotLoaded[slot]) << "slot " << slot;
        EXPECT_TRUE(creditOf(slot).startsWith(QLatin1String(expected[slot].credit)))
            << "slot " << slot << ": " << creditOf(slot).toStdString();
    }
    // The show's ticks put each slot's own lines on the status bar.
    for (int slot = 0; slot < 10; ++slot) {
        f.imgClock_Timer();
        EXPECT_EQ(f.slideShow.GLOBAL_IMAGE_CURRENT_POINTER, slot + 1);
        EXPECT_EQ(f.slideShow.StatusText2, QLatin1String(expected[slot].line2)) << "slot " << slot;
    }
}

TEST_F(SetupRun, ARunAfterTheShowPlayedAnAnimationPlaysEachAnimationFromItsOwnFrameFile)
{
    FormPicture& f = *form;
    showOverTheScreen();
    openSetup();
    setRows({kTemperature}, Qt::Unchecked); // the satellite picture, the radar loop, the series
    ASSERT_TRUE(run());
    // The show plays the radar loop, which takes the first frame file.
    f.imgClock_Timer();
    f.imgClock_Timer();
    ASSERT_FALSE(f.views->ucGifView1->isHidden());
    ASSERT_EQ(f.views->ucGifView1->ActualWidth(), 400 * 15);

    openSetup();
    setRows({kPageImage}, Qt::Checked);
    ASSERT_TRUE(run());
    ASSERT_EQ(f.load.cntPictures, 9);
    ASSERT_EQ(f.catalogue.listImageProperties[8], KIND_ANIMATED);
    // Slot 1 plays the radar loop (400 x 400), slot 8 the page's cloud-top loop (320 x 240),
    // each from the frame file of its own.
    for (int slot = 0; slot < 9; ++slot) {
        f.imgClock_Timer();
        if (slot == 1 || slot == 8) {
            EXPECT_FALSE(f.views->ucGifView1->isHidden()) << "slot " << slot;
            EXPECT_EQ(f.views->ucGifView1->ActualWidth(), (slot == 1 ? 400 : 320) * 15) << "slot " << slot;
        }
    }
}

struct WayToRun {
    const char* name;
    std::function<void(FormPicture&)> steps; ///< what the user does in the panel before Run
};

void PrintTo(const WayToRun& c, std::ostream* out)
{
    *out << c.name;
}

class SetupRunUnchanged : public SetupRun, public ::testing::WithParamInterface<WayToRun> {};

TEST_P(SetupRunUnchanged, FetchesNothingAndTheRadarLoopStillPlays)
{
    FormPicture& f = *form;
    openSetup();
    setRows({kTemperature},
            Qt::Unchecked); // the satellite picture, the radar loop, the series
    ASSERT_TRUE(run());
    ASSERT_EQ(f.load.cntPictures, 8);
    const int fetched = pictureRequests();
    ASSERT_EQ(fetched, 8);

    openSetup();
    GetParam().steps(f);
    ASSERT_TRUE(run());
    EXPECT_EQ(pictureRequests(), fetched) << "an unchanged list is fetched again";
    EXPECT_EQ(f.load.cntPictures, 8);
    EXPECT_EQ(f.catalogue.listImageProperties[1], KIND_ANIMATED);
    // The second tick shows the radar loop in the GIF view, from its own frame
    // file.
    f.imgClock_Timer();
    f.imgClock_Timer();
    EXPECT_FALSE(f.views->ucGifView1->isHidden());
    EXPECT_TRUE(f.views->fotoBrowser->isHidden());
    EXPECT_EQ(f.views->ucGifView1->ActualWidth(), 400 * 15);
    EXPECT_TRUE(creditOf(1).startsWith(QStringLiteral("radar-"))) << creditOf(1).toStdString();

    // A changed display mode fetches every picture again, the radar loop still as
    // an animation.
    openSetup();
    f.panel->setCurrentIndex(0);
    f.dyMode_Click();
    ASSERT_TRUE(run());
    EXPECT_EQ(pictureRequests(), 2 * fetched);
    EXPECT_EQ(f.catalogue.listImageProperties[1], KIND_ANIMATED);
}

INSTANTIATE_TEST_SUITE_P(Ways, SetupRunUnchanged,
                         ::testing::Values(WayToRun{"TabChanges", [](FormPicture& f) { f.panel->setCurrentIndex(0); }},
                                           WayToRun{"SaveFirst",
                                                    [](FormPicture& f) {
                                                        f.panel->setCurrentIndex(3);
                                                        f.SSTCfg_salvaConfig_Click();
                                                        f.panel->setCurrentIndex(2);
                                                    }},
                                           WayToRun{"LanguageChange", [](FormPicture& f) { f.IcoSwapSST6_Click(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
