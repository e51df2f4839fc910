/*
 * Routes each report to its own control on the form's diagnostic window, which it reaches anew
 * through the form on every call. The four load-list, interval and query reports first check the
 * form's debug flag and do nothing unless it is 1.
 */
#include "shell/DiagnosticSink.h"

#include "shell/DisplayDebug.h"
#include "shell/FormPicture.h"

bool DiagnosticSink::on() const
{
    return form_.command.flagDebugCode == 1;
}

DisplayDebugWindow& DiagnosticSink::window()
{
    return *form_.DisplayDebug();
}

void DiagnosticSink::clearLoadList()
{
    if (on())
        window().labelLst->clear();
}

void DiagnosticSink::addLoadLine(const QString& line)
{
    if (!on())
        return;
    QLabel* list = window().labelLst;
    // The first line goes in without a leading newline; each later line is joined below the text
    // already there.
    list->setText(list->text().isEmpty() ? line : list->text() + u'\n' + line);
    window().raise();
}

void DiagnosticSink::showInterval(int ms)
{
    if (!on())
        return;
    window().labelLst->setEnabled(false);
    window().ImgTimerValue->setText(QString::number(ms));
    window().labelLst->setVisible(true);
}

void DiagnosticSink::queryEnded()
{
    if (!on())
        return;
    window().Text1->repaint();
    window().raise();
}

void DiagnosticSink::showAddress(const QString& url)
{
    window().url_attuale->setText(url);
}

void DiagnosticSink::showModeTicks(int ticks)
{
    window().DisplaypanControl_Timer->setText(QString::number(ticks));
}

void DiagnosticSink::showProxy(const QString& address, const QString& user, qsizetype passwordLength, int accessType)
{
    DisplayDebugWindow& board = window();
    board.Proxy_Address->setText(address);
    board.Proxy_Username->setText(user);
    // Only the length reaches this sink, so a password of 8 characters shows as eight stars.
    board.Proxy_Password->setText(QString(passwordLength, u'*'));
    board.Proxy_Port->setText(QString::number(accessType));
}
