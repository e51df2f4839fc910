// The status bar on the main window: layout, hiding and restoring, the scale bar, the icons, and the
// setup button given back when a load cycle gives up.
#include "ShowTestCatalogue.h"
#include "pictures/show/StatusBar.h"
#include "platform/Screen.h"
#include "platform/Units.h"
#include "support/MainWindowFixture.h"
#include "support/ServedWindowFixture.h"

#include <QPlainTextEdit>

using namespace platform;

namespace {

// Fixture for the status-bar tests. It overrides the screen to 1600 x 1200 pixels, which is 15
// twips per pixel, and fills in the three strings the status label is built from. Every layout
// number below follows from that screen size and the ratio each test sets.
class StatusBar : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // The override is set before create(), so the form is built for this screen. TearDown
        // undoes it, so later suites see the real screen again.
        setScreenSizeOverride(1600, 1200); // 24000 x 18000 twips
        FormPicture& f = create();
        // The label text is weAre, then Aggiornare, then LastUpdate: "w e A r e" + " " + " -
        // RFRS:…" gives the two spaces seen in the expected text of the second test.
        f.slideShow.weAre = QStringLiteral("w e A r e");
        f.slideShow.Aggiornare = QStringLiteral(" ");
        f.slideShow.LastUpdate = QStringLiteral(" - RFRS:01-02-2024 03:04:05");
    }
    void TearDown() override
    {
        // Passing 0, 0 drops the size override set in SetUp.
        setScreenSizeOverride(0, 0);
        MainWindowFixture::TearDown();
    }
};

// Traced at ratio 4/3. The bar height is 18000 / 100 x 4 = 720 and its top is 18000 - 720 = 17280.
// The scale is (4/3) / 1.6, so an icon is 720 x 0.8333 = 600 wide. The setup button is 600 / 32 x
// 94 = 1762.5 wide. The label takes what is left: 24000 - 1762.5 - 600 - 3937.5 - 600 = 17100.
TEST_F(StatusBar, LayoutOf24000x18000AtFourToThree)
{
    FormPicture& f = *form;
    // Disegna_Barra2 reads Ratio_X_Y, so it has to be set before the layout call.
    f.statusBar->Ratio_X_Y = 4.0 / 3.0;
    f.Disegna_Barra2();
    // The object name in the failure message tells which of the four icon-sized controls went
    // wrong.
    for (QWidget* w : {static_cast<QWidget*>(f.statusBar->btTermina), static_cast<QWidget*>(f.statusBar->BtAnimation),
                       static_cast<QWidget*>(f.statusBar->btHelp), static_cast<QWidget*>(f.statusBar->connectStatus)})
        EXPECT_NEAR(Width(w), 600, 1e-9) << w->objectName().toStdString();
    EXPECT_NEAR(Width(f.statusBar->btSetup), 1762.5, 1e-9);
    EXPECT_NEAR(Width(f.statusBar->btWait), 1762.5, 1e-9);
    EXPECT_NEAR(Width(f.statusBar->btLogo), 3937.5, 1e-9);
    EXPECT_NEAR(Width(f.statusBar->whoWeAre), 17100, 1e-9);
    EXPECT_EQ(Left(f.statusBar->btSetup), 0);
    EXPECT_NEAR(Left(f.statusBar->btHelp), 1762.5, 1e-9);
    EXPECT_NEAR(Left(f.statusBar->whoWeAre), 2362.5, 1e-9);
    EXPECT_NEAR(Left(f.statusBar->BtAnimation), 2362.5, 1e-9);
    // The logo follows the label: 2362.5 + 17100 = 19462.5. The connection icon ends at the screen
    // edge: 24000 - 600 = 23400.
    EXPECT_NEAR(Left(f.statusBar->btLogo), 19462.5, 1e-9);
    EXPECT_NEAR(Left(f.statusBar->connectStatus), 23400, 1e-9);
    for (QWidget* w : {static_cast<QWidget*>(f.statusBar->BackWhoWeAre), static_cast<QWidget*>(f.statusBar->whoWeAre),
                       static_cast<QWidget*>(f.statusBar->btSetup), static_cast<QWidget*>(f.statusBar->btLogo),
                       static_cast<QWidget*>(f.statusBar->connectStatus)}) {
        EXPECT_EQ(Top(w), 17280);
        EXPECT_EQ(Height(w), 720);
    }
    EXPECT_EQ(Left(f.statusBar->BackWhoWeAre), 0);
    // timerflag sits one bar height above the bar: 17280 - 720 = 16560.
    EXPECT_EQ(Top(f.statusBar->timerflag), 16560);
    EXPECT_EQ(Left(f.statusBar->timerflag), 0);
    EXPECT_NEAR(f.statusBar->whoWeAre->font().pointSizeF(), 5.76, 1e-6);
}

