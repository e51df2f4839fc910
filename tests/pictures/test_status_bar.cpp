// The status bar on the main window: layout, hiding and restoring, the scale bar, the icons.
#include "platform/Screen.h"
#include "platform/Units.h"
#include "support/MainWindowFixture.h"

#include <QPlainTextEdit>

using namespace platform;

namespace {

class StatusBar : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        setScreenSizeOverride(1600, 1200); // 24000 x 18000 twips
        FormPicture& f = create();
        f.slideShow.weAre = QStringLiteral("w e A r e");
        f.slideShow.Aggiornare = QStringLiteral(" ");
        f.slideShow.LastUpdate = QStringLiteral(" - RFRS:01-02-2024 03:04:05");
    }
    void TearDown() override
    {
        setScreenSizeOverride(0, 0);
        MainWindowFixture::TearDown();
    }
};

TEST_F(StatusBar, LayoutOf24000x18000AtFourToThree)
{
    FormPicture& f = *form;
    f.Ratio_X_Y = 4.0 / 3.0;
    f.Disegna_Barra2();
    for (QWidget* w : {static_cast<QWidget*>(f.btTermina), static_cast<QWidget*>(f.BtAnimation),
                       static_cast<QWidget*>(f.btHelp), static_cast<QWidget*>(f.connectStatus)})
        EXPECT_NEAR(Width(w), 600, 1e-9) << w->objectName().toStdString();
    EXPECT_NEAR(Width(f.btSetup), 1762.5, 1e-9);
    EXPECT_NEAR(Width(f.btWait), 1762.5, 1e-9);
    EXPECT_NEAR(Width(f.btLogo), 3937.5, 1e-9);
    EXPECT_NEAR(Width(f.whoWeAre), 17100, 1e-9);
    EXPECT_EQ(Left(f.btSetup), 0);
    EXPECT_NEAR(Left(f.btHelp), 1762.5, 1e-9);
    EXPECT_NEAR(Left(f.whoWeAre), 2362.5, 1e-9);
    EXPECT_NEAR(Left(f.BtAnimation), 2362.5, 1e-9);
    EXPECT_NEAR(Left(f.btLogo), 19462.5, 1e-9);
    EXPECT_NEAR(Left(f.connectStatus), 23400, 1e-9);
    for (QWidget* w :
         {static_cast<QWidget*>(f.BackWhoWeAre), static_cast<QWidget*>(f.whoWeAre), static_cast<QWidget*>(f.btSetup),
          static_cast<QWidget*>(f.btLogo), static_cast<QWidget*>(f.connectStatus)}) {
        EXPECT_EQ(Top(w), 17280);
        EXPECT_EQ(Height(w), 720);
    }
    EXPECT_EQ(Left(f.BackWhoWeAre), 0);
    EXPECT_EQ(Top(f.timerflag), 16560);
    EXPECT_EQ(Left(f.timerflag), 0);
    EXPECT_NEAR(f.whoWeAre->font().pointSizeF(), 5.76, 1e-6);
}

TEST_F(StatusBar, LayoutWritesTheStatusTextAndTheTrace)
{
    FormPicture& f = *form;
    f.Ratio_X_Y = 4.0 / 3.0;
    f.PotBarValue = 13;
    f.btSetup->setEnabled(true);
    f.Disegna_Barra2();
    EXPECT_EQ(f.whoWeAre->text(), QStringLiteral("w e A r e  - RFRS:01-02-2024 03:04:05\r\n. . . "));
    EXPECT_FALSE(f.btSetup->isEnabled());
    EXPECT_TRUE(f.PotBar->isHidden());
    EXPECT_EQ(Left(f.PotBar), 100);
    EXPECT_EQ(Top(f.PotBar), 5000);
    ASSERT_NE(f.DebugBarra, nullptr);
    EXPECT_TRUE(f.DebugBarra->isHidden());
    EXPECT_EQ(Height(f.DebugBarra), 4000);
    const QStringList lines = f.DebugBarra->toPlainText().split(QStringLiteral("\n"));
    ASSERT_EQ(lines.size(), 16);
    EXPECT_EQ(lines[0], QStringLiteral("Debug Barra"));
    EXPECT_EQ(lines[1], QStringLiteral("BackWhoWeAre.Height  720"));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Ratio_X_Y  1.3333333")));
    EXPECT_EQ(lines[3], QStringLiteral("btSetup.Width  1762.5"));
    EXPECT_EQ(lines[7], QStringLiteral("btLogo.Width  3937.5"));
    EXPECT_EQ(lines[14], QStringLiteral("connectStatus.Height  720"));
    EXPECT_EQ(lines[15], QStringLiteral("potbar.Value  13"));
}

