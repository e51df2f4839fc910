// Cirrolux: a full-screen weather-picture slide show.
#include "platform/MsgBox.h"
#include "shell/FormPicture.h"
#include "shell/StartupRules.h"

#include <QApplication>
#include <QStringList>
#include <unistd.h>

using namespace startup;

int main(int argc, char** argv)
{
    // The embedded browser refuses to start its sandbox as root; a kiosk account often is root.
    if (geteuid() == 0)
        setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    QApplication app(argc, argv);
    // The process ends through its exit paths, never because the last visible window closed.
    app.setQuitOnLastWindowClosed(false);
    const QString commandLine = QCoreApplication::arguments().mid(1).join(u' ');
    FormPicture form(QCoreApplication::applicationDirPath(), commandLine);
    try {
        form.Form_Load();
    } catch (const WorkFolderError& e) {
        platform::MsgBox(QStringLiteral("Cirrolux cannot create its data folder:\n%1").arg(e.folder()),
                         platform::vbOKOnly | platform::vbCritical);
        return 1;
    }
    form.setWindowFlag(Qt::FramelessWindowHint);
    form.setWindowState(Qt::WindowFullScreen);
    form.showFullScreen();
    return app.exec();
}
