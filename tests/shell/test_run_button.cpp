// The Run button against a local picture server, the display-mode toggle, the highlight colours of
// the input boxes, typing in the timer boxes and clearing the own picture.
#include "pictures/PictureTestSupport.h"
#include "pictures/show/StatusBar.h"
#include "platform/TextFile.h"
#include "shell/setup/SetupPanel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <functional>

using namespace pictures_test;

namespace {

// Each test starts from the panel as it stands open: English, download box 15, slide box 5, setup
// mode with the catalogue marked synced, and the panel, setup and help buttons shown.
class RunButtonTest : public PictureWindowTest {
protected:
    void SetUp() override
    {
        PictureWindowTest::SetUp();
        FormPicture& f = window();
        f.settings.Lingua = 1;
        f.panel->SSTCfg_timeDwLoad->setText(QStringLiteral("15"));
        f.panel->SSTCfg_timeRefresh->setText(QStringLiteral("5"));
        // The tests tick rows 0 and 2 of the selection list, so it needs at least three served
        // rows.
        addServedRows(3);
        // As the panel stands open: setup mode, the panel shown, the status bar's setup button.
        f.modes.flagCmdButton = CMD_IN_SETUP;
        f.server.flagCatalogueSynced = 1;
        f.panel->SSTCfg->setVisible(true);
        f.statusBar->btSetup->setVisible(true);
        f.statusBar->btHelp->setVisible(true);
    }
};

TEST_F(RunButtonTest, RunWithTickedRowsSavesLoadsAndStartsTheShow)
{
    FormPicture& f = window();
    f.panel->Tabella_Mappe_Selezionate->item(2)->setCheckState(Qt::Checked);
    // Set beforehand so the test can see that Run clears it once the settings are saved.
    f.settings.flagConfigChanged = 1;
    f.SSTCfg_cmdConferma_Click();
    EXPECT_EQ(f.modes.flagCmdButton, CMD_SHOW);
    EXPECT_EQ(f.load.flagDownloading, 0);
    EXPECT_EQ(f.settings.flagConfigChanged, 0);
    EXPECT_FALSE(f.panel->SSTCfg->isVisibleTo(&f));
    // Row 2 is the only ticked row, so its URL is expected in the first selected slot and its
    // picture in the first loaded image.
    EXPECT_EQ(f.catalogue.listImageSELECTED[0], f.catalogue.listURL[2]);
    EXPECT_EQ(f.catalogue.listIMAGE[0].image().width(), 30);
    EXPECT_TRUE(f.utilityTmr.Enabled());
    EXPECT_TRUE(f.statusBar->btSetup->isHidden());
    EXPECT_FALSE(f.statusBar->btWait->isHidden());
    EXPECT_TRUE(f.statusBar->btHelp->isHidden());
    const auto config = platform::readTextLines(workFile(QStringLiteral("Cirrolux6_Config.dat")));
    ASSERT_TRUE(config.has_value());
    // The lines are joined so one search covers the whole file for the download value 15 set in
    // SetUp.
    EXPECT_TRUE(config->join(u'|').contains(QStringLiteral("15")));
    EXPECT_TRUE(boxPrompts().isEmpty());
}

// No row is ticked in SetUp, so Run is refused: the prompt appears, setup mode stays, and the
// status bar keeps its setup look with no wait button or countdown.
TEST_F(RunButtonTest, RunWithNoTickedRowSaysSoAndReopensThePanel)
{
    FormPicture& f = window();
    f.SSTCfg_cmdConferma_Click();
    EXPECT_EQ(boxPrompts(), QStringList{QStringLiteral("Error: you have to check at least one Image from list!")});
    EXPECT_EQ(f.modes.flagCmdButton, CMD_IN_SETUP);
    EXPECT_EQ(f.load.flagDownloading, 0);
    EXPECT_TRUE(f.panel->SSTCfg->isVisibleTo(&f));
    EXPECT_FALSE(f.statusBar->btSetup->isHidden());
    EXPECT_FALSE(f.statusBar->btHelp->isHidden());
    EXPECT_TRUE(f.statusBar->btWait->isHidden());
    EXPECT_TRUE(f.statusBar->lCountDown->isHidden());
}

TEST_F(RunButtonTest, RunLabelRunsTheSameSequence)
{
    FormPicture& f = window();
    f.panel->Tabella_Mappe_Selezionate->item(0)->setCheckState(Qt::Checked);
    // Emitting the caption's signal directly reaches its handler without a real click.
    emit f.panel->SSTCfg_cmdConferma2->clicked();
    EXPECT_EQ(f.modes.flagCmdButton, CMD_SHOW);
}

struct ModeCase {
    const char* before;
    const char* after;
};

TEST_F(RunButtonTest, DisplayModeToggleWritesTheWordAndShowsItTranslated)
{
    FormPicture& f = window();
    // Only the exact word "Normal" turns into "Full_Screen"; an empty box, a lower-case
    // "full_screen" or "Normal " with a trailing space all turn into "Normal".
    const ModeCase cases[] = {{"Normal", "Full_Screen"},
                              {"Full_Screen", "Normal"},
                              {"", "Normal"},
                              {"full_screen", "Normal"},
                              {"Normal ", "Normal"}};
    // Italian, so the visible box must show the translated word while the hidden box keeps the
    // stored one.
    f.settings.Lingua = 2;
    for (const ModeCase& c : cases) {
        // Cleared on each pass so every toggle has to set it again.
        f.settings.flagConfigChanged = 0;
        f.panel->txtDisplay->setText(QString::fromUtf8(c.before));
        f.dyMode_Click();
        EXPECT_EQ(f.panel->txtDisplay->text(), QString::fromUtf8(c.after)) << c.before;
        EXPECT_TRUE(f.panel->txtDisplay->isHidden());
        EXPECT_EQ(f.panel->txtDisplay2->text(),
                  c.after == std::string("Normal") ? QStringLiteral("In_scala") : QStringLiteral("Tutto_schermo"));
        EXPECT_EQ(f.settings.flagConfigChanged, 1);
        EXPECT_EQ(SetupPanel::boxColour(f.panel->txtDisplay2), SetupPanel::kHighlight);
    }
    // Both toggle buttons act: Normal goes to Full_Screen on the first click and back to Normal on
    // the second.
    f.panel->txtDisplay->setText(QStringLiteral("Normal"));
    emit f.panel->dyMode2->clicked();
    emit f.panel->dyMode->clicked();
    EXPECT_EQ(f.panel->txtDisplay->text(), QStringLiteral("Normal"));
}

/// A press of the left mouse button in a control, as the user gives it.
void press(QWidget* w)
{
    // The press lands two pixels inside the control; the global position is mapped from the same
    // local point.
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &down);
}

