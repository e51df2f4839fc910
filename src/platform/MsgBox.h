#pragma once
// Modal message box with the button and icon flags the program uses, a title and the answer.
// Tests install a hook that records each box and answers it, so no test ever waits on a dialog.
#include <QString>
#include <functional>
#include <vector>

namespace platform {

enum MsgBoxFlags : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
};

enum MsgBoxResult : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

/// The title a box carries when the caller gives none.
inline const QString kProgramTitle = QStringLiteral("Cirrolux");

struct MsgBoxCall {
    QString prompt;
    int buttons = vbOKOnly;
    QString title;
};

/// Shows a modal box and returns the button pressed (MsgBoxResult). With a hook installed the hook
/// answers instead and nothing is shown. An empty title becomes the program's title.
int MsgBox(const QString& prompt, int buttons = vbOKOnly, const QString& title = {});

using MsgBoxHook = std::function<int(const MsgBoxCall&)>;

/// Installs (or, with an empty function, removes) the test hook; every call is also recorded.
void setMsgBoxHook(MsgBoxHook hook);

/// Boxes shown or answered since the last clearMsgBoxLog().
const std::vector<MsgBoxCall>& msgBoxLog();
void clearMsgBoxLog();

} // namespace platform
