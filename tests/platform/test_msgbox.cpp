// Message boxes: the real modal box (driven by a watcher that presses a button) and the test hook.
#include "platform/MsgBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// The snapshot of the box the presser saw; shown stays false if no modal box ever appeared, which
// the cases ASSERT on.
struct Seen {
    bool shown = false;
    QString title;
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Watches for the next modal message box, records what it shows and presses one of its buttons
// (or rejects it when that button is missing), so the test never waits on a person.
class BoxPresser {
public:
    // The timer polls every 5 ms on the test thread, and it keeps firing inside the modal loop
    // MsgBox runs.
    explicit BoxPresser(QMessageBox::StandardButton press) : press_(press)
    {
        QObject::connect(&poll_, &QTimer::timeout, [this] { tryPress(); });
        poll_.start(5);
    }
    const Seen& seen() const { return seen_; }

private:
    void tryPress()
    {
        // qobject_cast gives null when there is no modal widget or it is not a message box, so
        // polling goes on.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // The timer stops first, so the box is recorded and pressed only once.
        poll_.stop();
        seen_ = {true,
                 box->windowTitle(),
                 box->text(),
                 box->textFormat(),
                 box->icon(),
                 box->standardButtons(),
                 box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::NoButton};
        // button() gives null when the box lacks that standard button; rejecting still ends the
        // modal loop, so the test cannot hang.
        if (QAbstractButton* b = box->button(press_))
            b->click();
        else
            box->reject();
    }

    QMessageBox::StandardButton press_;
    QTimer poll_;
    Seen seen_;
};

// The hook and the log are global, so each case clears both before and after it runs.
class MsgBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setMsgBoxHook({});
        clearMsgBoxLog();
    }
    void TearDown() override
    {
        setMsgBoxHook({});
        clearMsgBoxLog();
    }
};

// Each case holds the flags passed in, the buttons, icon and default expected on the box, the
// button to press, and the value MsgBox must return.
struct BoxCase {
    int flags;
    QMessageBox::StandardButtons buttons;
    QMessageBox::Icon icon;
    QMessageBox::StandardButton defaultButton;
    QMessageBox::StandardButton press;
    int answer;
};

// This gives gtest a short readable name for each case in failure output.
void PrintTo(const BoxCase& c, std::ostream* os)
{
    *os << "flags " << c.flags << " press " << c.press;
}

class MsgBoxShown : public MsgBoxTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(MsgBoxShown, ShowsButtonsAndIconAndReturnsThePressedButton)
{
    const BoxCase c = GetParam();
    BoxPresser presser(c.press);
    const int answer = MsgBox(QStringLiteral("Salvare?"), c.flags, QStringLiteral("Attenzione"));
    const Seen& seen = presser.seen();
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.text, QStringLiteral("Salvare?"));
    EXPECT_EQ(seen.title, QStringLiteral("Attenzione"));
    EXPECT_EQ(seen.buttons, c.buttons);
    EXPECT_EQ(seen.icon, c.icon);
    EXPECT_EQ(seen.defaultButton, c.defaultButton) << "the first button is the default";
    EXPECT_EQ(answer, c.answer);
    // Real boxes are logged too, with the caller's flags kept as given rather than as Qt buttons.
    ASSERT_EQ(msgBoxLog().size(), 1u);
    EXPECT_EQ(msgBoxLog()[0].buttons, c.flags);
}

using B = QMessageBox;
// The abort, retry and ignore case without icon flags shows no icon, and pressing Cancel maps back
// to vbCancel whichever button set was shown.
INSTANTIATE_TEST_SUITE_P(
    Flags, MsgBoxShown,
    ::testing::Values(
        BoxCase{vbOKOnly, B::Ok, B::NoIcon, B::Ok, B::Ok, vbOK},
        BoxCase{vbOKCancel | vbExclamation, B::Ok | B::Cancel, B::Warning, B::Ok, B::Cancel, vbCancel},
        BoxCase{vbAbortRetryIgnore | vbCritical, B::Abort | B::Retry | B::Ignore, B::Critical, B::Abort, B::Ignore,
                vbIgnore},
        BoxCase{vbAbortRetryIgnore, B::Abort | B::Retry | B::Ignore, B::NoIcon, B::Abort, B::Abort, vbAbort},
        BoxCase{vbYesNoCancel | vbQuestion, B::Yes | B::No | B::Cancel, B::Question, B::Yes, B::No, vbNo},
        BoxCase{vbYesNoCancel | vbInformation, B::Yes | B::No | B::Cancel, B::Information, B::Yes, B::Cancel, vbCancel},
        BoxCase{vbYesNo | vbQuestion, B::Yes | B::No, B::Question, B::Yes, B::Yes, vbYes},
        BoxCase{vbRetryCancel | vbCritical, B::Retry | B::Cancel, B::Critical, B::Retry, B::Retry, vbRetry}));

