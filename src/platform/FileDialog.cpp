/*
 * Wraps the Open File dialog behind a process-wide hook. chooseOpenFile asks the hook when one is
 * installed and otherwise shows Qt's dialog. Open_File_Dialog converts the filter text and maps a
 * cancel onto its padded return value.
 */
#include "platform/FileDialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

namespace platform {

namespace {
OpenFileHook& hook()
{
    // Created on first use and empty until setOpenFileHook fills it.
    static OpenFileHook h;
    return h;
}
} // namespace

std::optional<QString> chooseOpenFile(const OpenFileCall& call)
{
    if (hook())
        return hook()(call);
    // The proposed file name is joined to the folder. A cancel returns an empty string from Qt,
    // which becomes nullopt.
    const QString start = call.initial.isEmpty() ? call.folder : QDir(call.folder).filePath(call.initial);
    const QString chosen = QFileDialog::getOpenFileName(QApplication::activeWindow(), call.title, start, call.filter);
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

QString Open_File_Dialog(const QString& Title, const QString& Filter, const QString& InitialFile)
{
    // "All Files|*.xml" becomes Qt's "All Files (*.xml)".
    const qsizetype bar = Filter.indexOf(u'|');
    const QString filter =
        bar < 0 ? Filter : Filter.left(bar) + QStringLiteral(" (") + Filter.mid(bar + 1) + QStringLiteral(")");
    const auto chosen = chooseOpenFile({Title, filter, QDir::currentPath(), InitialFile});
    return chosen ? *chosen : InitialFile + QString(1024, u' ');
}

void setOpenFileHook(OpenFileHook h)
{
    hook() = std::move(h);
}

} // namespace platform
