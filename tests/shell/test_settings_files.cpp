// The settings and picture-list files: their line formats, the timer checks, the start-up check
// with its first-run defaults, every save, and which exits write them.
#include "shell/SettingsFiles.h"
#include "shell/setup/SetupPanel.h"
#include "support/MainWindowFixture.h"
#include "support/TextLines.h"

#include "platform/Files.h"
#include "platform/TextFile.h"

#include <QDir>

using namespace settings_files;

namespace {

// ---- Rules without a window ----

TEST(ConfigFormat, DefaultsEndWithTwoEmptyLines)
{
    // With no own picture the default settings are three values (download minutes 15, slide
    // seconds 4, mode word Full_Screen) and then the two closing empty lines. No own-picture line
    // is written at all.
    EXPECT_EQ(formatConfig(defaultConfig()), lines({"15", "4", "Full_Screen", "", ""}));
}

TEST(ConfigFormat, OwnPictureLineOnlyWhenSetAndModeWordIsExact)
{
    // The mode word is written as Full_Screen only when it matches that word exactly. Here
    // "full_screen" differs only in case and is still written as Normal. The own-picture path
    // keeps its spaces and sits on its own line before the two closing empty lines.
    ConfigValues v{QStringLiteral("30"), QStringLiteral("2.5"), QStringLiteral("full_screen"),
                   QStringLiteral("/home/me/My Pictures/sea view.jpg")};
    EXPECT_EQ(formatConfig(v), lines({"30", "2.5", "Normal", "/home/me/My Pictures/sea view.jpg", "", ""}));
    // With the exact word and an empty path, the output drops back to three values plus the two
    // empty lines.
    v.modeWord = QStringLiteral("Full_Screen");
    v.ownPicture.clear();
    EXPECT_EQ(formatConfig(v), lines({"30", "2.5", "Full_Screen", "", ""}));
}

TEST(ConfigFormat, ParseNeedsAHeaderAndFourLines)
{
    // All four fields come back as the unchanged text of lines one to four. Trailing empty lines
    // beyond the fourth are ignored.
    const auto full = parseConfig(lines({"20", "3", "Normal", "/p/a b.jpg", "", ""}));
    ASSERT_TRUE(full);
    EXPECT_EQ(full->downloadMinutes, QStringLiteral("20"));
    EXPECT_EQ(full->slideSeconds, QStringLiteral("3"));
    EXPECT_EQ(full->modeWord, QStringLiteral("Normal"));
    EXPECT_EQ(full->ownPicture, QStringLiteral("/p/a b.jpg"));
    // Four lines whose fourth is empty still parse and give an empty ownPicture. The fourth line
    // must be present, even when empty.
    const auto noPicture = parseConfig(lines({"20", "3", "Full_Screen", ""}));
    ASSERT_TRUE(noPicture);
    EXPECT_TRUE(noPicture->ownPicture.isEmpty());
    // One line or three lines are too few, so parsing fails.
    EXPECT_FALSE(parseConfig(lines({"20"})));
    EXPECT_FALSE(parseConfig(lines({"20", "3", "Normal"})));
    // Even with five lines, an empty first line makes the parse fail.
    EXPECT_FALSE(parseConfig(lines({"", "3", "Normal", "", ""})));
    EXPECT_FALSE(parseConfig({}));
    // hasConfigHeader looks only at the first line, which must exist and be non-empty. This is why
    // a file holding just "20" has a header but still fails parseConfig.
    EXPECT_TRUE(hasConfigHeader(lines({"20"})));
    EXPECT_FALSE(hasConfigHeader(lines({"", "20"})));
    EXPECT_FALSE(hasConfigHeader({}));
}

TEST(PictureListFormat, DefaultsAndPairs)
{
    // The default picture list is four pairs, (0,14), (1,1), (2,5) and (3,20), one number per
    // line, then the two closing empty lines.
    EXPECT_EQ(formatPictureList(defaultPictureList()), lines({"0", "14", "1", "1", "2", "5", "3", "20", "", ""}));
    // Each pair is written as two decimal lines, sign included. 32767, the largest int16_t value,
    // passes through unchanged.
    EXPECT_EQ(formatPictureList({{7, -3}, {2000, 32767}}), lines({"7", "-3", "2000", "32767", "", ""}));
    // An empty list is only the two closing empty lines. The start-up check reads this as empty.
    EXPECT_EQ(formatPictureList({}), lines({"", ""}));
}

TEST(PictureListFormat, EmptyListMeansFirstRun)
{
    // A missing file (nullopt), a file with no lines, and one holding only the closing empty lines
    // all count as empty. A single pair line is enough to make the list not empty.
    EXPECT_TRUE(pictureListIsEmpty(std::nullopt));
    EXPECT_TRUE(pictureListIsEmpty(QStringList{}));
    EXPECT_TRUE(pictureListIsEmpty(lines({"", ""})));
    EXPECT_FALSE(pictureListIsEmpty(lines({"0", "14", ""})));
}

// Each case row holds the typed text, the text the check should hand back, and the two flags it
// should raise.
struct TimerCase {
    const char* text;
    const char* result;
    bool invalid;
    bool tooSmall;
};

// Each row is run through the given check function, comparing the returned text and both flags.
// Streaming c.text labels a failing row with its input.
template <std::size_t N> void expectTimerCases(TimerInput (*check)(const QString&), const TimerCase (&cases)[N])
{
    for (const TimerCase& c : cases) {
        const TimerInput r = check(QString::fromUtf8(c.text));
        EXPECT_EQ(r.text, QString::fromUtf8(c.result)) << c.text;
        EXPECT_EQ(r.invalid, c.invalid) << c.text;
        EXPECT_EQ(r.tooSmall, c.tooSmall) << c.text;
    }
}

TEST(TimerInputs, DownloadMinutes)
{
    // The download minimum is 15. Text at or above it is returned exactly as typed, spaces and
    // fraction included ("15.5"). Below it (14.9, 0, -30) the result is "15" with tooSmall.
    // Non-numbers, empty text and "20min" give "15" with invalid. No row sets both flags.
    const TimerCase cases[] = {
        {"15", "15", false, false},     {"240", "240", false, false}, {" 20 ", " 20 ", false, false},
        {"15.5", "15.5", false, false}, {"14.9", "15", false, true},  {"0", "15", false, true},
        {"-30", "15", false, true},     {"abc", "15", true, false},   {"", "15", true, false},
        {"20min", "15", true, false},
    };
    expectTimerCases(checkDownloadMinutes, cases);
}

TEST(TimerInputs, SlideSeconds)
{
    // The slide minimum is 1, and fractions like 2.5 are kept. Both 0 and 0.5 fall below it and
    // become "1" with tooSmall, while "abc" and "" become "1" with invalid.
    const TimerCase cases[] = {
        {"1", "1", false, false},  {"4", "4", false, false},  {"2.5", "2.5", false, false}, {"0", "1", false, true},
        {"0.5", "1", false, true}, {"abc", "1", true, false}, {"", "1", true, false},
    };
    expectTimerCases(checkSlideSeconds, cases);
}

// ---- The main window's procedures ----

class SettingsFiles : public MainWindowFixture {
protected:
    // Both paths live in the installation's work folder, through the fixture's workFile.
    QString configPath() const { return workFile(kConfigFileName); }
    QString listPath() const { return workFile(kPictureListFileName); }