// Prompts carry addresses from the server and paths from the settings: never read as markup.
TEST_F(MsgBoxTest, ShownBoxShowsItsTextAsPlainText)
{
    BoxPresser presser(QMessageBox::Ok);
    // The prompt carries an image tag; plain-text format shows it as written instead of loading
    // the file.
    const QString prompt = QStringLiteral("Picture Error on PIC code:\r\n ____<img src=\"file:///etc/hostname\">___");
    MsgBox(prompt);
    EXPECT_EQ(presser.seen().format, Qt::PlainText);
    EXPECT_EQ(presser.seen().text, prompt);
}

TEST_F(MsgBoxTest, ShownBoxWithoutTitleCarriesTheProgramTitle)
{
    BoxPresser presser(QMessageBox::Ok);
    EXPECT_EQ(MsgBox(QStringLiteral("Ciao")), vbOK);
    // When the title is omitted, the box falls back to the program's title.
    EXPECT_EQ(presser.seen().title, QStringLiteral("Cirrolux"));
}

TEST_F(MsgBoxTest, HookAnswersAndEveryBoxIsRecordedInOrder)
{
    std::vector<MsgBoxCall> seenByHook;
    const int answers[] = {vbNo, vbYes, vbOK};
    setMsgBoxHook([&](const MsgBoxCall& call) {
        seenByHook.push_back(call);
        // Each answer is picked by how many calls the hook has seen so far: No, then Yes, then OK.
        return answers[seenByHook.size() - 1];
    });
    EXPECT_EQ(MsgBox("Exit?", vbYesNo | vbQuestion, "Cirrolux 6"), vbNo);
    EXPECT_EQ(MsgBox("Again?", vbYesNo), vbYes);
    EXPECT_EQ(MsgBox("Done"), vbOK);
    // No modal widget is left, because the hook replaces the box entirely.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    ASSERT_EQ(msgBoxLog().size(), 3u);
    ASSERT_EQ(seenByHook.size(), 3u);
    const MsgBoxCall expected[] = {
        {"Exit?", vbYesNo | vbQuestion, "Cirrolux 6"}, {"Again?", vbYesNo, "Cirrolux"}, {"Done", vbOKOnly, "Cirrolux"}};
    for (std::size_t i = 0; i < 3; ++i) {
        // The log's copy and the hook's copy of each call must both match.
        for (const MsgBoxCall* got : {&msgBoxLog()[i], static_cast<const MsgBoxCall*>(&seenByHook[i])}) {
            EXPECT_EQ(got->prompt, expected[i].prompt) << i;
            EXPECT_EQ(got->buttons, expected[i].buttons) << i;
            EXPECT_EQ(got->title, expected[i].title) << i;
        }
    }
}

TEST_F(MsgBoxTest, ClearingTheLogForgetsEarlierBoxes)
{
    setMsgBoxHook([](const MsgBoxCall&) { return vbOK; });
    MsgBox("one");
    clearMsgBoxLog();
    EXPECT_TRUE(msgBoxLog().empty());
    MsgBox("two");
    ASSERT_EQ(msgBoxLog().size(), 1u);
    EXPECT_EQ(msgBoxLog()[0].prompt, QStringLiteral("two"));
}

TEST_F(MsgBoxTest, RemovingTheHookShowsRealBoxesAgain)
{
    setMsgBoxHook([](const MsgBoxCall&) { return vbYes; });
    EXPECT_EQ(MsgBox("hooked", vbYesNo), vbYes);
    setMsgBoxHook({});
    BoxPresser presser(QMessageBox::No);
    EXPECT_EQ(MsgBox("real", vbYesNo), vbNo);
    EXPECT_TRUE(presser.seen().shown);
    // The log counts both the hooked box and the real one.
    EXPECT_EQ(msgBoxLog().size(), 2u);
}

} // namespace
