#include "MainWindowFixture.h"

#include "platform/Config.h"
#include "platform/Events.h"
#include "platform/FileDialog.h"
#include "platform/HttpTransfer.h"
#include "platform/ModalFrame.h"
#include "platform/Shell.h"
#include "shell/setup/LanguageFrame.h"

#include <QAbstractButton>
#include <QDir>
#include <QEvent>
#include <QTimer>

namespace {

/// Answers a frame that waits for the user the plain way: a direct connection, the town as shown.
void answerFrame(QWidget* frame)
{
    for (const char* name : {"No_Proxy", "Connection_Selected", "OkYourTown"})
        if (auto* button = frame->findChild<QAbstractButton*>(QLatin1String(name)))
            button->click();
}

} // namespace

void MainWindowFixture::SetUp()
{
    ASSERT_TRUE(tmp_.isValid());
    QDir().mkpath(appFolder());
    platform::clearMsgBoxLog();
    platform::setMsgBoxHook([this](const platform::MsgBoxCall&) { return msgBoxAnswer; });
    platform::setEndProcessHook([this](int status) {
        ++endProcessCalls;
        endStatus = status;
    });
    platform::setOpenInBrowserHook([this](const QString& url) { openedPages.append(url); });
    platform::setFrameHook(answerFrame);
    platform::setOpenFileHook([](const platform::OpenFileCall&) { return std::optional<QString>(); });
    platform::setTimeScale(0.01);
    platform::setAppConfig(loopbackConfig());
    platform::reopenTransfers(); // an earlier test's exit closed them
    platform::setTransferSettings({});
}

platform::AppConfig MainWindowFixture::loopbackConfig()
{
    // Nothing a test does may leave the machine: every address points at a closed loopback port
    // unless the test starts its own server and says so.
    platform::AppConfig c;
    c.server_script_url = QStringLiteral("http://127.0.0.1:9/cirrolux6/server.php?");
    c.local_server_script_url = QStringLiteral("http://127.0.0.1:10/cirrolux6/server.php?");
    c.site_url = QStringLiteral("http://127.0.0.1:9");
    c.local_site_url = QStringLiteral("http://127.0.0.1:10");
    return c;
}

void MainWindowFixture::TearDown()
{
    form.reset();
    platform::setMsgBoxHook({});
    platform::setEndProcessHook({});
    platform::setOpenInBrowserHook({});
    platform::setFrameHook({});
    platform::setOpenFileHook({});
    platform::setTimeScale(1.0);
    platform::setAppConfig(platform::defaultConfig());
    platform::setTransferSettings({}); // a test's proxy or time bounds reach no later test
    QDir::setCurrent(QDir::tempPath());
}

FormPicture& MainWindowFixture::create(const QString& commandLine, const QString& programFolder)
{
    form = std::make_unique<FormPicture>(programFolder.isEmpty() ? appFolder() : programFolder, commandLine);
    answerLanguageFrame();
    return *form;
}

FormPicture& MainWindowFixture::load(const QString& commandLine)
{
    create(commandLine).Form_Load();
    return *form;
}

namespace {
/// Clicks a language option once the frame has been shown (after its wait has started).
class LanguageAnswer : public QObject {
public:
    LanguageAnswer(QRadioButton* option, QObject* parent) : QObject(parent), option_(option) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            QTimer::singleShot(0, option_, [o = option_] { o->click(); });
        return QObject::eventFilter(watched, event);
    }

private:
    QRadioButton* option_;
};
} // namespace

void MainWindowFixture::answerLanguageFrame()
{
    // A start without a language file asks for one; tests answer as a user would.
    if (languageAnswer < 1 || languageAnswer > 4)
        return;
    LanguageFrame* frame = form->Frame_Select_Language;
    QRadioButton* options[] = {frame->English_01, frame->Italian_02, frame->French_03, frame->Spanish_04};
    frame->installEventFilter(new LanguageAnswer(options[languageAnswer - 1], frame));
}

FormPicture& MainWindowFixture::loadWithoutStartupWait(const QString& commandLine)
{
    load(commandLine).generalClock.setEnabled(false);
    return *form;
}

QString MainWindowFixture::workFile(const QString& name) const
{
    return root() + QStringLiteral("/Data/Cirrolux6_Work/") + name;
}

QStringList MainWindowFixture::boxPrompts() const
{
    QStringList prompts;
    for (const auto& call : platform::msgBoxLog())
        prompts.append(call.prompt);
    return prompts;
}

void MainWindowFixture::click(const QWidget& root, const char* name)
{
    QWidget* w = root.findChild<QWidget*>(QLatin1String(name));
    ASSERT_NE(w, nullptr) << name;
    if (auto* icon = qobject_cast<platform::ImageBox*>(w))
        emit icon->clicked();
    else if (auto* label = qobject_cast<platform::ClickLabel*>(w))
        emit label->clicked();
    else
        FAIL() << name << " is not clickable";
}
