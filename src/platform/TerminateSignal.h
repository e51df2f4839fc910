#pragma once
// SIGTERM, what a desktop session sends its programs at logout, as an event of the window's thread:
// the program ends the way it does when its window is closed, rather than by the signal's default,
// which would skip every step of its own.
#include <QObject>
#include <functional>

namespace platform {

/// From now on, each SIGTERM the process receives calls `handler` on this (the window's) thread,
/// from its event loop or any wait that pumps events, for as long as `context` lives; then the
/// signal's default comes back. A later call replaces the context and handler of an earlier one.
/// False, with the default kept, when the signal cannot be caught.
bool onTerminateSignal(QObject* context, std::function<void()> handler);

} // namespace platform