// Besides placing controls, Disegna_Barra2 rebuilds the label text, disables the setup button,
// places PotBar hidden and fills the hidden DebugBarra trace.
TEST_F(StatusBar, LayoutWritesTheStatusTextAndTheTrace)
{
    FormPicture& f = *form;
    f.statusBar->Ratio_X_Y = 4.0 / 3.0;
    f.statusBar->PotBarValue = 13;
    // The button is enabled first, so the check after the layout shows that Disegna_Barra2 is what
    // disables it.
    f.statusBar->btSetup->setEnabled(true);
    f.Disegna_Barra2();
    EXPECT_EQ(f.statusBar->whoWeAre->text(), QStringLiteral("w e A r e  - RFRS:01-02-2024 03:04:05\r\n. . . "));
    EXPECT_FALSE(f.statusBar->btSetup->isEnabled());
    EXPECT_TRUE(f.statusBar->PotBar->isHidden());
    EXPECT_EQ(Left(f.statusBar->PotBar), 100);
    EXPECT_EQ(Top(f.statusBar->PotBar), 5000);
    ASSERT_NE(f.statusBar->DebugBarra, nullptr);
    EXPECT_TRUE(f.statusBar->DebugBarra->isHidden());
    EXPECT_EQ(Height(f.statusBar->DebugBarra), 4000);
    // The trace has 16 lines: a header, then one "name  value" line per figure, with two spaces
    // between name and value. PotBarValue is last, which is why the 13 set above shows up in
    // lines[15].
    const QStringList lines = f.statusBar->DebugBarra->toPlainText().split(QStringLiteral("\n"));
    ASSERT_EQ(lines.size(), 16);
    EXPECT_EQ(lines[0], QStringLiteral("Debug Barra"));
    EXPECT_EQ(lines[1], QStringLiteral("BackWhoWeAre.Height  720"));
    // The ratio is printed with more digits than are worth comparing exactly, so only the prefix
    // is checked.
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Ratio_X_Y  1.3333333")));
    EXPECT_EQ(lines[3], QStringLiteral("btSetup.Width  1762.5"));
    EXPECT_EQ(lines[7], QStringLiteral("btLogo.Width  3937.5"));
    EXPECT_EQ(lines[14], QStringLiteral("connectStatus.Height  720"));
    EXPECT_EQ(lines[15], QStringLiteral("potbar.Value  13"));
}

// PotBar_Change turns the scale-bar value 16 into a ratio of 1.6. That makes the scale 1, so icons
// are as wide as the bar is high (720) and the connection icon still ends at 24000.
TEST_F(StatusBar, ScaleBarValue16LaysOutSquareIcons)
{
    FormPicture& f = *form;
    f.statusBar->Ratio_X_Y = 4.0 / 3.0;
    f.Disegna_Barra2();
    // The value is changed after a first layout, so PotBar_Change has to redo the layout by
    // itself.
    f.statusBar->PotBarValue = 16;
    f.PotBar_Change();
    EXPECT_DOUBLE_EQ(f.statusBar->Ratio_X_Y, 1.6);
    EXPECT_NEAR(Width(f.statusBar->btHelp), 720, 1e-9);
    EXPECT_NEAR(Width(f.statusBar->connectStatus), Height(f.statusBar->connectStatus), 1e-9);
    EXPECT_NEAR(Left(f.statusBar->connectStatus) + Width(f.statusBar->connectStatus), 24000, 1e-9);
}

