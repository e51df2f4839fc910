// The language frame and the language file: the first start asks, the file is read at every start,
// the language is chosen again from the Tools tab, and every caption follows the language.
#include "support/MainWindowFixture.h"

#include "lang/CaptionTable.h"
#include "platform/Controls.h"
#include "platform/TextFile.h"
#include "shell/setup/LanguageFrame.h"
#include "shell/setup/SetupPanel.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

namespace {

class LanguageTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        languageAnswer = 0; // each test answers the frame itself
    }

    QString languageFile() const { return workFile(QStringLiteral("Cirrolux6_Language.dat")); }

    /// The bytes of the language file, or nothing when it is missing.
    std::optional<QByteArray> fileBytes() const
    {
        QFile file(languageFile());
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return file.readAll();
    }

    void writeFile(const QByteArray& bytes) const
    {
        QFile file(languageFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    /// Runs `action` once the frame's wait has started; records whether the frame was asking then.
    void whileWaiting(std::function<void(FormPicture&)> action)
    {
        QTimer::singleShot(0, [this, action] {
            asked = form->Frame_Select_Language->isVisibleTo(form.get());
            action(*form);
        });
    }

    bool asked = false;
};

struct ChoiceCase {
    const char* option;
    int code;
    const char* tab0Caption;
};

TEST_F(LanguageTest, FirstStartAsksWithNoOptionSelectedAndWritesTheChoice)
{
    const ChoiceCase cases[] = {{"English_01", 1, "Display Timers"},
                                {"Italian_02", 2, "Timer Diapositive"},
                                {"French_03", 3, "Intervalle d'affichage"},
                                {"Spanish_04", 4, "Temporizador Pictures"}};
    for (const ChoiceCase& c : cases) {
        FormPicture& f = loadWithoutStartupWait();
        QFile::remove(languageFile());
        bool noneSelected = false, allShown = false;
        whileWaiting([&](FormPicture& w) {
            LanguageFrame* frame = w.Frame_Select_Language;
            noneSelected = allShown = true;
            for (QRadioButton* b : {frame->English_01, frame->Italian_02, frame->French_03, frame->Spanish_04}) {
                noneSelected = noneSelected && !b->isChecked();
                allShown = allShown && !b->isHidden();
            }
            EXPECT_EQ(platform::Left(frame), platform::Left(w.panel) - 250);
            EXPECT_EQ(platform::Top(frame), platform::Top(w.panel) - 250);
            EXPECT_EQ(w.settings.Lingua, 999);
            frame->findChild<QRadioButton*>(QLatin1String(c.option))->click();
        });
        f.Init_Language();
        EXPECT_TRUE(asked) << c.option;
        EXPECT_TRUE(noneSelected) << c.option;
        EXPECT_TRUE(allShown) << c.option;
        EXPECT_EQ(f.settings.Lingua, c.code);
        EXPECT_EQ(fileBytes(), QByteArray::number(c.code)); // the digit alone, no line end
        EXPECT_TRUE(f.Frame_Select_Language->isHidden());
        EXPECT_EQ(f.panel->tabText(0), QString::fromUtf8(c.tab0Caption));
        EXPECT_EQ(f.panel->currentIndex(), 4);
    }
}

struct FileCase {
    QByteArray content;
    bool asks;  // the frame asks again (French is then chosen)
    int lingua; // the language in use afterwards
};

TEST_F(LanguageTest, FileIsReadAtStartAndAnUnusableOneCountsAsMissing)
{
    const FileCase cases[] = {
        {"4\r\n", false, 4}, {"2", false, 2},    {"  1 ,9", false, 1}, {"7", false, 7},   {"", true, 3},
        {"abc", true, 3},    {"\r\n3", true, 3}, {"99999", true, 3},   {"3abc", true, 3},
    };
    for (const FileCase& c : cases) {
        FormPicture& f = loadWithoutStartupWait();
        writeFile(c.content);
        asked = false;
        whileWaiting([](FormPicture& w) { w.Frame_Select_Language->French_03->click(); });
        f.Init_Language();
        EXPECT_EQ(asked, c.asks) << c.content.constData();
        EXPECT_EQ(f.settings.Lingua, c.lingua) << c.content.constData();
        if (c.asks)
            EXPECT_EQ(fileBytes(), QByteArray("3"));
        else
            EXPECT_EQ(fileBytes(), c.content); // a usable file is left as it is
        QCoreApplication::processEvents();     // the pending click of a frame that did not ask
    }
}

TEST_F(LanguageTest, ClosingTheWindowWhileTheFrameWaitsEndsTheWait)
{
    FormPicture& f = loadWithoutStartupWait();
    QFile::remove(languageFile());
    whileWaiting([](FormPicture& w) { w.close(); });
    f.Init_Language();
    EXPECT_TRUE(asked);
    EXPECT_EQ(f.settings.Lingua, 999);
    EXPECT_FALSE(fileBytes().has_value());
    EXPECT_TRUE(f.modes.ExitToProgram);
}

TEST_F(LanguageTest, ChoosingAgainTheLanguageInUseEndsTheWaitAndRewritesTheFile)
{
    FormPicture& f = loadWithoutStartupWait();
    writeFile("2");
    f.Init_Language();
    ASSERT_EQ(f.settings.Lingua, 2);
    f.Frame_Select_Language->Italian_02->setChecked(true);
    writeFile("2\r\n");
    whileWaiting([](FormPicture& w) {
        EXPECT_FALSE(w.Frame_Select_Language->Italian_02->isChecked());
        w.Frame_Select_Language->Italian_02->click();
    });
    emit f.panel->LabelLanguage->clicked();
    EXPECT_TRUE(asked);
    EXPECT_EQ(f.settings.Lingua, 2);
    EXPECT_EQ(fileBytes(), QByteArray("2"));
}

struct ModeWordCase {
    const char* fileBefore; // the language file at start; empty: the first start asks
    const char* modeWord;
    const char* option; // chosen in the frame
    const char* shown;  // the mode word as the box then shows it
};

TEST_F(LanguageTest, ModeWordFollowsTheLanguageChosenAndShowsFromItsStart)
{
    const ModeWordCase cases[] = {{"", "Normal", "Italian_02", "In_scala"},
                                  {"", "Normal", "Spanish_04", "Dimensión Original"},
                                  {"1", "Normal", "Spanish_04", "Dimensión Original"},
                                  {"4", "Full_Screen", "Italian_02", "Tutto_schermo"},
                                  {"2", "Full_Screen", "French_03", "Plein_écran"}};
    for (const ModeWordCase& c : cases) {
        FormPicture& f = loadWithoutStartupWait();
        QFile::remove(languageFile());
        if (*c.fileBefore)
            writeFile(c.fileBefore);
        f.panel->txtDisplay->setText(QString::fromUtf8(c.modeWord));
        const auto choose = [&c](FormPicture& w) {
            w.Frame_Select_Language->findChild<QRadioButton*>(QLatin1String(c.option))->click();
        };
        if (*c.fileBefore) {
            f.Init_Language();
            whileWaiting(choose);
            f.IcoSwapSST6_Click();
        } else {
            whileWaiting(choose);
            f.Init_Language();
        }
        EXPECT_EQ(f.panel->txtDisplay2->text(), QString::fromUtf8(c.shown)) << c.option;
        // The word is shown from its beginning.
        EXPECT_EQ(f.panel->txtDisplay2->cursorPosition(), 0) << c.option;
    }
}

TEST_F(LanguageTest, LanguageOptionsAreBold)
{
    FormPicture& f = loadWithoutStartupWait(); // the window's style sheet is set by then
    writeFile("1");
    f.Init_Language();
    // On screen as the program puts it there before it asks (the window flag makes every child
    // resolve its font again, under the window's style sheet).
    f.setWindowFlag(Qt::FramelessWindowHint);
    f.showFullScreen();
    QStringList notBold;
    whileWaiting([&notBold](FormPicture& w) {
        LanguageFrame* frame = w.Frame_Select_Language;
        for (QRadioButton* option : {frame->English_01, frame->Italian_02, frame->French_03, frame->Spanish_04})
            if (!option->font().bold() || option->font().family() != QStringLiteral("Verdana"))
                notBold << option->objectName();
        frame->English_01->click();
    });
    f.IcoSwapSST6_Click(); // the frame as the user sees it, shown and styled
    EXPECT_TRUE(asked);
    EXPECT_TRUE(notBold.isEmpty()) << notBold.join(u' ').toStdString();
}

/// What a caption-table row's control shows now.
QString shown(FormPicture& f, const CaptionRow& row)
{
    if (row.kind == CaptionKind::TabCaption)
        return f.panel->tabText(row.tab);
    QWidget* w = f.findChild<QWidget*>(QLatin1String(row.target));
    if (!w)
        return QStringLiteral("<missing %1>").arg(QLatin1String(row.target));
    if (row.kind == CaptionKind::ToolTip)
        return w->toolTip();
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    return QStringLiteral("<no caption>");
}

TEST_F(LanguageTest, SwitchingFromFrenchToEnglishLeavesNoFrenchCaption)
{
    FormPicture& f = loadWithoutStartupWait();
    writeFile("3");
    f.Init_Language();
    for (const CaptionRow& row : captionTable())
        ASSERT_EQ(shown(f, row), *textFor(row.texts, 3)) << row.target;
    whileWaiting([](FormPicture& w) { w.Frame_Select_Language->English_01->click(); });
    emit f.panel->IcoSwapSST6->clicked();
    EXPECT_EQ(fileBytes(), QByteArray("1"));
    for (const CaptionRow& row : captionTable())
        EXPECT_EQ(shown(f, row), *textFor(row.texts, 1)) << row.target << " tab " << row.tab;
}

} // namespace
