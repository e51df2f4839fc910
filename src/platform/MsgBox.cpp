/*
 * Turns the program's flag word into a QMessageBox and its answer back into a result code, or lets
 * an installed hook answer instead. Each call is appended to a log before the hook or box sees it,
 * so tests read msgBoxLog() for hooked and shown boxes alike, and clearMsgBoxLog() empties it. The
 * hook and log are file globals shared by all calls.
 */
#include "platform/MsgBox.h"

#include <QMessageBox>

namespace platform {
namespace {

MsgBoxHook g_hook;
std::vector<MsgBoxCall> g_log;

struct ButtonSet {
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton;
};

ButtonSet buttonSet(int flags)
{
    // The low three bits pick the button set, and 6 and 7 fall to OK only: vbYesNo|vbQuestion is
    // 36, and 36 & 7 is 4, Yes and No with Yes as default.
    switch (flags & 7) {
    case vbOKCancel:
        return {QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok};
    case vbAbortRetryIgnore:
        return {QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore, QMessageBox::Abort};
    case vbYesNoCancel:
        return {QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes};
    case vbYesNo:
        return {QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes};
    case vbRetryCancel:
        return {QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Retry};
    default:
        return {QMessageBox::Ok, QMessageBox::Ok};
    }
}

QMessageBox::Icon icon(int flags)
{
    // Bits 0x70 pick the icon: 36 & 0x70 is 32, Question; 0x50, 0x60 and 0x70 show none.
    switch (flags & 0x70) {
    case vbCritical:
        return QMessageBox::Critical;
    case vbQuestion:
        return QMessageBox::Question;
    case vbExclamation:
        return QMessageBox::Warning;
    case vbInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

int toResult(int button)
{
    switch (button) {
    case QMessageBox::Cancel:
        return vbCancel;
    case QMessageBox::Abort:
        return vbAbort;
    case QMessageBox::Retry:
        return vbRetry;
    case QMessageBox::Ignore:
        return vbIgnore;
    case QMessageBox::Yes:
        return vbYes;
    case QMessageBox::No:
        return vbNo;
    default:
        return vbOK;
    }
}

} // namespace

int MsgBox(const QString& prompt, int buttons, const QString& title)
{
    // The log keeps the title as shown, so an empty title is recorded as kProgramTitle.
    const MsgBoxCall call{prompt, buttons, title.isEmpty() ? kProgramTitle : title};
    g_log.push_back(call);
    if (g_hook)
        return g_hook(call);
    const ButtonSet set = buttonSet(buttons);
    QMessageBox box(icon(buttons), call.title, prompt, set.buttons);
    box.setDefaultButton(set.defaultButton);
    // Prompts may hold server addresses or paths from the settings: shown as they are.
    box.setTextFormat(Qt::PlainText);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    return toResult(box.exec());
}

void setMsgBoxHook(MsgBoxHook hook)
{
    g_hook = std::move(hook);
}

const std::vector<MsgBoxCall>& msgBoxLog()
{
    return g_log;
}

void clearMsgBoxLog()
{
    g_log.clear();
}

} // namespace platform