// At ratio 50 the scale is 31.25 and an icon alone is 22500 wide, so the fixed widths exceed
// 24000. The label is clamped to zero and the logo starts exactly where the label does.
TEST_F(StatusBar, HugeRatioGivesTheLabelNoWidthInsteadOfANegativeOne)
{
    FormPicture& f = *form;
    f.statusBar->Ratio_X_Y = 50;
    f.Disegna_Barra2();
    EXPECT_EQ(Width(f.statusBar->whoWeAre), 0);
    EXPECT_NEAR(Left(f.statusBar->btLogo), Left(f.statusBar->whoWeAre), 1e-9);
}

// Nascondi_Barra records each control's hidden state before hiding it, and Esponi_Barra puts back
// what was recorded. Controls are set both ways first so that both directions of the restore are
// checked.
TEST_F(StatusBar, HideAndShowRestoreEachControlAsItWas)
{
    FormPicture& f = *form;
    f.statusBar->btWait->show();
    f.statusBar->btSetup->hide();
    f.statusBar->lCountDown->show();
    f.statusBar->BtAnimation->hide();
    f.statusBar->Nascondi_Barra();
    for (QWidget* w : f.statusBar->statusBarControls())
        EXPECT_TRUE(w->isHidden());
    f.statusBar->Esponi_Barra();
    EXPECT_FALSE(f.statusBar->btWait->isHidden());
    EXPECT_TRUE(f.statusBar->btSetup->isHidden());
    EXPECT_FALSE(f.statusBar->lCountDown->isHidden());
    EXPECT_TRUE(f.statusBar->BtAnimation->isHidden());
    // whoWeAre was not touched, so it was visible before the hide and comes back visible.
    EXPECT_FALSE(f.statusBar->whoWeAre->isHidden());
}

// The second hide records the already hidden state over the saved one. Hide calls do not nest, so
// one show cannot bring back what was visible before the first hide.
TEST_F(StatusBar, SecondHideBeforeShowLosesTheVisibleState)
{
    FormPicture& f = *form;
    f.statusBar->whoWeAre->show();
    f.statusBar->Nascondi_Barra();
    f.statusBar->Nascondi_Barra();
    f.statusBar->Esponi_Barra();
    EXPECT_TRUE(f.statusBar->whoWeAre->isHidden());
}

TEST_F(StatusBar, ControlsInStoreOrder)
{
    FormPicture& f = *form;
    const std::array<QWidget*, 10> expected = {
        f.statusBar->BackWhoWeAre, f.statusBar->btSetup,   f.statusBar->btTermina,     f.statusBar->BtAnimation,
        f.statusBar->btHelp,       f.statusBar->btLogo,    f.statusBar->connectStatus, f.statusBar->whoWeAre,
        f.statusBar->btWait,       f.statusBar->lCountDown};
    // Comparing against a std::array checks the count and the order of the ten controls together.
    EXPECT_EQ(f.statusBar->statusBarControls(), expected);
}

TEST_F(StatusBar, IconsAreLoaded)
{
    FormPicture& f = *form;
    for (ImageBox* box : {f.statusBar->btSetup, f.statusBar->btHelp, f.statusBar->btWait, f.statusBar->btTermina,
                          f.statusBar->BtAnimation, f.statusBar->btLogo, f.statusBar->ImageConnesso,
                          f.statusBar->ImageDisconnesso, f.ImageLogoPortable})
        EXPECT_FALSE(box->picture().isNothing());
    // Comparing the images, not just their presence, ensures the connected and disconnected icons
    // differ.
    EXPECT_NE(f.statusBar->ImageConnesso->picture().image(), f.statusBar->ImageDisconnesso->picture().image());
    EXPECT_EQ(f.statusBar->BtAnimation->toolTip(), QStringLiteral("Frame of animation."));
    EXPECT_EQ(f.statusBar->ImageConnesso->toolTip(), QStringLiteral("Connected"));
    EXPECT_EQ(f.statusBar->ImageDisconnesso->toolTip(), QStringLiteral("Not connected"));
}