    /// The raw bytes of a work file ("" when missing).
    QByteArray bytes(const QString& path) const
    {
        // A file that cannot be opened reads as an empty array, so a missing file and a zero-byte
        // file compare equal here.
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    /// Writes a work file before the window starts.
    void put(const QString& name, const QByteArray& content)
    {
        // The work folder may not exist before the first start, so it is created before the file
        // is written.
        QDir().mkpath(root() + QStringLiteral("/Data/Cirrolux6_Work"));
        QFile f(workFile(name));
        // A fatal assertion inside this void helper returns only from put, not from the calling
        // test.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    /// Restarts the program in the same installation.
    FormPicture& restart()
    {
        // The old window is destroyed first, so the new one starts from whatever the first left on
        // disk.
        form.reset();
        return load();
    }

    /// A catalogue of `rows` rows in the selection list, ids 100 + row, none ticked.
    void fillList(FormPicture& f, int rows)
    {
        // The list is cleared so that row i is item i. For 6 rows, ids 100 to 105 go into
        // listIdUrl[0..5], and entries past the last row are left as they were.
        f.panel->Tabella_Mappe_Selezionate->clear();
        for (int i = 0; i < rows; ++i) {
            auto* item = new QListWidgetItem(QStringLiteral(" - row %1").arg(i), f.panel->Tabella_Mappe_Selezionate);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
            f.catalogue.listIdUrl[static_cast<std::size_t>(i)] = static_cast<int16_t>(100 + i);
        }
    }
};

// These are the exact bytes of the two default files. Each line ends in CR LF, so both files end
// in two empty CR LF lines.
const QByteArray kDefaultConfig = "15\r\n4\r\nFull_Screen\r\n\r\n\r\n";
const QByteArray kDefaultList = "0\r\n14\r\n1\r\n1\r\n2\r\n5\r\n3\r\n20\r\n\r\n\r\n";

TEST_F(SettingsFiles, FirstStartWritesAndShowsTheDefaults)
{
    // With neither file present, load writes both defaults, reads them back into the panel and
    // starts the show (RUNNING_MODE 1). It does so without any message box.
    FormPicture& f = load();
    EXPECT_EQ(bytes(configPath()), kDefaultConfig);
    EXPECT_EQ(bytes(listPath()), kDefaultList);
    EXPECT_EQ(f.settings.RUNNING_MODE, 1);
    EXPECT_EQ(f.panel->SSTCfg_timeDwLoad->text(), QStringLiteral("15"));
    EXPECT_EQ(f.panel->SSTCfg_timeRefresh->text(), QStringLiteral("4"));
    EXPECT_EQ(f.panel->txtDisplay->text(), QStringLiteral("Full_Screen"));
    EXPECT_EQ(f.settings.DisplayMode, 1);
    EXPECT_TRUE(f.settings.User_Image_Path.isEmpty());
    EXPECT_TRUE(boxPrompts().isEmpty());
}

TEST_F(SettingsFiles, SavedSettingsAreReadIntoThePanel)
{
    // These saved values differ from every default, so reading them back proves they came from the
    // file.
    put(kConfigFileName, "45\r\n7\r\nNormal\r\n/home/me/My Pictures/sea view.jpg\r\n\r\n\r\n");
    put(kPictureListFileName, "3\r\n20\r\n\r\n\r\n");
    FormPicture& f = load();
    EXPECT_EQ(f.settings.RUNNING_MODE, 1);
    EXPECT_EQ(f.panel->SSTCfg_timeDwLoad->text(), QStringLiteral("45"));
    EXPECT_EQ(f.panel->SSTCfg_timeRefresh->text(), QStringLiteral("7"));
    EXPECT_EQ(f.panel->txtDisplay->text(), QStringLiteral("Normal"));
    // The word Normal reads as DisplayMode 0, where Full_Screen gave 1 above. The path goes both
    // into settings and into the panel's label.
    EXPECT_EQ(f.settings.DisplayMode, 0);
    EXPECT_EQ(f.settings.User_Image_Path, QStringLiteral("/home/me/My Pictures/sea view.jpg"));
    EXPECT_EQ(f.panel->SSTCfg_LblinserisciImg->text(), f.settings.User_Image_Path);
    EXPECT_EQ(bytes(listPath()), QByteArray("3\r\n20\r\n\r\n\r\n")); // untouched
}

TEST_F(SettingsFiles, UnknownModeWordReadsAsNormal)
{
    // On reading, as on writing, a mode word that is not exactly Full_Screen counts as Normal, and
    // the box is rewritten to show Normal.
    put(kConfigFileName, "15\r\n4\r\nfull_screen\r\n\r\n\r\n");
    put(kPictureListFileName, kDefaultList);
    FormPicture& f = load();
    EXPECT_EQ(f.settings.DisplayMode, 0);
    EXPECT_EQ(f.panel->txtDisplay->text(), QStringLiteral("Normal"));
}

TEST_F(SettingsFiles, EmptyOrZeroBytePictureListMakesAFirstRun)
{
    // The two rounds are a list holding only the closing empty lines and a zero-byte list. Both
    // count as empty.
    for (const QByteArray& list : {QByteArray("\r\n\r\n"), QByteArray()}) {
        // Each round starts from non-default settings, so the defaults seen afterwards must have
        // been rewritten.
        put(kConfigFileName, "60\r\n9\r\nNormal\r\n\r\n\r\n");
        put(kPictureListFileName, list);
        // These two work files are planted to show which files a first run removes and which it
        // keeps.
        put(QStringLiteral("Cirrolux6_Language.dat"), "2");
        put(QStringLiteral("Cirrolux6_Proxy.bak"), "backup");
        FormPicture& f = restart();
        // Streaming the list size names the failing round, 4 or 0 bytes. Both files are rewritten
        // with defaults, discarding the saved 60, 9 and Normal.
        EXPECT_EQ(bytes(listPath()), kDefaultList) << list.size();
        EXPECT_EQ(bytes(configPath()), kDefaultConfig);
        EXPECT_EQ(f.panel->SSTCfg_timeDwLoad->text(), QStringLiteral("15"));
        // The language is asked again; the proxy back-up stays.
        EXPECT_FALSE(platform::fileExists(workFile(QStringLiteral("Cirrolux6_Language.dat"))));
        EXPECT_TRUE(platform::fileExists(workFile(QStringLiteral("Cirrolux6_Proxy.bak"))));
    }
}

TEST_F(SettingsFiles, SettingsWithOnlyTheirFirstLineStartLikeAMissingFile)
{
    // A file holding only "30" has a header but fewer than four lines, so parseConfig rejects it.
    // The start then goes down the missing-file path.
    put(kConfigFileName, "30\r\n");
    put(kPictureListFileName, "3\r\n20\r\n\r\n\r\n");
    put(QStringLiteral("Cirrolux6_Proxy.dat"), "proxy");
    FormPicture& f = load();
    // The defaults are written and read, so the show can start.
    EXPECT_EQ(f.settings.RUNNING_MODE, 1);
    EXPECT_EQ(bytes(configPath()), kDefaultConfig);
    // The picture list is replaced by the defaults too, even though it held a valid pair.
    EXPECT_EQ(bytes(listPath()), kDefaultList);
    EXPECT_EQ(f.panel->SSTCfg_timeDwLoad->text(), QStringLiteral("15"));
    EXPECT_EQ(f.panel->SSTCfg_timeRefresh->text(), QStringLiteral("4"));
    EXPECT_EQ(f.panel->txtDisplay->text(), QStringLiteral("Full_Screen"));
    // As after a missing file: the connection type is asked again.
    EXPECT_FALSE(platform::fileExists(workFile(QStringLiteral("Cirrolux6_Proxy.dat"))));
    EXPECT_TRUE(boxPrompts().isEmpty()); // not reported
}

// Read as a save would write them: a value that is no number or below the minimum becomes the
// minimum, silently.
struct ReadCheckCase {
    // The first two fields are the timer lines written to the file; the last two are the texts
    // expected in the panel boxes after reading.
    const char* minutes;
    const char* seconds;
    const char* minutesRead;
    const char* secondsRead;
};

// GoogleTest calls this to name a parameter in failure messages. It prints the two written texts
// in quotes instead of raw bytes.
void PrintTo(const ReadCheckCase& c, std::ostream* os)
{
    *os << '"' << c.minutes << "\", \"" << c.seconds << '"';
}

// The parameterised suite reuses SettingsFiles' file helpers and window fixture.
class SettingsReadChecks : public SettingsFiles, public ::testing::WithParamInterface<ReadCheckCase> {};

TEST_P(SettingsReadChecks, CorrectTheTimerValues)
{
    const ReadCheckCase& c = GetParam();
    // Only the two timer lines vary. The mode word stays Full_Screen and there is no own picture.
    put(kConfigFileName, QByteArray(c.minutes) + "\r\n" + c.seconds + "\r\nFull_Screen\r\n\r\n\r\n");
    put(kPictureListFileName, kDefaultList);
    FormPicture& f = load();
    f.settings.Lingua = 1; // the full read of the catalogue synchronisation comes with a language
    // The read still succeeds when values need correcting, since the file itself parses.
    ASSERT_TRUE(f.Read_Config_File(false));
    EXPECT_EQ(f.panel->SSTCfg_timeDwLoad->text(), QString::fromUtf8(c.minutesRead));
    EXPECT_EQ(f.panel->SSTCfg_timeRefresh->text(), QString::fromUtf8(c.secondsRead));
    // The corrections are silent even though a language is set.
    EXPECT_TRUE(boxPrompts().isEmpty());
}

// A value of 0, abc, or 1e999 (which is beyond double range) all read as the 15-minute minimum.
// 14.9 and 0.5 are raised to 15 and 1, and abc or 1e999 seconds become 1. In-range 240 and 2.5 are
// kept as text.
INSTANTIATE_TEST_SUITE_P(Values, SettingsReadChecks,
                         ::testing::Values(ReadCheckCase{"0", "4", "15", "4"}, ReadCheckCase{"abc", "4", "15", "4"},
                                           ReadCheckCase{"1e999", "4", "15", "4"},
                                           ReadCheckCase{"14.9", "0.5", "15", "1"},
                                           ReadCheckCase{"30", "abc", "30", "1"},
                                           ReadCheckCase{"20", "1e999", "20", "1"},
                                           ReadCheckCase{"240", "2.5", "240", "2.5"}));

TEST_F(SettingsFiles, SaveWritesTheTickedRowsAndLinksTheShowSlots)
{
    FormPicture& f = load();
    fillList(f, 6);
    f.panel->Tabella_Mappe_Selezionate->item(1)->setCheckState(Qt::Checked);
    f.panel->Tabella_Mappe_Selezionate->item(4)->setCheckState(Qt::Checked);
    f.catalogue.listIdUrl[4] = -7;
    f.panel->SSTCfg_timeDwLoad->setText(QStringLiteral("20"));
    f.panel->SSTCfg_timeRefresh->setText(QStringLiteral("2.5"));
    f.panel->txtDisplay->setText(QStringLiteral("Normal"));
    f.panel->SSTCfg_LblinserisciImg->setText(QStringLiteral("/pics/own picture.jpg"));
    f.Save_PictureList_And_Config();
    // Only ticked rows are written, in row order, each as its row index then its id: row 1 with
    // 101, then row 4 with -7.
    EXPECT_EQ(bytes(listPath()), QByteArray("1\r\n101\r\n4\r\n-7\r\n\r\n\r\n"));
    // The settings are taken from the panel's boxes as they stand, with the own-picture line
    // written because the label is set.
    EXPECT_EQ(bytes(configPath()), QByteArray("20\r\n2.5\r\nNormal\r\n/pics/own picture.jpg\r\n\r\n\r\n"));
    // After the save, each show slot holds its ticked row plus one: row 1 gives 2 and row 4 gives
    // 5. The slot after the last holds 0.
    EXPECT_EQ(f.catalogue.listIdCopyright[0], 2);
    EXPECT_EQ(f.catalogue.listIdCopyright[1], 5);
    EXPECT_EQ(f.catalogue.listIdCopyright[2], 0);
    EXPECT_TRUE(boxPrompts().isEmpty());
    // Reading back the file just saved returns the own-picture path.
    f.Read_Config_File(false);
    EXPECT_EQ(f.settings.User_Image_Path, QStringLiteral("/pics/own picture.jpg"));
}

TEST_F(SettingsFiles, TimerChecksCorrectTheBoxesAndWarnInTheirOrder)
{
    FormPicture& f = load();
    // Lingua is set so that the timer warnings are shown.
    f.settings.Lingua = 1;
    QStringList seen; // each warning with the two boxes as they are when it shows
    // The hook answers every box with OK. It records the prompt together with both boxes' text at
    // the moment the box shows.
    platform::setMsgBoxHook([&](const platform::MsgBoxCall& call) {
        seen.append(call.prompt + u'|' + f.panel->SSTCfg_timeDwLoad->text() + u'|' +
                    f.panel->SSTCfg_timeRefresh->text());
        return platform::vbOK;
    });
    f.panel->SSTCfg_timeDwLoad->setText(QStringLiteral("abc"));
    f.panel->SSTCfg_timeRefresh->setText(QStringLiteral("x"));
    f.Save_PictureList_And_Config();
    EXPECT_EQ(seen, QStringList({QStringLiteral("Invalid Download Time.|15|x"),
                                 QStringLiteral("Slide Show Timer not valid.|15|x")}));
    EXPECT_EQ(f.panel->SSTCfg_timeRefresh->text(), QStringLiteral("1"));

    seen.clear();
    f.panel->SSTCfg_timeDwLoad->setText(QStringLiteral("14.9"));
    f.panel->SSTCfg_timeRefresh->setText(QStringLiteral("0"));
    f.Save_PictureList_And_Config();
    // For too-small values both boxes are already corrected when their warnings show: download to
    // 15, slide to 1.
    EXPECT_EQ(seen, QStringList({QStringLiteral("Download Timer too small.|15|0"),
                                 QStringLiteral("Slide Show Timer too small.|15|1")}));
    // The save goes on with the corrected values, so the file begins 15 then 1.
    EXPECT_TRUE(bytes(configPath()).startsWith("15\r\n1\r\n"));
    EXPECT_EQ(platform::msgBoxLog().back().title, QStringLiteral("Warning!"));
}

TEST_F(SettingsFiles, WarningsAreSilentBeforeALanguageIsChosen)
{
    FormPicture& f = load();
    // Lingua keeps the value load leaves on a first start. The box is still corrected to 1, but no
    // warning box appears.
    f.panel->SSTCfg_timeRefresh->setText(QStringLiteral("0"));
    f.Save_PictureList_And_Config();
    EXPECT_TRUE(boxPrompts().isEmpty());
    EXPECT_EQ(f.panel->SSTCfg_timeRefresh->text(), QStringLiteral("1"));
}

TEST_F(SettingsFiles, WriteErrorWarnsDisablesTheShowAndRemovesTheSettings)
{
    FormPicture& f = load();
    f.settings.Lingua = 2;
    f.imgClock.setEnabled(true);
    put(QStringLiteral("Cirrolux6_Language.dat"), "2");
    fillList(f, 2); // a list with rows: one without rows leaves the picture list alone
    // A folder in the picture list's place cannot be replaced by a file.
    ASSERT_TRUE(QFile::remove(listPath()));
    ASSERT_TRUE(QDir().mkpath(listPath()));
    ::testing::internal::CaptureStderr();
    f.Save_PictureList_And_Config();
    const std::string report = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find(f.pictureListPath().toStdString()), std::string::npos) << report;
    EXPECT_FALSE(f.imgClock.Enabled());
    EXPECT_EQ(boxPrompts(), QStringList{QStringLiteral("ERRORE DURANTE LA SCRITTURA DEL FILE DI CONFIGURAZIONE!")});
    // After the failed write the settings file is gone, not left stale, and the language file
    // planted at 326 is gone too.
    EXPECT_FALSE(platform::fileExists(configPath()));
    EXPECT_FALSE(platform::fileExists(workFile(QStringLiteral("Cirrolux6_Language.dat"))));
}

TEST_F(SettingsFiles, NothingTickedSavesAnEmptyListAndTheNextStartIsAFirstRun)
{
    FormPicture& f = load();
    fillList(f, 3);
    f.panel->SSTCfg_timeDwLoad->setText(QStringLiteral("90"));
    // None of the three rows is ticked. The list is saved as just the two empty lines, and the
    // settings are saved with 90 minutes.
    f.Save_PictureList_And_Config();
    EXPECT_EQ(bytes(listPath()), QByteArray("\r\n\r\n"));
    // The language file is planted after the save to show that the next start removes it.
    put(QStringLiteral("Cirrolux6_Language.dat"), "1");
    FormPicture& again = restart();
    // The empty list makes the restart a first run, so the saved 90 is replaced by the default 15.
    EXPECT_EQ(again.panel->SSTCfg_timeDwLoad->text(), QStringLiteral("15"));
    EXPECT_EQ(bytes(listPath()), kDefaultList);
    EXPECT_FALSE(platform::fileExists(workFile(QStringLiteral("Cirrolux6_Language.dat"))));
}

TEST_F(SettingsFiles, SaveAllWritesAndLeavesOnlyRunAndExitEnabled)
{
    FormPicture& f = load();
    QFile::remove(configPath());
    f.settings.flagConfigChanged = 1;
    f.SSTCfg_salvaConfig_Click();
    EXPECT_EQ(bytes(configPath()), kDefaultConfig);
    EXPECT_FALSE(f.panel->SSTCfg_salvaConfig->isEnabled());
    EXPECT_FALSE(f.panel->SSTCfg_salvaConfig2->isEnabled());
    EXPECT_TRUE(f.panel->SSTCfg_cmdConferma->isEnabled());
    EXPECT_TRUE(f.panel->SSTCfg_ExitProgram->isEnabled());
    // A completed save clears flagConfigChanged. Both save controls are disabled while Run and
    // Exit stay enabled.
    EXPECT_EQ(f.settings.flagConfigChanged, 0);
    QFile::remove(configPath());
    // The caption twin of the save icon saves as well.
    f.SSTCfg_salvaConfig2_Click();
    EXPECT_TRUE(platform::fileExists(configPath()));
}

TEST_F(SettingsFiles, ExitFromThePanelWritesBothFiles)
{
    FormPicture& f = load();
    fillList(f, 2);
    f.panel->Tabella_Mappe_Selezionate->item(0)->setCheckState(Qt::Checked);
    f.panel->SSTCfg_timeRefresh->setText(QStringLiteral("12"));
    // The exit is taken from inside setup. The click does not write at once; the next
    // panControl_Timer tick carries out the exit and writes both files.
    f.modes.flagCmdButton = CMD_IN_SETUP;
    f.SSTCfg_ExitProgram_Click();
    f.panControl_Timer();
    EXPECT_TRUE(f.modes.ExitToProgram);
    // Row 0, the only ticked row, is written with its id 100. The settings file carries the typed
    // 12 seconds with the other defaults.
    EXPECT_EQ(bytes(listPath()), QByteArray("0\r\n100\r\n\r\n\r\n"));
    EXPECT_EQ(bytes(configPath()), QByteArray("15\r\n12\r\nFull_Screen\r\n\r\n\r\n"));
}

TEST_F(SettingsFiles, CleanupExitLeavesTheFilesDeleted)
{
    FormPicture& f = load();
    fillList(f, 2);
    f.panel->Tabella_Mappe_Selezionate->item(0)->setCheckState(Qt::Checked);
    // Cleanup also ends through the tick. Afterwards both files are absent even though a row was
    // ticked.
    f.Cleanup_Click();
    f.panControl_Timer();
    EXPECT_TRUE(f.modes.ExitToProgram);
    EXPECT_FALSE(platform::fileExists(listPath()));
    EXPECT_FALSE(platform::fileExists(configPath()));
}

} // namespace
