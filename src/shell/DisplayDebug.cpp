#include "shell/DisplayDebug.h"

#include <QEvent>
#include <QFormLayout>

DisplayDebugWindow::DisplayDebugWindow(std::function<void()> onWatch)
    : QWidget(nullptr, Qt::Window), Text1(new QPlainTextEdit(this)), Proxy_Address(new QLineEdit(this)),
      Proxy_Port(new QLineEdit(this)), Proxy_Username(new QLineEdit(this)), Proxy_Password(new QLineEdit(this)),
      labelLst(new QLabel(this)), ImgTimerValue(new QLineEdit(this)), DisplaypanControl_Timer(new QLineEdit(this)),
      url_attuale(new QLabel(this)), DisplayflagCmdButton(new QLineEdit(this)), ValueClockStatus(new QLineEdit(this)),
      Aggiorna(new QCheckBox(QStringLiteral("Aggiorna"), this)), ArrayDebug(new QPlainTextEdit(this)),
      dbDisplay(1000, std::move(onWatch), this)
{
    setWindowTitle(QStringLiteral("DisplayDebug"));
    // The proxy password is a secret: even the developer board shows it masked.
    Proxy_Password->setEchoMode(QLineEdit::Password);
    // Addresses and the server message: shown as they are, never as markup.
    labelLst->setTextFormat(Qt::PlainText);
    url_attuale->setTextFormat(Qt::PlainText);
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Text1"), Text1);
    form->addRow(QStringLiteral("Proxy Address"), Proxy_Address);
    form->addRow(QStringLiteral("Proxy Port"), Proxy_Port);
    form->addRow(QStringLiteral("Proxy Username"), Proxy_Username);
    form->addRow(QStringLiteral("Proxy Password"), Proxy_Password);
    form->addRow(QStringLiteral("labelLst"), labelLst);
    form->addRow(QStringLiteral("ImgTimerValue"), ImgTimerValue);
    form->addRow(QStringLiteral("panControl"), DisplaypanControl_Timer);
    form->addRow(QStringLiteral("url_attuale"), url_attuale);
    form->addRow(QStringLiteral("flagCmdButton"), DisplayflagCmdButton);
    form->addRow(QStringLiteral("clockStatus"), ValueClockStatus);
    form->addRow(Aggiorna);
    form->addRow(ArrayDebug);
    ArrayDebug->setVisible(false);
    Text1->viewport()->installEventFilter(this);
    dbDisplay.setEnabled(true);
}

void DisplayDebugWindow::Text1_DblClick()
{
    Text1->clear();
}

bool DisplayDebugWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Text1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        Text1_DblClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
