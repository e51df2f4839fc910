// The connection frame, the proxy files and the proxy settings of the transfers, with queries that
// really go through a proxy server (tinyproxy with basic authentication) on 127.0.0.1.
#include "pictures/ProxyRules.h"
#include "platform/HttpTransfer.h"
#include "platform/Inet.h"
#include "platform/ModalFrame.h"
#include "platform/NetworkState.h"
#include "platform/TextCodec.h"
#include "shell/DisplayDebug.h"
#include "shell/setup/ConnectionFrame.h"
#include "shell/setup/SetupPanel.h"
#include "support/ServedWindowFixture.h"

#include "ProxyTestSupport.h"
#include "pictures/show/StatusBar.h"

#include <QDir>
#include <QFile>
#include <QTimer>

#include <sys/stat.h>

namespace {

using proxy_test::chooseDirect;
using proxy_test::chooseProxy;
using proxy_test::TinyProxy;

/// The settings with one box's value replaced.
pictures::ProxySettings withValue(pictures::ProxySettings settings, pictures::ProxyBox box, const QString& value)
{
    // The pointer order matches ProxyBox's numbering, so int(box) picks the box to replace. The
    // settings arrive by value, so the caller's copy stays as it was.
    QString* values[] = {&settings.address, &settings.port, &settings.userName, &settings.password};
    *values[int(box)] = value;
    return settings;
}

// Each test gets a window with served content. SetUp installs a frame hook that counts every frame
// shown and hands it to onFrame. Tests set onFrame to act as the user while the window waits for
// the frame, so each callback must end the wait itself, with OK or a close, or the call under test
// does not return.
class ProxySettings : public ServedWindowFixture {
protected:
    void SetUp() override
    {
        ServedWindowFixture::SetUp();
        // The cast takes every frame these tests show to be the connection frame.
        platform::setFrameHook([this](QWidget* frame) {
            ++framesShown;
            if (onFrame)
                onFrame(static_cast<ConnectionFrame*>(frame));
        });
    }
    void TearDown() override
    {
        ServedWindowFixture::TearDown();
        // The network hook of NetworkStateAndMessage captures a local of that test, so it is
        // cleared once the window is torn down.
        platform::setNetworkAliveHook({});
    }

    /// The window after its load handler, with the start-up wait stopped (the tests call its parts).
    FormPicture& start()
    {
        FormPicture& f = load();
        // With the clock off, nothing runs on its own. NetworkStateAndMessage calls
        // generalClock_Timer by hand to get a tick.
        f.generalClock.setEnabled(false);
        return f;
    }