struct HighlightCase {
    const char* name;
    std::function<void(SetupPanel&)> act;
    // The expected colours of the download box, the slide box and the mode boxes; the mode colour
    // is checked on both txtDisplay and txtDisplay2.
    uint32_t download, slide, mode;
};

TEST_F(RunButtonTest, EachInputHandlerHighlightsItsBoxAndRestsTheOthers)
{
    constexpr uint32_t H = SetupPanel::kHighlight, R = SetupPanel::kRest;
    const HighlightCase cases[] = {
        {"SSTCfg_Download_Click", &SetupPanel::SSTCfg_Download_Click, H, R, R},
        {"SSTCfg_Download2 clicked", [](SetupPanel& p) { click(p, "SSTCfg_Download2"); }, H, R, R},
        {"SSTCfg_timeDwLoad_Click", &SetupPanel::SSTCfg_timeDwLoad_Click, H, R, R},
        {"SSTCfg_Aggiorna_Click", &SetupPanel::SSTCfg_Aggiorna_Click, R, H, R},
        {"SSTCfg_Aggiorna2 clicked", [](SetupPanel& p) { click(p, "SSTCfg_Aggiorna2"); }, R, H, R},
        {"SSTCfg_timeRefresh_Click", &SetupPanel::SSTCfg_timeRefresh_Click, R, H, R},
        {"txtDisplay_Change", &SetupPanel::txtDisplay_Change, R, R, H},
        {"txtDisplay pressed", [](SetupPanel& p) { press(p.txtDisplay); }, R, R, H},
    };
    SetupPanel& p = *window().panel;
    for (const HighlightCase& c : cases) {
        // Start from the opposite of what is expected, so every box must be written.
        p.SSTCfg_timeDwLoad_Click();
        // For a case expecting the download box highlighted, the mode handler runs as well, so the
        // boxes start as rest, rest, highlight and the handler under test must change them.
        if (c.download == H)
            p.txtDisplay_Change();
        c.act(p);
        EXPECT_EQ(SetupPanel::boxColour(p.SSTCfg_timeDwLoad), c.download) << c.name;
        EXPECT_EQ(SetupPanel::boxColour(p.SSTCfg_timeRefresh), c.slide) << c.name;
        EXPECT_EQ(SetupPanel::boxColour(p.txtDisplay), c.mode) << c.name;
        EXPECT_EQ(SetupPanel::boxColour(p.txtDisplay2), c.mode) << c.name;
    }
}

