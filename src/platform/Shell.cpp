#include "platform/Shell.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>

namespace platform {
namespace {
std::function<void(const QString&)> g_openHook;
std::function<void()> g_endHook;
} // namespace

bool OpenInBrowser(const QString& url)
{
    const QUrl u(url);
    if (!u.isValid() || (u.scheme() != u"http" && u.scheme() != u"https"))
        return false;
    if (g_openHook) {
        g_openHook(url);
        return true;
    }
    return QDesktopServices::openUrl(u);
}

void EndProcess()
{
    if (g_endHook) {
        g_endHook();
        return;
    }
    QApplication::closeAllWindows();
    QCoreApplication::exit(0);
}

void setOpenInBrowserHook(std::function<void(const QString&)> hook)
{
    g_openHook = std::move(hook);
}
void setEndProcessHook(std::function<void()> hook)
{
    g_endHook = std::move(hook);
}

} // namespace platform
