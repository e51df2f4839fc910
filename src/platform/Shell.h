#pragma once
// Shell services: opening an address in the user's browser, and ending the process. Tests replace
// both through hooks so that nothing leaves the test and the test process keeps running.
#include <QString>
#include <functional>

namespace platform {

/// Opens an http or https address in the user's browser; other schemes are refused (false).
bool OpenInBrowser(const QString& url);

/// Closes every window and ends the process's event loop (the process then exits).
void EndProcess();

/// Test hooks: replace what OpenInBrowser and EndProcess do (empty function restores the default).
void setOpenInBrowserHook(std::function<void(const QString&)> hook);
void setEndProcessHook(std::function<void()> hook);

} // namespace platform