    QByteArray bytes(const QString& name) const
    {
        QFile file(workFile(name));
        // A missing or unreadable file reads as empty bytes. Tests that must tell a missing file
        // from an empty one use QFile::exists or mode().
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void put(const QString& name, const QByteArray& content) const
    {
        QFile file(workFile(name));
        // This ASSERT ends only the helper, not the test, so the test's later checks still run
        // after a failed write.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    /// The permission bits of a work file; -1 when it is missing.
    int mode(const QString& name) const
    {
        struct stat info {};
        // Only the permission bits are kept, so the file-type bits do not disturb comparisons with
        // 0600.
        return ::stat(QFile::encodeName(workFile(name)).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
    }

    // The count runs across window resets. A test that needs it per start sets it back to 0
    // itself.
    int framesShown = 0;
    std::function<void(ConnectionFrame*)> onFrame;
};

TEST_F(ProxySettings, FirstStartAsksAndADirectChoiceIsSavedEmpty)
{
    FormPicture& f = start();
    bool okHiddenAtFirst = false;
    bool noOptionAtFirst = false;
    QString addressAtFirst;
    // The callback runs while Init_Connection waits. OK stays hidden until one option is chosen,
    // and clicking it inside the callback ends the wait.
    onFrame = [&](ConnectionFrame* frame) {
        okHiddenAtFirst = !frame->Connection_Selected->isVisibleTo(frame);
        noOptionAtFirst = !frame->Proxy->isChecked() && !frame->No_Proxy->isChecked();
        addressAtFirst = frame->Proxy_Address->text();
        EXPECT_TRUE(frame->isVisibleTo(&f));
        frame->No_Proxy->click();
        EXPECT_TRUE(frame->Connection_Selected->isVisibleTo(frame));
        EXPECT_FALSE(frame->Proxy_Address->isEnabled());
        frame->Connection_Selected->click();
    };
    f.Init_Connection();
    EXPECT_EQ(framesShown, 1);
    EXPECT_TRUE(okHiddenAtFirst);
    EXPECT_TRUE(noOptionAtFirst);
    EXPECT_FALSE(addressAtFirst.isEmpty()); // the sample text
    EXPECT_FALSE(f.connection.Frame_Select_Connection->isVisibleTo(&f));
    EXPECT_FALSE(f.connection.Proxy_Enabled);
    // With no earlier files, the choice is written both to the main file and to the second copy,
    // as the same direct text.
    for (const char* name : {"Cirrolux6_Proxy.dat", "Cirrolux6_Proxy.bak"})
        EXPECT_EQ(bytes(QString::fromLatin1(name)), QByteArray("\r\n\r\n\r\n\r\n0\r\n")) << name;
    EXPECT_TRUE(f.Inet1->Proxy().isEmpty());
    EXPECT_TRUE(f.Inet1->UserName().isEmpty());
    EXPECT_TRUE(f.Inet1->Password().isEmpty());
    // Reading the empty file back empties the boxes.
    f.Load_Proxy_File();
    EXPECT_TRUE(f.connection.Frame_Select_Connection->Proxy_Address->text().isEmpty());
}

TEST_F(ProxySettings, ProxyChoiceIsSavedScrambledAppliedAndMasked)
{
    FormPicture& f = start();
    onFrame = [](ConnectionFrame* frame) {
        EXPECT_EQ(frame->Proxy_Password->echoMode(), QLineEdit::Password);
        chooseProxy(frame, QStringLiteral("proxy.lan"), QStringLiteral("3128"), QStringLiteral("anna"),
                    QStringLiteral("topsecret"));
    };
    f.Init_Connection();
    const QByteArray expected = QByteArray("proxy.lan\r\n3128\r\nanna\r\n") +
                                pictures::Scramble_Proxy_Password(QStringLiteral("topsecret")).toLatin1() + "\r\n1\r\n";
    EXPECT_EQ(bytes(QStringLiteral("Cirrolux6_Proxy.dat")), expected);
    EXPECT_EQ(bytes(QStringLiteral("Cirrolux6_Proxy.bak")), expected);
    EXPECT_FALSE(expected.contains("topsecret"));
    // The typed port is joined to the address, because "proxy.lan" carries no port of its own.
    EXPECT_EQ(f.Inet1->Proxy(), QStringLiteral("proxy.lan:3128"));
    EXPECT_EQ(f.Inet1->UserName(), QStringLiteral("anna"));
    EXPECT_EQ(f.Inet1->Password(), QStringLiteral("topsecret"));
    DisplayDebugWindow* board = f.DisplayDebug();
    EXPECT_EQ(board->Proxy_Address->text(), QStringLiteral("proxy.lan:3128"));
    EXPECT_EQ(board->Proxy_Username->text(), QStringLiteral("anna"));
    // One star per character: "topsecret" has nine letters, so nine stars.
    EXPECT_EQ(board->Proxy_Password->text(), QStringLiteral("*********"));
    // The board's port box shows the access type handed to the transfers, not the typed 3128.
    EXPECT_EQ(board->Proxy_Port->text(), QString::number(platform::Inet::icNamedProxy));

    // A later start reads the choice without asking, and the password comes back in clear.
    form.reset();
    FormPicture& again = start();
    again.Init_Connection();
    // The count is still 1 from the first start, so the second start showed no frame.
    EXPECT_EQ(framesShown, 1);
    EXPECT_TRUE(again.connection.Proxy_Enabled);
    EXPECT_EQ(again.connection.Frame_Select_Connection->Proxy_Password->text(), QStringLiteral("topsecret"));
    EXPECT_EQ(again.Inet1->Proxy(), QStringLiteral("proxy.lan:3128"));
    EXPECT_FALSE(again.connection.Frame_Select_Connection->Proxy->isChecked()); // the option itself stays unmarked
}

TEST_F(ProxySettings, MissingMainFileOpensTheFrameWithTheSecondCopy)
{
    FormPicture& f = start();
    // Only a second copy holding a direct choice exists. With no main file, the frame still opens,
    // filled from that copy.
    put(QStringLiteral("Cirrolux6_Proxy.bak"), "\r\n\r\n\r\n\r\n0\r\n");
    bool directShown = false;
    onFrame = [&](ConnectionFrame* frame) {
        directShown = frame->No_Proxy->isChecked() && !frame->Proxy_Address->isEnabled() &&
                      frame->Connection_Selected->isVisibleTo(frame) && frame->Proxy_Address->text().isEmpty();
        frame->Connection_Selected->click();
    };
    f.Init_Connection();
    EXPECT_EQ(framesShown, 1);
    EXPECT_TRUE(directShown);
    // Confirming the frame writes the main file again, with the same direct text.
    EXPECT_EQ(bytes(QStringLiteral("Cirrolux6_Proxy.dat")), QByteArray("\r\n\r\n\r\n\r\n0\r\n"));
}

TEST_F(ProxySettings, ShortOrBrokenFileLeavesTheFrameAsItIs)
{
    FormPicture& f = start();
    f.connection.Frame_Select_Connection->Proxy_Address->setText(QStringLiteral("kept"));
    // A two-line file and an empty one both fail to parse. In each case the boxes keep what they
    // held, and OK stays hidden.
    for (const QByteArray& content : {QByteArray("host\r\n80\r\n"), QByteArray()}) {
        put(QStringLiteral("Cirrolux6_Proxy.dat"), content);
        f.Load_Proxy_File();
        EXPECT_EQ(f.connection.Frame_Select_Connection->Proxy_Address->text(), QStringLiteral("kept"));
        EXPECT_FALSE(f.connection.Frame_Select_Connection->Connection_Selected->isVisibleTo(
            f.connection.Frame_Select_Connection));
    }
}

TEST_F(ProxySettings, DamagedMainFileGivesWayToAGoodSecondCopyAndIsMendedFromIt)
{
    const QByteArray good = QByteArray("proxy.lan\r\n3128\r\nanna\r\n") +
                            pictures::Scramble_Proxy_Password(QStringLiteral("topsecret")).toLatin1() + "\r\n1\r\n";
    // The damaged forms are two lines, an empty file, and one line that splits into only two
    // fields. None reaches five fields.
    for (const QByteArray& damaged : {QByteArray("proxy.lan\r\n3128\r\n"), QByteArray(), QByteArray("x,y")}) {
        // Each round starts a fresh window. framesShown is not reset and must stay 0 through all
        // three rounds.
        form.reset();
        FormPicture& f = start();
        put(QStringLiteral("Cirrolux6_Proxy.dat"), damaged);
        put(QStringLiteral("Cirrolux6_Proxy.bak"), good);
        f.Init_Connection();
        EXPECT_EQ(framesShown, 0) << damaged.toStdString();
        EXPECT_TRUE(f.connection.Proxy_Enabled) << damaged.toStdString();
        EXPECT_EQ(f.Inet1->Proxy(), QStringLiteral("proxy.lan:3128")) << damaged.toStdString();
        EXPECT_EQ(f.Inet1->Password(), QStringLiteral("topsecret")) << damaged.toStdString();
        EXPECT_EQ(bytes(QStringLiteral("Cirrolux6_Proxy.bak")), good) << damaged.toStdString();
        // The main file is rewritten from the second copy, byte for byte.
        EXPECT_EQ(bytes(QStringLiteral("Cirrolux6_Proxy.dat")), good) << damaged.toStdString();
    }
    // Asked for on demand, the frame shows the second copy's choice too, and the main file is mended
    // at once.
    put(QStringLiteral("Cirrolux6_Proxy.dat"), "proxy.lan\r\n");
    form->connection.Frame_Select_Connection->Proxy_Address->clear();
    form->connection.Frame_Select_Connection->TestReadProxy->click();
    EXPECT_EQ(form->connection.Frame_Select_Connection->Proxy_Address->text(), QStringLiteral("proxy.lan"));
    EXPECT_EQ(bytes(QStringLiteral("Cirrolux6_Proxy.dat")), good);
}

TEST_F(ProxySettings, ProxyFilesAreForTheirOwnerOnly)
{
    FormPicture& f = start();
    // Written the first time ...
    onFrame = chooseDirect;
    f.Init_Connection();
    for (const char* name : {"Cirrolux6_Proxy.dat", "Cirrolux6_Proxy.bak"})
        EXPECT_EQ(mode(QString::fromLatin1(name)), 0600) << name;
    // ... and tightened when they were readable by others before.
    for (const char* name : {"Cirrolux6_Proxy.dat", "Cirrolux6_Proxy.bak"})
        ASSERT_EQ(::chmod(QFile::encodeName(workFile(QString::fromLatin1(name))).constData(), 0644), 0);
    f.Init_Connection();
    for (const char* name : {"Cirrolux6_Proxy.dat", "Cirrolux6_Proxy.bak"})
        EXPECT_EQ(mode(QString::fromLatin1(name)), 0600) << name;
    // A main file mended from the second copy is owner-only from the start.
    put(QStringLiteral("Cirrolux6_Proxy.dat"), "x\r\n");
    // 0666 on a damaged main file checks that mending from the copy does not keep the old
    // permissions.
    ASSERT_EQ(::chmod(QFile::encodeName(workFile(QStringLiteral("Cirrolux6_Proxy.dat"))).constData(), 0666), 0);
    f.Load_Proxy_File();
    EXPECT_EQ(mode(QStringLiteral("Cirrolux6_Proxy.dat")), 0600);
}

TEST_F(ProxySettings, PasswordTheFileCannotKeepIsRefusedInTheFrame)
{
    FormPicture& f = start();
    struct Case {
        const char* password;
        bool proxy; ///< the proxy is chosen (else a direct connection, which saves no password)
        bool refused;
    };
    // Letters outside the code page are refused when the proxy is chosen. "pass€ÿ" fits, and a
    // direct choice accepts any password, because nothing of it is saved.
    const Case cases[] = {
        {"пароль", true, true},  {"a😀", true, true},       {"łódź", true, true},
        {"pass€ÿ", true, false}, {"пароль", false, false},
    };
    for (const Case& c : cases) {
        const QString password = QString::fromUtf8(c.password);
        platform::clearMsgBoxLog();
        bool stillWaiting = false;
        onFrame = [&](ConnectionFrame* frame) {
            if (c.proxy)
                frame->Proxy->click();
            else
                frame->No_Proxy->click();
            frame->Proxy_Password->setText(password);
            frame->Connection_Selected->click();
            // The check runs right after the first OK. A wait flag that is still false, with the
            // frame still visible, means the value was refused. The second OK below, with "plain",
            // then ends the wait.
            stillWaiting = !f.connection.Wait_Type_Connection && frame->isVisibleTo(&f);
            if (!stillWaiting)
                return;
            // The user types a password the file can keep and confirms again.
            frame->Proxy_Password->setText(QStringLiteral("plain"));
            frame->Connection_Selected->click();
        };
        f.Setup_Connection();
        EXPECT_EQ(stillWaiting, c.refused) << c.password;
        if (c.refused) {
            EXPECT_EQ(boxPrompts(), QStringList{QStringLiteral(
                                        "The Proxy Password holds a character that cannot be saved. Please use only "
                                        "letters, digits and signs of Western European languages.")})
                << c.password;
            // After a refusal, the password applied is the one typed afterwards, not the refused
            // one.
            EXPECT_EQ(f.Inet1->Password(), QStringLiteral("plain")) << c.password;
        } else {
            EXPECT_TRUE(boxPrompts().isEmpty()) << c.password;
            // A direct choice hands no password to the transfers.
            EXPECT_EQ(f.Inet1->Password(), c.proxy ? password : QString()) << c.password;
        }
    }
    // What was saved comes back as it was typed.
    f.Load_Proxy_File();
    // The last case saved a direct choice, so the password box reads back empty.
    EXPECT_EQ(f.connection.Frame_Select_Connection->Proxy_Password->text(), QString());
    onFrame = [](ConnectionFrame* frame) {
        chooseProxy(frame, QStringLiteral("proxy.lan"), QStringLiteral("80"), QStringLiteral("u"),
                    QString::fromUtf8("pass€ÿ"));
    };
    f.Setup_Connection();
    f.Load_Proxy_File();
    // "€" and "ÿ" are in the code page, so the scrambled password comes back as typed.
    EXPECT_EQ(f.connection.Frame_Select_Connection->Proxy_Password->text(), QString::fromUtf8("pass€ÿ"));
}

// What the frame saves, a later start reads back unchanged: the proxy stays on and neither file is
// turned into a direct connection.
TEST_F(ProxySettings, EveryValueOfTheFrameComesBackAtTheNextStart)
{
    struct Case {
        const char* name;
        const char* address;
        const char* port;
        const char* user;
        const char* password;
    };
    const Case cases[] = {
        {"comma in the password", "proxy.lan", "3128", "anna", "pa,ss"},
        {"comma in every box", "proxy,lan", "31,28", "an,na", ",pass,"},
        {"blanks at the ends", " proxy.lan", "3128 ", "  anna  ", " pass "},
        {"tabs at the ends", "\tproxy.lan", "3128", "anna\t", "\tpass"},
        {"double quotes inside", "pro\"xy", "31\"28\"", "an\"na", "pa\"ss\""},
        {"empty values", "", "", "", ""},
        {"only blanks", " ", "  ", "\t", "   "},
        {"western signs", "prôxy.lan", "80", "usér€", "pàss€ÿ, ok"},
    };
    // Every case saves a proxy, even one whose values are all empty, so the saved bytes must never
    // equal the direct layout.
    const QByteArray direct("\r\n\r\n\r\n\r\n0\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const pictures::ProxySettings typed{QString::fromUtf8(c.address), QString::fromUtf8(c.port),
                                            QString::fromUtf8(c.user), QString::fromUtf8(c.password), true};
        form.reset();
        FormPicture& f = start();
        onFrame = [&](ConnectionFrame* frame) {
            chooseProxy(frame, typed.address, typed.port, typed.userName, typed.password);
        };
        f.Setup_Connection();
        // A set wait flag and no message box show that the first OK was accepted.
        ASSERT_TRUE(f.connection.Wait_Type_Connection);
        ASSERT_TRUE(boxPrompts().isEmpty());
        const QByteArray saved = bytes(QStringLiteral("Cirrolux6_Proxy.dat"));
        EXPECT_EQ(bytes(QStringLiteral("Cirrolux6_Proxy.bak")), saved);
        EXPECT_NE(saved, direct);

        // The next start reads the choice without asking and saves it again, unchanged.
        form.reset();
        // The count is set back so that the check below covers only the second start.
        framesShown = 0;
        FormPicture& again = start();
        again.Init_Connection();
        EXPECT_EQ(framesShown, 0);
        EXPECT_TRUE(again.connection.Proxy_Enabled);
        const pictures::ProxySettings read = again.connection.Frame_Select_Connection->settings(true);
        EXPECT_EQ(read.address, typed.address);
        EXPECT_EQ(read.port, typed.port);
        EXPECT_EQ(read.userName, typed.userName);
        EXPECT_EQ(read.password, typed.password);
        EXPECT_EQ(again.Inet1->UserName(), typed.userName);
        EXPECT_EQ(again.Inet1->Password(), typed.password);
        // The second start saves again, and the bytes stay identical to those of the first start.
        EXPECT_EQ(bytes(QStringLiteral("Cirrolux6_Proxy.dat")), saved);
        EXPECT_EQ(bytes(QStringLiteral("Cirrolux6_Proxy.bak")), saved);
    }
}

// A value the file could not give back is refused in the frame, in the window's language, with a
// box that names the box holding it; the frame waits until the value is mended, and the files are not
// touched meanwhile.
TEST_F(ProxySettings, ValueTheFileCannotGiveBackIsRefusedNamingItsBox)
{
    struct Case {
        pictures::ProxyBox box;
        const char* value;
        int lingua;
        const char* prompt;
        const char* title;
    };
    // In these cases, Lingua 1 gives English, 2 Italian, 3 French and 4 Spanish. The user-name box
    // is named "Proxy Account" in the prompts. 999 checks that an unknown language still shows the
    // English text.
    const Case cases[] = {
        {pictures::ProxyBox::Address, "prøxy.łan", 1,
         "The Proxy Address holds a character that cannot be saved. Please use only letters, digits and signs of "
         "Western European languages.",
         "Warning!"},
        {pictures::ProxyBox::Port, "80٠", 1,
         "The Proxy Port holds a character that cannot be saved. Please use only letters, digits and signs of Western "
         "European languages.",
         "Warning!"},
        {pictures::ProxyBox::UserName, "usłer", 2,
         "Il campo Proxy Account contiene un carattere che non può essere salvato. Usare solo lettere, cifre e segni "
         "delle lingue dell'Europa occidentale.",
         "Attenzione!"},
        {pictures::ProxyBox::Password, "pass😀", 3,
         "Le champ Proxy Password contient un caractère qui ne peut pas être enregistré. Veuillez utiliser uniquement "
         "des lettres, des chiffres et des signes des langues d'Europe occidentale.",
         "Attention !"},
        {pictures::ProxyBox::UserName, "usłer", 4,
         "El campo Proxy Account contiene un carácter que no se puede guardar. Utilice solo letras, cifras y signos "
         "de los idiomas de Europa occidental.",
         "Atención!"},
        {pictures::ProxyBox::Password, "\"pass", 1,
         "The Proxy Password cannot be saved as typed: a double quote cannot stand first, nor in a value that holds a "
         "comma or starts or ends with a blank. Please remove the double quote.",
         "Warning!"},
        {pictures::ProxyBox::Address, "pro\"xy,lan", 2,
         "Il campo Proxy Address non può essere salvato così com'è: le virgolette non possono stare all'inizio, né "
         "in un valore che contiene una virgola o che inizia o finisce con uno spazio. Togliere le virgolette.",
         "Attenzione!"},
        {pictures::ProxyBox::Port, "80\" ", 3,
         "Le champ Proxy Port ne peut pas être enregistré tel quel : un guillemet ne peut pas être placé au début, ni "
         "dans une valeur qui contient une virgule ou qui commence ou finit par un espace. Veuillez supprimer le "
         "guillemet.",
         "Attention !"},
        {pictures::ProxyBox::UserName, " an\"na", 4,
         "El campo Proxy Account no se puede guardar tal como está: unas comillas no pueden ir al principio, ni en un "
         "valor que contiene una coma o que empieza o termina con un espacio. Quite las comillas.",
         "Atención!"},
        // Before a language is chosen the refusal is still shown, in English.
        {pictures::ProxyBox::Password, "пароль", 999,
         "The Proxy Password holds a character that cannot be saved. Please use only letters, digits and signs of "
         "Western European languages.",
         "Warning!"},
    };
    FormPicture& f = start();
    const pictures::ProxySettings good{QStringLiteral("proxy.lan"), QStringLiteral("3128"), QStringLiteral("anna"),
                                       QStringLiteral("pass"), true};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " language " << c.lingua);
        // Both files are removed first, so finding neither inside the callback proves that nothing
        // was written before the refusal.
        for (const char* name : {"Cirrolux6_Proxy.dat", "Cirrolux6_Proxy.bak"})
            QFile::remove(workFile(QString::fromLatin1(name)));
        f.settings.Lingua = c.lingua;
        platform::clearMsgBoxLog();
        const pictures::ProxySettings typed = withValue(good, c.box, QString::fromUtf8(c.value));
        const pictures::ProxySettings mended = withValue(good, c.box, QStringLiteral("mended"));
        bool stillWaiting = false;
        bool filesUntouched = false;
        // The first chooseProxy is refused. The second one, with the value mended, ends the wait.
        onFrame = [&](ConnectionFrame* frame) {
            chooseProxy(frame, typed.address, typed.port, typed.userName, typed.password);
            stillWaiting = !f.connection.Wait_Type_Connection && frame->isVisibleTo(&f);
            filesUntouched = !QFile::exists(workFile(QStringLiteral("Cirrolux6_Proxy.dat"))) &&
                             !QFile::exists(workFile(QStringLiteral("Cirrolux6_Proxy.bak")));
            // The user mends the value and confirms again.
            chooseProxy(frame, mended.address, mended.port, mended.userName, mended.password);
        };
        f.Setup_Connection();
        EXPECT_TRUE(stillWaiting);
        EXPECT_TRUE(filesUntouched);
        // There is exactly one box, the refusal. The accepted second OK adds none.
        ASSERT_EQ(platform::msgBoxLog().size(), 1u);
        EXPECT_EQ(platform::msgBoxLog()[0].prompt, QString::fromUtf8(c.prompt));
        EXPECT_EQ(platform::msgBoxLog()[0].title, QString::fromUtf8(c.title));
        EXPECT_EQ(platform::msgBoxLog()[0].buttons, platform::vbOKOnly | platform::vbExclamation);
        // The mended values are saved, and read back.
        const auto saved = pictures::parseProxyFile(platform::fromAnsi(bytes(QStringLiteral("Cirrolux6_Proxy.bak"))));
        ASSERT_TRUE(saved);
        EXPECT_TRUE(saved->enabled);
        EXPECT_EQ(QStringList({saved->address, saved->port, saved->userName, saved->password}),
                  QStringList({mended.address, mended.port, mended.userName, mended.password}));
    }
}

// The close ends the wait, not a choice, which comes here only much later for a wait the close left
// waiting.
TEST_F(ProxySettings, WaitEndsWhenTheWindowIsClosed)
{
    FormPicture& f = start();
    onFrame = [&](ConnectionFrame* frame) {
        // Both timers use the window as their context. The 20 ms one closes the window while the
        // frame's wait runs. If the close did not end the wait, only the 20 s direct choice would,
        // and the wait flag would then be set.
        QTimer::singleShot(20, &f, [&] { f.close(); });
        QTimer::singleShot(20000, &f, [frame] { chooseDirect(frame); });
    };
    f.Wait_Connection_Choice();
    EXPECT_TRUE(f.modes.ExitToProgram);
    EXPECT_FALSE(f.connection.Wait_Type_Connection) << "the wait ended only with the choice";
    EXPECT_FALSE(f.connection.Frame_Select_Connection->isVisibleTo(&f));
}

// Closing the window ends the wait without OK, so nothing refused the frame's values: values the
// file could not give back leave the saved files as they were.
TEST_F(ProxySettings, ClosingTheWindowKeepsTheFilesWhenAValueCannotBeSaved)
{
    // Both files first hold a valid proxy choice, so any write would show as a change.
    FormPicture& f = start();
    const QByteArray good = QByteArray("proxy.lan\r\n3128\r\nanna\r\n") +
                            pictures::Scramble_Proxy_Password(QStringLiteral("topsecret")).toLatin1() + "\r\n1\r\n";
    for (const char* name : {"Cirrolux6_Proxy.dat", "Cirrolux6_Proxy.bak"})
        put(QString::fromLatin1(name), good);
    onFrame = [&](ConnectionFrame* frame) {
        // The typed user name could not be saved, but no OK follows. The close alone ends the
        // wait.
        frame->Proxy_Username->setText(QString::fromUtf8("usłer"));
        QTimer::singleShot(20, &f, [&] { f.close(); });
    };
    f.Setup_Connection();
    ASSERT_TRUE(f.modes.ExitToProgram);
    for (const char* name : {"Cirrolux6_Proxy.dat", "Cirrolux6_Proxy.bak"})
        EXPECT_EQ(bytes(QString::fromLatin1(name)), good) << name;
}

TEST_F(ProxySettings, ConnectionQuestionOfTheStartUpWaitShowsTheSavedChoice)
{
    FormPicture& f = start();
    // A saved direct choice fills the frame, so the address box shows empty instead of the sample
    // text.
    put(QStringLiteral("Cirrolux6_Proxy.dat"), "\r\n\r\n\r\n\r\n0\r\n");
    QString seenAddress = QStringLiteral("unset");
    onFrame = [&](ConnectionFrame* frame) {
        seenAddress = frame->Proxy_Address->text();
        chooseProxy(frame, QStringLiteral("10.0.0.1:8080"), QStringLiteral("3128"), QStringLiteral("u"),
                    QStringLiteral("p"));
    };
    f.askConnectionAgain();
    EXPECT_EQ(framesShown, 1);
    EXPECT_TRUE(seenAddress.isEmpty());
    // The typed address already ends in ":8080", so the port box's 3128 is not joined.
    EXPECT_EQ(f.Inet1->Proxy(), QStringLiteral("10.0.0.1:8080")); // its own port wins
    // The second copy ends with the enabled flag, so the new proxy choice was saved.
    EXPECT_TRUE(bytes(QStringLiteral("Cirrolux6_Proxy.bak")).endsWith("1\r\n"));
}

TEST_F(ProxySettings, NetworkStateAndMessage)
{
    FormPicture& f = start();
    f.settings.Lingua = 1;
    std::optional<std::uint32_t> state = platform::NetworkAliveLan;
    // The hook reads state by reference at each call. A state with no value stands for no network.
    platform::setNetworkAliveHook([&] { return state; });
    EXPECT_TRUE(f.connActive());
    f.Network_Alive_Message();
    state = platform::NetworkAliveWan;
    f.Network_Alive_Message();
    state.reset();
    EXPECT_FALSE(f.connActive());
    f.Network_Alive_Message();
    EXPECT_EQ(boxPrompts(), QStringList({"The local system is connected to a LAN network!",
                                         "The local system is connected to a WAN network!",
                                         "The local system is not connected to a network!"}));
    // The connection icon follows the state at the next tick.
    const qint64 connected = f.statusBar->ImageConnesso->picture().image().cacheKey();
    const qint64 disconnected = f.statusBar->ImageDisconnesso->picture().image().cacheKey();
    ASSERT_NE(connected, disconnected);
    f.startup.connectPhase = 2;
    // The clock is off, so ticks are run by hand. With no state, the tick shows the disconnected
    // picture, and after LAN the connected one.
    f.generalClock_Timer();
    EXPECT_EQ(f.statusBar->connectStatus->picture().image().cacheKey(), disconnected);
    state = platform::NetworkAliveLan;
    f.generalClock_Timer();
    EXPECT_EQ(f.statusBar->connectStatus->picture().image().cacheKey(), connected);
}

// ---- Through a real proxy ----

class ThroughProxy : public ProxySettings {
protected:
    void SetUp() override
    {
        ProxySettings::SetUp();
        // Each test serves the sample catalogue and starts a proxy in its own temporary folder. If
        // the proxy does not start, the test ends at once with a hint.
        ASSERT_TRUE(serveSampleCatalogue());
        ASSERT_TRUE(proxyFolder.isValid());
        ASSERT_TRUE(proxy.start(proxyFolder.path())) << "tinyproxy did not start (scripts/install-deps.sh installs it)";
    }