TEST_F(StatusBar, ScaleBarValue16LaysOutSquareIcons)
{
    FormPicture& f = *form;
    f.Ratio_X_Y = 4.0 / 3.0;
    f.Disegna_Barra2();
    f.PotBarValue = 16;
    f.PotBar_Change();
    EXPECT_DOUBLE_EQ(f.Ratio_X_Y, 1.6);
    EXPECT_NEAR(Width(f.btHelp), 720, 1e-9);
    EXPECT_NEAR(Width(f.connectStatus), Height(f.connectStatus), 1e-9);
    EXPECT_NEAR(Left(f.connectStatus) + Width(f.connectStatus), 24000, 1e-9);
}

TEST_F(StatusBar, HugeRatioGivesTheLabelNoWidthInsteadOfANegativeOne)
{
    FormPicture& f = *form;
    f.Ratio_X_Y = 50;
    f.Disegna_Barra2();
    EXPECT_EQ(Width(f.whoWeAre), 0);
    EXPECT_NEAR(Left(f.btLogo), Left(f.whoWeAre), 1e-9);
}

TEST_F(StatusBar, HideAndShowRestoreEachControlAsItWas)
{
    FormPicture& f = *form;
    f.btWait->show();
    f.btSetup->hide();
    f.lCountDown->show();
    f.BtAnimation->hide();
    f.Nascondi_Barra();
    for (QWidget* w : f.statusBarControls())
        EXPECT_TRUE(w->isHidden());
    f.Esponi_Barra();
    EXPECT_FALSE(f.btWait->isHidden());
    EXPECT_TRUE(f.btSetup->isHidden());
    EXPECT_FALSE(f.lCountDown->isHidden());
    EXPECT_TRUE(f.BtAnimation->isHidden());
    EXPECT_FALSE(f.whoWeAre->isHidden());
}

TEST_F(StatusBar, SecondHideBeforeShowLosesTheVisibleState)
{
    FormPicture& f = *form;
    f.whoWeAre->show();
    f.Nascondi_Barra();
    f.Nascondi_Barra();
    f.Esponi_Barra();
    EXPECT_TRUE(f.whoWeAre->isHidden());
}

TEST_F(StatusBar, ControlsInStoreOrder)
{
    FormPicture& f = *form;
    const std::array<QWidget*, 10> expected = {f.BackWhoWeAre, f.btSetup,   f.btTermina,     f.BtAnimation,
                                               f.btHelp,       f.btLogo,    f.connectStatus, f.whoWeAre,
                                               f.btWait,       f.lCountDown};
    EXPECT_EQ(f.statusBarControls(), expected);
}

TEST_F(StatusBar, IconsAreLoaded)
{
    FormPicture& f = *form;
    for (ImageBox* box : {f.btSetup, f.btHelp, f.btWait, f.btTermina, f.BtAnimation, f.btLogo, f.ImageConnesso,
                          f.ImageDisconnesso, f.ImageLogoPortable})
        EXPECT_FALSE(box->picture().isNothing());
    EXPECT_NE(f.ImageConnesso->picture().image(), f.ImageDisconnesso->picture().image());
    EXPECT_EQ(f.BtAnimation->toolTip(), QStringLiteral("Frame of animation."));
    EXPECT_EQ(f.ImageConnesso->toolTip(), QStringLiteral("Connected"));
    EXPECT_EQ(f.ImageDisconnesso->toolTip(), QStringLiteral("Not connected"));
}

} // namespace
