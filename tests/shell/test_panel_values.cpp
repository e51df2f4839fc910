// The setup panel's values as the window holds them: the two timer boxes, the display-mode word and
// the selection list, in step with their controls whichever way a control changes (typing, a
// procedure, a save's corrections, the settings file, list operations), and read by the show.
#include "platform/TextFile.h"
#include "shell/DisplayDebug.h"
#include "shell/setup/SetupPanel.h"
#include "support/MainWindowFixture.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <functional>

namespace {

using PanelValues = MainWindowFixture;

/// Types `text` into a box the way the keyboard does, after what it holds.
void type(QWidget* box, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(box, &key);
    }
}

/// The download box, the slide box and the mode word, as the controls show them.
QStringList boxes(const FormPicture& f)
{
    return {f.panel->SSTCfg_timeDwLoad->text(), f.panel->SSTCfg_timeRefresh->text(), f.panel->txtDisplay->text()};
}

/// The same three as the window holds them.
QStringList values(const FormPicture& f)
{
    return {f.settings.downloadMinutes, f.settings.slideSeconds, f.settings.modeWord};
}

struct BoxStep {
    const char* what;
    std::function<void(FormPicture&)> change;
    QStringList shown; // the three boxes afterwards
};

TEST_F(PanelValues, TimerAndModeValuesFollowEveryWriterOfTheirBoxes)
{
    FormPicture& f = create();
    EXPECT_EQ(values(f), boxes(f)) << "as built";
    f.paths.Work_Path = root() + u'/';
    const BoxStep steps[] = {
        {"first-run defaults", [](FormPicture& w) { w.writeFirstRunDefaults(); }, {"15", "4", "Full_Screen"}},
        {"typing",
         [](FormPicture& w) {
             type(w.panel->SSTCfg_timeDwLoad, QStringLiteral("0"));
             w.panel->SSTCfg_timeRefresh->clear();
             type(w.panel->SSTCfg_timeRefresh, QStringLiteral("abc"));
         },
         {"150", "abc", "Full_Screen"}},
        {"a save's corrections", [](FormPicture& w) { w.saveAll(); }, {"150", "1", "Full_Screen"}},
        {"the mode toggle", [](FormPicture& w) { w.dyMode_Click(); }, {"150", "1", "Normal"}},
        {"typing again",
         [](FormPicture& w) { type(w.panel->SSTCfg_timeRefresh, QStringLiteral("2")); },
         {"150", "12", "Normal"}},
        {"the settings file read back", [](FormPicture& w) { w.Read_Config_File(false); }, {"150", "1", "Full_Screen"}},
        {"a box written directly",
         [](FormPicture& w) { w.panel->txtDisplay->setText(QStringLiteral("Normal")); },
         {"150", "1", "Normal"}},
    };
    for (const BoxStep& step : steps) {
        step.change(f);
        EXPECT_EQ(boxes(f), step.shown) << step.what;
        EXPECT_EQ(values(f), boxes(f)) << step.what;
    }
}

TEST_F(PanelValues, TheShowCountsWhatWasTypedAndWritesItsModeWordIntoTheBox)
{
    FormPicture& f = create();
    f.panel->SSTCfg_timeDwLoad->clear();
    type(f.panel->SSTCfg_timeDwLoad, QStringLiteral("20"));
    f.panel->SSTCfg_timeRefresh->clear();
    type(f.panel->SSTCfg_timeRefresh, QStringLiteral("7"));
    f.panel->txtDisplay->setText(QStringLiteral("Normal"));
    // A tick with nothing loaded counts the slide time, then hands over to the setup panel in
    // full-screen mode.
    f.modes.flagCmdButton = CMD_SHOW;
    f.server.flagCatalogueSynced = 1;
    f.load.cntPictures = 0;
    f.imgClock_Timer();
    EXPECT_EQ(f.slideShow.cntCounterDwLoadImage, 7);
    EXPECT_EQ(f.panel->txtDisplay->text(), QStringLiteral("Full_Screen"));
    EXPECT_EQ(f.settings.modeWord, QStringLiteral("Full_Screen"));
    EXPECT_TRUE(f.fullScreenMode());
    f.ImageConnesso_Click();
    EXPECT_EQ(f.slideShow.cntCounterDwLoadImage, 20 * 30 + 100);
    f.modes.flagCmdButton = CMD_SHOW;
    f.DisplayDebug()->dbSetDwload_Click();
    EXPECT_EQ(f.slideShow.cntCounterDwLoadImage, 20 * 60 + 10);
}