// The bar while a load cycle runs against a server whose every query fails, and after it gave up.
class FailingServer : public ServedWindowFixture {
protected:
    // Serves a sample catalogue, points the form's folders and script at the served root, and
    // writes the settings and a saved selection, so a show tick has pictures to try to load.
    void SetUp() override
    {
        ServedWindowFixture::SetUp();
        ASSERT_TRUE(serveCatalogue(show_test::writeSampleCatalogue(root(), QString())));
        FormPicture& f = create();
        show_test::useServedFolders(f, root(), scriptUrl());
        show_test::writeSettings(f.paths.Work_Path, QStringLiteral("15"), QStringLiteral("4"));
        show_test::writePictureList(f.paths.Work_Path, show_test::savedSelectionLines());
    }

    // The text in `when` names the case in every failure message. The expected look is: setup
    // shown, wait hidden, help shown, countdown hidden.
    void expectSetupButtonLook(const char* when) const
    {
        EXPECT_FALSE(form->statusBar->btSetup->isHidden()) << when;
        EXPECT_TRUE(form->statusBar->btWait->isHidden()) << when;
        EXPECT_FALSE(form->statusBar->btHelp->isHidden()) << when;
        EXPECT_TRUE(form->statusBar->lCountDown->isHidden())
            << when << ": the progress line still says " << form->statusBar->lCountDown->text().toStdString();
    }
};

TEST_F(FailingServer, FirstShowTickThatLoadsNothingGivesTheSetupButtonBack)
{
    struct Case {
        const char* name;
        int status; // the HTTP status of every script query; 0: answered, each with a refusal
    };
    // Both cases run on the same form, so each pass first resets the load state it depends on.
    for (const Case& c : {Case{"error pages", 500}, Case{"refusals", 0}}) {
        FormPicture& f = *form;
        server.forceStatus(picture_server::PictureServer::kScriptPath, c.status);
        // With status 0 every query is answered, so each of the six tags gets two refusal replies
        // queued: twelve in all.
        if (c.status == 0)
            for (const char* tag : {"x5555", "y2222", "x9999", "x4444", "x6666", "x7777"})
                for (int n = 0; n < 2; ++n)
                    server.queueReply(tag, "<P>ERR unavailable<P>");
        // Clearing the sync flags and the picture count and setting CMD_SHOW make the next clock
        // tick start a fresh load cycle. The second pass needs this because the first leaves the
        // form in CMD_IN_SETUP.
        f.server.flagCatalogueSynced = 0;
        f.server.flagFullRefresh = 0;
        f.load.cntPictures = 0;
        f.modes.flagCmdButton = CMD_SHOW;
        // The tick runs the cycle to its end before returning, which is why the results are
        // checked straight after it.
        f.imgClock_Timer();
        // The cycle gave up: nothing loaded, the show hands over to the setup panel.
        ASSERT_EQ(f.load.cntPictures, 0) << c.name;
        // ASSERT rather than EXPECT, because the setup-panel step that follows only makes sense
        // once the hand-over happened.
        ASSERT_EQ(f.modes.flagCmdButton, CMD_TO_SETUP) << c.name;
        expectSetupButtonLook(c.name);
        // The panel opens and its catalogue fetch fails as well: the bar stays so.
        f.panControl_Timer();
        EXPECT_EQ(f.modes.flagCmdButton, CMD_IN_SETUP) << c.name;
        expectSetupButtonLook(c.name);
    }
}

} // namespace
