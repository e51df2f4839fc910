// Help pages opened through the desktop, the debug branch of the help button, the document wrapper's
// result, the help file and remote help.
#include "platform/Controls.h"
#include "platform/Events.h"
#include "platform/Shell.h"
#include "shell/DisplayDebug2.h"
#include "shell/setup/HelpRules.h"
#include "shell/setup/SetupPanel.h"
#include "support/MainWindowFixture.h"

#include <QCoreApplication>
#include <QFile>

using namespace platform;

using HelpPages = MainWindowFixture;

// Each control is pressed once for each language code from 1 to 4. The test expects exactly one
// opened page: the local site address joined to the path that helpPagePath gives for that language
// and page. For example, Lingua 2 with helpImg gives site + "/ita_help3.asp".
TEST_F(HelpPages, EachHandlerOpensItsPageInTheCurrentLanguage)
{
    // The "-LOCALHOST" argument makes appConfig().local_site_url the base of every help address.
    // Without it, the test further down expects site_url instead.
    FormPicture& f = create(QStringLiteral("-LOCALHOST"));
    f.Splitta10();
    const QString site = appConfig().local_site_url;
    // The status bar's help button, and the panel's help icons and their caption labels.
    const struct {
        const char* control;
        int page;
    } controls[] = {
        {"btHelp", 1},  {"helpEsegui", 1}, {"helpEsegui2", 1}, {"qpxStatusBar", 1}, {"qpxStatusBar2", 1},
        {"helpImg", 3}, {"helpImg2", 3},   {"helpTime", 6},    {"helpTime2", 6},
    };
    for (int lingua : {1, 2, 3, 4}) {
        f.settings.Lingua = static_cast<int16_t>(lingua);
        for (const auto& c : controls) {
            // The list is emptied before every click, so the equality check also fails when a
            // handler opens two pages or none.
            openedPages.clear();
            click(f, c.control);
            // The optional is dereferenced directly, because the rules test gives a path for every
            // language from 1 to 4.
            EXPECT_EQ(openedPages, QStringList{site + *setup::helpPagePath(lingua, c.page)})
                << lingua << " " << c.control;
        }
    }
}

// Lingua 999 is the value the settings hold while the language frame still waits for a first
// choice. helpPagePath has no page for it, so neither handler may open anything, yet both must
// still recolour the setup boxes.
TEST_F(HelpPages, NoPageBeforeALanguageIsChosenButTheBoxesAreRecoloured)
{
    FormPicture& f = create();
    f.settings.Lingua = 999;
    f.helpTime_Click();
    f.btHelp_Click();
    EXPECT_TRUE(openedPages.isEmpty());
    // All four boxes, both display boxes and both time boxes, must end with the same background
    // value.
    for (QLineEdit* box :
         {f.panel->txtDisplay, f.panel->txtDisplay2, f.panel->SSTCfg_timeDwLoad, f.panel->SSTCfg_timeRefresh})
        EXPECT_EQ(BackColor(box), 0xE6937Du);
}

// With Lingua 1 and page 3, the address is the public site_url followed by "/eng_help3.asp".
TEST_F(HelpPages, WithoutLocalhostThePagesComeFromTheMakersSite)
{
    FormPicture& f = create();
    f.settings.Lingua = 1;
    f.helpImg_Click();
    EXPECT_EQ(openedPages, QStringList{appConfig().site_url + QStringLiteral("/eng_help3.asp")});
}

// With flagDebugCode set, the help button opens no page. It fills the DisplayDebug2 window's
// labels instead, one catalogue list per label.
TEST_F(HelpPages, DebugHelpButtonFillsTheListWindowInsteadOfAPage)
{
    FormPicture& f = create();
    f.command.flagDebugCode = 1;
    f.settings.Lingua = 1;
    // Entry 16 is filled too, but the listURL label must hold just 17 lines: the name line plus
    // entries 0 to 15. So the fill stops after index 15.
    f.catalogue.listURL[15] = QStringLiteral("http://a/b.jpg");
    f.catalogue.listURL[16] = QStringLiteral("never shown");
    f.catalogue.listIMAGEnotLoaded[1] = true;
    f.catalogue.listIdUrl[0] = -7;
    f.btHelp_Click();
    // After two presses the label still starts with the list name and still has 17 lines, so each
    // fill replaces the text instead of adding to it.
    f.btHelp_Click(); // a second press starts again from the names
    EXPECT_TRUE(openedPages.isEmpty());
    DisplayDebug2Window* list = f.DisplayDebug2();
    EXPECT_TRUE(list->isVisible());
    // Each label's text is split on newlines. The first line is the list's name, and each later
    // line is the index, a space, then the value, so an empty entry reads "0 ".
    const QStringList url = list->ListData_txt[1]->text().split(u'\n');
    ASSERT_EQ(url.size(), 17);
    EXPECT_EQ(url[0], QStringLiteral("listURL"));
    EXPECT_EQ(url[1], QStringLiteral("0 "));
    EXPECT_EQ(url[16], QStringLiteral("15 http://a/b.jpg"));
    EXPECT_EQ(list->ListData_txt[6]->text().split(u'\n').at(1), QStringLiteral("0 -7"));
    // Booleans are written as "False" and "True". Entry 1 reads "True" because only that flag was
    // set above.
    EXPECT_EQ(list->ListData_txt[9]->text().split(u'\n').mid(1, 2), (QStringList{"0 False", "1 True"}));
    // This label carries only the list name, with no entry lines at all.
    EXPECT_EQ(list->ListData_txt[7]->text(), QStringLiteral("listIMAGE"));
    EXPECT_EQ(list->ListData_txt[12]->text().split(u'\n').at(0), QStringLiteral("listCopyright"));
    list->ListData_txt_Click(3); // brings the label in front of the others
    // Being the last child of its parent is how the test confirms the label was brought in front
    // of its siblings.
    EXPECT_EQ(list->ListData_txt[3]->parentWidget()->children().last(), list->ListData_txt[3]);
    list->Command_Nascondi_Click();
    EXPECT_FALSE(list->isVisible());
    // The hide keeps the window loaded, so a later DisplayDebug2() call returns the same object
    // and does not build a new one.
    EXPECT_EQ(f.DisplayDebug2(), list); // hidden, still loaded
}