/// The rows of the selection list as the control shows them.
std::vector<std::pair<QString, bool>> listed(const QListWidget& list)
{
    std::vector<std::pair<QString, bool>> rows;
    for (int r = 0; r < list.count(); ++r)
        rows.emplace_back(list.item(r)->text(), list.item(r)->checkState() == Qt::Checked);
    return rows;
}

/// The same rows as the window holds them.
std::vector<std::pair<QString, bool>> held(const FormPicture& f)
{
    std::vector<std::pair<QString, bool>> rows;
    for (const SelectionRow& row : f.settings.selection)
        rows.emplace_back(row.text, row.ticked);
    return rows;
}

struct ListStep {
    const char* what;
    std::function<void(FormPicture&, QListWidget&)> change;
    QStringList ticked; // the ticked rows' texts afterwards, in list order
    int count;
};

TEST_F(PanelValues, SelectionRowsFollowEveryChangeOfTheList)
{
    FormPicture& f = create();
    f.paths.Work_Path = root() + u'/';
    for (int r = 0; r < 4; ++r) {
        f.catalogue.listURL[r] = QStringLiteral("http://pictures/%1.png").arg(r);
        f.catalogue.listURLcomment[r] = QStringLiteral("row %1").arg(r);
    }
    ASSERT_TRUE(platform::writeTextLines(f.pictureListPath(), {"1", "11", "3", "13", "", ""}));
    QListWidget& list = *f.panel->Tabella_Mappe_Selezionate;
    const ListStep steps[] = {
        {"filled from the catalogue and the saved selection",
         [](FormPicture& w, QListWidget&) { w.Fill_Selection_List(); },
         {" - row 1", " - row 3"},
         4},
        {"a row ticked with the keyboard",
         [](FormPicture&, QListWidget& l) {
             l.setCurrentRow(2);
             QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
             QCoreApplication::sendEvent(&l, &space);
         },
         {" - row 1", " - row 2", " - row 3"},
         4},
        {"a row taken out", [](FormPicture&, QListWidget& l) { delete l.takeItem(1); }, {" - row 2", " - row 3"}, 3},
        {"a ticked row put in between",
         [](FormPicture&, QListWidget& l) {
             auto* item = new QListWidgetItem(QStringLiteral(" - added"));
             item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
             item->setCheckState(Qt::Checked);
             l.insertItem(1, item);
         },
         {" - added", " - row 2", " - row 3"},
         4},
        {"the list sorted",
         [](FormPicture&, QListWidget& l) { l.sortItems(Qt::DescendingOrder); },
         {" - row 3", " - row 2", " - added"},
         4},
        {"every row unticked", [](FormPicture& w, QListWidget&) { w.Unselect_All_Pictures(); }, {}, 4},
        {"a collection's code ticked",
         [](FormPicture& w, QListWidget&) { w.Select_List_Entry_By_Code(QStringLiteral("2")); },
         {" - row 2"},
         4},
        {"the list cleared", [](FormPicture&, QListWidget& l) { l.clear(); }, {}, 0},
    };
    for (const ListStep& step : steps) {
        step.change(f, list);
        EXPECT_EQ(held(f), listed(list)) << step.what;
        QStringList ticked;
        for (const auto& [text, on] : listed(list))
            if (on)
                ticked.append(text);
        EXPECT_EQ(ticked, step.ticked) << step.what;
        EXPECT_EQ(list.count(), step.count) << step.what;
    }
}

} // namespace
