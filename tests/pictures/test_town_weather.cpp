// The town frame and the town file in the main window, and the first start that asks for the
// connection and the town in the start-up wait's order.
#include "platform/Files.h"
#include "platform/ModalFrame.h"
#include "platform/Screen.h"
#include "platform/Units.h"
#include "shell/setup/SetupPanel.h"
#include "shell/setup/TownFrame.h"
#include "support/MainWindowFixture.h"

#include <QAbstractButton>
#include <QFile>
#include <QTimer>

namespace {

// The bytes a first start writes: the same text townFileText gives for the defaults with
// Fahrenheit.
const QByteArray kDefaultTownFile =
    "Courmayeur\r\nNew+York\r\nny\r\nus\r\nNaples\r\nItaly\r\nOPTION1\r\nOPTION2\r\n"
    "OPTION3\r\nOPTION4\r\nOPTION5\r\nOPTION6\r\nOPTION7\r\nOPTION8\r\nF\r\n \r\n \r\n \r\n";

class TownWeather : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        platform::setScreenSizeOverride(1024, 768);
        // The hook records the name of each frame shown, lets onFrame inspect or edit it, then
        // clicks whichever answer button the frame has, so the modal wait returns within the test.
        platform::setFrameHook([this](QWidget* frame) {
            shown.append(frame->objectName());
            if (onFrame)
                onFrame(frame);
            for (const char* name : {"No_Proxy", "Connection_Selected", "OkYourTown"})
                if (auto* button = frame->findChild<QAbstractButton*>(QLatin1String(name)))
                    button->click();
        });
    }
    void TearDown() override
    {
        platform::setScreenSizeOverride(0, 0);
        MainWindowFixture::TearDown();
    }

    // The general clock is disabled so its ticks only run when a test calls generalClock_Timer
    // itself.
    FormPicture& start()
    {
        FormPicture& f = load();
        f.generalClock.setEnabled(false);
        return f;
    }
    QByteArray townFile() const
    {
        QFile file(workFile(QStringLiteral("Cirrolux6_MyTown.dat")));
        // A missing file reads as empty bytes, so comparisons against expected content fail
        // instead of erroring.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void putTownFile(const QByteArray& content) const
    {
        QFile file(workFile(QStringLiteral("Cirrolux6_MyTown.dat")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QStringList shown;                     ///< object names of the frames shown, in order
    std::function<void(QWidget*)> onFrame; ///< runs before the frame is answered
};

// With no town file, Init_MyTown writes the defaults and shows the frame. What was edited while
// the frame was open is what OK saves.
TEST_F(TownWeather, FirstStartWritesTheDefaultsAndAsks)
{
    FormPicture& f = start();
    onFrame = [&](QWidget* frame) {
        EXPECT_TRUE(frame->isVisibleTo(&f));
        EXPECT_EQ(f.FormYourTown->title(),
                  QStringLiteral("Town - Place - State - Country   File Cirrolux6_Work\\Cirrolux6_MyTown.dat"));
        EXPECT_EQ(townFile(), kDefaultTownFile);
        EXPECT_TRUE(f.FormYourTown->Farenaith->isChecked());
        EXPECT_EQ(f.PARAM(1)->text(), QStringLiteral("New+York"));
        // The frame is centred on the screen: 1024 x 15 / 2 - 10245 / 2 = 2557.5 twips.
        EXPECT_DOUBLE_EQ(platform::Left(frame), 1024 * 15 / 2.0 - 10245 / 2.0);
        EXPECT_DOUBLE_EQ(platform::Top(frame), 768 * 15 / 2.0 - 8175 / 2.0);
        f.PARAM(0)->setText(QStringLiteral("Pisa"));
        f.FormYourTown->Centigradi->setChecked(true);
    };
    f.Init_MyTown();
    EXPECT_EQ(shown, QStringList{QStringLiteral("FormYourTown")});
    EXPECT_FALSE(f.town.flagTownWait);
    EXPECT_FALSE(f.FormYourTown->isVisibleTo(&f));
    QByteArray expected = kDefaultTownFile;
    expected.replace("Courmayeur", "Pisa").replace("OPTION8\r\nF", "OPTION8\r\nC");
    EXPECT_EQ(townFile(), expected);
    // A later call finds the file and only loads it.
    f.PARAM(0)->setText(QStringLiteral("edited"));
    f.Init_MyTown();
    EXPECT_EQ(shown.size(), 1);
    EXPECT_EQ(f.PARAM(0)->text(), QStringLiteral("Pisa"));
}

TEST_F(TownWeather, FileValuesUnitsAndShortFiles)
{
    FormPicture& f = start();
    struct Case {
        QByteArray file;
        const char* param0;
        const char* param2;
        bool fahrenheit;
        bool error;
    };
    const QByteArray tail = "\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh\r\ni\r\nj\r\nk\r\nl\r\nm\r\nn\r\n";
    const Case cases[] = {
        {"  a  " + tail + "F\r\n", "a", "c", true, false},
        {"a" + tail + "f\r\n", "a", "c", false, false},
        {"a" + tail + "C\r\n \r\n \r\n \r\n", "a", "c", false, false},
        {"Pisa,Toscana" + tail + "F\r\n", "Pisa", "b", false, false}, // fields shift: "n" is the unit
        {"x\r\ny\r\n", "x", "c", false, true},                        // short: the rest keeps its values
    };
    for (const Case& c : cases) {
        platform::clearMsgBoxLog();
        // Each case resets PARAM(2) and the unit first, so a short file shows which fields it left
        // untouched.
        f.PARAM(2)->setText(QStringLiteral("c"));
        f.FormYourTown->Centigradi->setChecked(true);
        putTownFile(c.file);
        f.Load_MyTown_File();
        EXPECT_EQ(f.PARAM(0)->text(), QLatin1String(c.param0)) << c.file.toStdString();
        EXPECT_EQ(f.PARAM(2)->text(), QLatin1String(c.param2)) << c.file.toStdString();
        EXPECT_EQ(f.FormYourTown->Farenaith->isChecked(), c.fahrenheit) << c.file.toStdString();
        EXPECT_EQ(boxPrompts(),
                  c.error ? QStringList{QStringLiteral("Error FileWown - Cleanup Please")} : QStringList())
            << c.file.toStdString();
    }
    // The short last case's second line left "y" in PARAM(1).
    EXPECT_EQ(f.PARAM(1)->text(), QStringLiteral("y"));
    // No file: nothing happens.
    ASSERT_TRUE(platform::deleteFileForced(workFile(QStringLiteral("Cirrolux6_MyTown.dat"))));
    platform::clearMsgBoxLog();
    f.Load_MyTown_File();
    EXPECT_EQ(f.PARAM(0)->text(), QStringLiteral("x"));
    EXPECT_TRUE(boxPrompts().isEmpty());
}

// The icon reloads the file before showing the frame, so the unsaved "us" text is replaced. OK
// then writes the typed value with its spaces, and Reset_MyTown_Params resets only the fields, not
// the file.
TEST_F(TownWeather, TownIconReloadsTheFileAndOkSaves)
{
    FormPicture& f = start();
    putTownFile(kDefaultTownFile);
    f.PARAM(3)->setText(QStringLiteral("unsaved"));
    QString seen;
    onFrame = [&](QWidget*) {
        seen = f.PARAM(3)->text();
        f.PARAM(13)->setText(QStringLiteral("  spaced "));
    };
    click(f, "YourTownIco");
    EXPECT_EQ(seen, QStringLiteral("us"));
    EXPECT_TRUE(townFile().contains("\r\n  spaced \r\nF\r\n")); // saved as typed
    f.Reset_MyTown_Params();
    EXPECT_EQ(f.PARAM(13)->text(), QStringLiteral("OPTION8"));
    EXPECT_TRUE(townFile().contains("  spaced ")); // the file is left alone
    EXPECT_TRUE(f.FormYourTown->Farenaith->isChecked());
}

// The close ends the wait, not the OK, which comes here only much later for a wait the close left
// waiting.
TEST_F(TownWeather, WaitEndsWhenTheWindowIsClosed)
{
    FormPicture& f = start();
    // This hook replaces the answering one: the form closes after 20 ms, and OK only fires after
    // 20 s on the form's own timers.
    platform::setFrameHook([&](QWidget*) {
        QTimer::singleShot(20, &f, [&] { f.close(); });
        QTimer::singleShot(20000, &f, [&] { f.OkYourTown_Click(); });
    });
    f.Show_YourTown_Frame();
    // The close sets ExitToProgram while flagTownWait is still set.
    EXPECT_TRUE(f.modes.ExitToProgram);
    EXPECT_TRUE(f.town.flagTownWait) << "the wait ended only with the OK";
}

TEST_F(TownWeather, Label5SelectsTheToolsTab)
{
    FormPicture& f = start();
    f.panel->SSTCfg->setCurrentIndex(0);
    // Clicking Label5 switches the configuration tabs to index 4.
    emit f.FormYourTown->Label5->clicked();
    EXPECT_EQ(f.panel->SSTCfg->currentIndex(), 4);
}

TEST_F(TownWeather, FirstStartAsksConnectionThenTownAndLaterStartsDoNot)
{
    FormPicture& f = start();
    // The first tick asks for the connection, then the town, and writes the proxy file and the
    // default town file.
    f.generalClock_Timer();
    EXPECT_EQ(shown, QStringList({QStringLiteral("Frame_Select_Connection"), QStringLiteral("FormYourTown")}));
    EXPECT_TRUE(platform::fileExists(workFile(QStringLiteral("Cirrolux6_Proxy.dat"))));
    EXPECT_EQ(townFile(), kDefaultTownFile);
    EXPECT_EQ(f.startup.connectPhase, 1);
    // The window is destroyed and a new one started. It finds both files, so no further frame is
    // shown and PARAM(0) comes from the file.
    form.reset();
    start().generalClock_Timer();
    EXPECT_EQ(shown.size(), 2);
    EXPECT_EQ(form->PARAM(0)->text(), QStringLiteral("Courmayeur"));
}

} // namespace