TEST_F(HelpPages, WrapperReportsTheShellsFailure)
{
    FormPicture& f = create();
    std::vector<ShellCall> calls;
    int answer = 2;
    // The hook records each shell call and returns `answer`. Because `answer` is captured by
    // reference, changing it between calls changes the next result.
    setShellExecuteHook([&](const ShellCall& c) {
        calls.push_back(c);
        return answer;
    });
    setup::ShellError error;
    EXPECT_FALSE(f.GShell(QStringLiteral("x.doc"), 10, {}, {}, QStringLiteral("open"), &f, &error));
    // Shell result 2 fills the error with number 53, "File not found", and a source ending in
    // ".GShell".
    EXPECT_EQ(error.number, 53);
    EXPECT_EQ(error.description, QStringLiteral("File not found"));
    EXPECT_TRUE(error.source.endsWith(QStringLiteral(".GShell")));
    answer = 42;
    EXPECT_TRUE(
        f.GShell(QStringLiteral("c:\\t\\Tool.EXE"), 10, {}, QStringLiteral("c:\\t"), QStringLiteral("open"), &f));
    setShellExecuteHook({});
    ASSERT_EQ(calls.size(), 2u);
    // The document call without parameters or directory gets show command 1. The program call with
    // a directory gets 0, as shellWindowCommand's rules give for style 10.
    EXPECT_EQ(calls[0].showCommand, 1);
    EXPECT_EQ(calls[1].showCommand, 0);
    EXPECT_EQ(calls[1].directory, QStringLiteral("c:\\t"));
    // Without the hook: a missing document is a missing file, an address goes to the browser.
    EXPECT_FALSE(f.GShell(root() + QStringLiteral("/missing.html"), 10, {}, {}, QStringLiteral("open"), &f));
    // An address with no hook set succeeds and is recorded as an opened page, not run as a file.
    EXPECT_TRUE(f.GShell(QStringLiteral("http://127.0.0.1:9/x"), 10, {}, {}, QStringLiteral("open"), &f));
    EXPECT_EQ(openedPages, QStringList{QStringLiteral("http://127.0.0.1:9/x")});
}

// Set_Help_File only stores the path of Cirrolux.html in the program folder as the application's
// "HelpFile" property, and opens nothing.
TEST_F(HelpPages, HelpFileIsTheProgramFoldersPage)
{
    FormPicture& f = create();
    f.Set_Help_File();
    EXPECT_EQ(qApp->property("HelpFile").toString(), appFolder() + QStringLiteral("/Cirrolux.html"));
    EXPECT_TRUE(openedPages.isEmpty());
}

// With Lingua 2 and no TeamViewer.exe present, the click shows two boxes: the Italian notice, then
// a message ending with the missing program's path.
TEST_F(HelpPages, RemoteHelpExplainsThenStartsTheProgramOrNamesTheMissingFile)
{
    FormPicture& f = create();
    f.settings.Lingua = 2;
    click(f, "IcoHelpTools2");
    const QString italian = appFolder() + QStringLiteral("/TeamViewer.exe");
    ASSERT_EQ(boxPrompts().size(), 2);
    EXPECT_EQ(boxPrompts()[0], setup::remoteHelpNotice(2));
    EXPECT_TRUE(boxPrompts()[1].endsWith(italian));

    QFile program(appFolder() + QStringLiteral("/TeamViewerEng.exe"));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    // The script writes remote.txt to its working directory. The test looks for that file in the
    // program folder, so it passes only if the program starts with that folder as its working
    // directory.
    program.write("#!/bin/sh\nprintf started > remote.txt\n");
    program.close();
    // The owner execute bit is needed for the script to be started as a program.
    program.setPermissions(program.permissions() | QFile::ExeOwner);
    // The log is cleared so the next comparison sees only the prompts raised by the RunTeamViewer
    // click.
    clearMsgBoxLog();
    f.settings.Lingua = 1;
    click(f, "RunTeamViewer");
    EXPECT_EQ(boxPrompts(), QStringList{setup::remoteHelpNotice(1)});
    setTimeScale(1.0);
    // The test pumps events until the script's output file appears.
    EXPECT_TRUE(WaitPumping(
        20, [&] { return QFile::exists(appFolder() + QStringLiteral("/remote.txt")); }, 250));
}
