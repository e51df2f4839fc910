// Shows the setup panel as the user sees it, for looking at its captions in each language: the
// main window full screen, the panel laid out and centred over the start-up picture, one tab
// selected. Runs until it is closed.
#include "lang/Language.h"
#include "platform/Screen.h"
#include "platform/Units.h"
#include "shell/FormPicture.h"
#include "shell/setup/SetupPanel.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    // The window holds the embedded browser, which refuses its sandbox as root.
    if (geteuid() == 0)
        setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    bool okLanguage = false, okTab = false;
    const int lingua = args.value(1).toInt(&okLanguage);
    const int tab = args.value(2).toInt(&okTab);
    if (!okLanguage || !okTab || lingua < 1 || lingua > 4 || tab < 0 || tab > 4) {
        std::fprintf(stderr, "usage: panel-shots LANGUAGE(1-4) TAB(0-4)\n");
        return 2;
    }
    // The window looks for its portable tree; give it a throw-away one.
    QTemporaryDir root;
    const QString appFolder = root.path() + QStringLiteral("/App/Cirrolux");
    QDir().mkpath(appFolder);
    FormPicture form(appFolder, QString());
    form.settings.Lingua = static_cast<int16_t>(lingua);
    form.Show_Picture(form.ImageLogoPortable->picture());
    SetupPanel* panel = form.panel;
    panel->Layout_Setup_Tabs();
    Apply_Language(&form, lingua);
    form.Show_Display_Mode_Caption();
    using namespace platform;
    setLeft(panel, roundHalfEven(screenWidthTwips() / 2.0) - roundHalfEven(Width(panel) / 2.0));
    setTop(panel, roundHalfEven(screenHeightTwips() / 2.0) - roundHalfEven(Height(panel) / 2.0));
    panel->setCurrentIndex(tab);
    panel->show();
    panel->raise();
    form.setWindowFlag(Qt::FramelessWindowHint);
    form.showFullScreen();
    return app.exec();
}