// Each lost-focus handler puts only its own box to rest, even when another box holds the
// highlight.
TEST_F(RunButtonTest, LosingFocusRestsOnlyThatBox)
{
    SetupPanel& p = *window().panel;
    p.SSTCfg_timeRefresh_Click();
    p.SSTCfg_timeDwLoad_LostFocus();
    EXPECT_EQ(SetupPanel::boxColour(p.SSTCfg_timeRefresh), SetupPanel::kHighlight);
    p.SSTCfg_timeRefresh_LostFocus();
    EXPECT_EQ(SetupPanel::boxColour(p.SSTCfg_timeRefresh), SetupPanel::kRest);
    p.SSTCfg_timeDwLoad_Click();
    p.SSTCfg_timeRefresh_LostFocus();
    EXPECT_EQ(SetupPanel::boxColour(p.SSTCfg_timeDwLoad), SetupPanel::kHighlight);
    p.SSTCfg_timeDwLoad_LostFocus();
    EXPECT_EQ(SetupPanel::boxColour(p.SSTCfg_timeDwLoad), SetupPanel::kRest);
}

TEST_F(RunButtonTest, TypingAnyCharacterMarksTheSettingsChangedAndKeepsIt)
{
    FormPicture& f = window();
    // Both timer boxes are checked the same way, with the flag cleared before each.
    for (QLineEdit* box : {f.panel->SSTCfg_timeDwLoad, f.panel->SSTCfg_timeRefresh}) {
        f.settings.flagConfigChanged = 0;
        box->clear();
        // A letter is used to show the boxes take any character, not only digits, and still mark
        // the settings changed.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QCoreApplication::sendEvent(box, &key);
        EXPECT_EQ(box->text(), QStringLiteral("x"));
        EXPECT_EQ(f.settings.flagConfigChanged, 1);
    }
}

TEST_F(RunButtonTest, ClearingTheOwnPictureTwiceLeavesItEmptyAndChanged)
{
    FormPicture& f = window();
    f.settings.User_Image_Path = QStringLiteral("/pics/mine.jpg");
    f.panel->SSTCfg_LblinserisciImg->setText(f.settings.User_Image_Path);
    // Cleared so the test sees the reset set it; it is not cleared between the two resets, so the
    // second, on an already empty path, must leave it at 1.
    f.settings.flagConfigChanged = 0;
    // The first reset comes through the second button's signal, the second through the handler
    // called directly.
    emit f.panel->SSTCfg_resetUserImg2->clicked();
    f.SSTCfg_resetUserImg_Click();
    EXPECT_TRUE(f.settings.User_Image_Path.isEmpty());
    EXPECT_TRUE(f.panel->SSTCfg_LblinserisciImg->text().isEmpty());
    EXPECT_EQ(f.settings.flagConfigChanged, 1);
}

} // namespace