    /// Loads the window, chooses the proxy with `password` and sends the probe query.
    bool probeThroughProxy(const QString& password)
    {
        // The window already loaded is reused when there is one, and a new one is loaded
        // otherwise.
        FormPicture& f = form ? *form : start();
        // The callback runs during the panel click below. It chooses the local proxy with the
        // proxy's user and the given password.
        onFrame = [&](ConnectionFrame* frame) {
            chooseProxy(frame, QStringLiteral("127.0.0.1"), QString::number(proxy.port()),
                        QLatin1String(TinyProxy::kUser), password);
        };
        // The panel's hidden connection button is the way in.
        f.panel->Connection->click();
        bool ok = false;
        // The result is written into ok, which stays false if the query fails.
        f.QueryServer(scriptUrl() + QStringLiteral("p=1&x00=x8888"), QUERY_OK_ONLY, ok);
        return ok;
    }

    // Members are destroyed in reverse order, so the folder outlives the proxy object that uses
    // it.
    QTemporaryDir proxyFolder;
    TinyProxy proxy;
};

TEST_F(ThroughProxy, QueryGoesThroughTheProxyWithUserAndPassword)
{
    ASSERT_TRUE(probeThroughProxy(QLatin1String(TinyProxy::kPassword))) << proxy.log().toStdString();
    // One request reached the served site, and the proxy's log holds it as a GET to the site's
    // full address.
    EXPECT_EQ(server.requests().size(), 1u);
    // The proxy logged the request it forwarded.
    EXPECT_TRUE(proxy.log().contains(QStringLiteral("GET http://127.0.0.1:%1/").arg(server.port())))
        << proxy.log().toStdString();
    // The saved file holds the password scrambled only.
    EXPECT_FALSE(bytes(QStringLiteral("Cirrolux6_Proxy.dat")).contains(TinyProxy::kPassword));
}

TEST_F(ThroughProxy, VersionCheckAtStartUpUsesTheSavedProxy)
{
    platform::AppConfig config = loopbackConfig();
    config.local_site_url = siteUrl();
    platform::setAppConfig(config);
    const pictures::ProxySettings saved{QStringLiteral("127.0.0.1"), QString::number(proxy.port()),
                                        QLatin1String(TinyProxy::kUser), QLatin1String(TinyProxy::kPassword), true};
    // These are the bytes the window is expected to write for the saved proxy.
    const QByteArray good = platform::toAnsi(pictures::proxyFileText(saved));
    // A first start writes the settings, so that later starts keep their proxy files.
    load();
    struct Case {
        const char* name;
        QByteArray main; ///< empty: no main file
        QByteArray bak;  ///< empty: no second copy
    };
    const Case cases[] = {
        {"main file", good, {}}, {"second copy only", {}, good}, {"damaged main file", "127.0.0.1\r\n", good}};
    // The request searched for in the proxy log uses the site's full address.
    const QString versionRequest = QStringLiteral("GET %1/currentversion.html HTTP").arg(siteUrl());
    for (const Case& c : cases) {
        form.reset();
        for (const char* name : {"Cirrolux6_Proxy.dat", "Cirrolux6_Proxy.bak"})
            QFile::remove(workFile(QString::fromLatin1(name)));
        if (!c.main.isEmpty())
            put(QStringLiteral("Cirrolux6_Proxy.dat"), c.main);
        if (!c.bak.isEmpty())
            put(QStringLiteral("Cirrolux6_Proxy.bak"), c.bak);
        // The proxy log grows across the cases, so the count before each start is compared with
        // the count after it.
        const qsizetype before = proxy.log().count(versionRequest);
        load(QStringLiteral("-LOCALHOST")).generalClock.setEnabled(false);
        EXPECT_EQ(proxy.log().count(versionRequest), before + 1) << c.name;
    }
    const std::vector<std::string> requests = server.requests();
    // The three cases give three version requests at the server, one per start. The plain load()
    // above adds none to this count.
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "/currentversion.html"), 3) << "once a start";
}

TEST_F(ThroughProxy, WrongPasswordFailsTheQuery)
{
    // With the wrong password, the query fails and nothing reaches the served site.
    EXPECT_FALSE(probeThroughProxy(QStringLiteral("wrong")));
    EXPECT_TRUE(server.requests().empty());
    // A direct connection reaches the server again.
    onFrame = chooseDirect;
    // Choosing a direct connection again replaces the proxy settings, and the next query reaches
    // the site by itself.
    form->Setup_Connection();
    bool ok = false;
    form->QueryServer(scriptUrl() + QStringLiteral("p=1&x00=x8888"), QUERY_OK_ONLY, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(server.requests().size(), 1u);
}

} // namespace
