#pragma once
// The diagnostic window: trace boxes and readouts of the program's state, shown only with the
// command-line word "DEBUG_CODE"; it always exists, hidden, once used, because its one-second timer
// is the exit watcher that ends the process.
#include "platform/Timer.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>
#include <functional>

class DisplayDebugWindow : public QWidget {
    Q_OBJECT
public:
    /// Creates the window hidden with its exit watcher running; onWatch runs on every watcher tick.
    explicit DisplayDebugWindow(std::function<void()> onWatch);

    /// A double-click on Text1 empties it.
    void Text1_DblClick();

    QPlainTextEdit* Text1;
    QLineEdit* Proxy_Address;
    QLineEdit* Proxy_Port;
    QLineEdit* Proxy_Username;
    QLineEdit* Proxy_Password;
    QLabel* labelLst;
    QLineEdit* ImgTimerValue;
    QLineEdit* DisplaypanControl_Timer;
    QLabel* url_attuale;
    QLineEdit* DisplayflagCmdButton;
    QLineEdit* ValueClockStatus;
    QCheckBox* Aggiorna;
    QPlainTextEdit* ArrayDebug;
    platform::Timer dbDisplay;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
