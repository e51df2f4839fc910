#pragma once
// The diagnostic window: trace boxes and readouts of the program's state, shown only with the
// command-line word "DEBUG_CODE"; it always exists, hidden, once used, because its one-second timer
// is the exit watcher that ends the process.
#include "platform/Timer.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>
#include <functional>

class FormPicture;

class DisplayDebugWindow : public QWidget {
    Q_OBJECT
public:
    /// Creates the window hidden with its exit watcher running; onWatch runs on every watcher tick.
    /// Its buttons act on `form`, which outlives it.
    DisplayDebugWindow(FormPicture& form, std::function<void()> onWatch);

    /// Forces the next slide-show tick, one second later, to reload every picture; refused with a
    /// warning while a mode change is pending or the download interval is not a number.
    void dbSetDwload_Click();
    /// Rewrites the setup panel's help boxes in the current language.
    void Delete_Help_box_Click();
    void FlagflagCmdButton_Click();
    void ViewClockStatus_Click();
    /// Fills the screen readouts: sizes in HIMETRIC, the aspect ratio, twips per pixel.
    void RunCalcolaSchermo_Click();
    /// A double-click on Text1 empties it.
    void Text1_DblClick();

    QPlainTextEdit* Text1;
    QLineEdit* Proxy_Address;
    QLineEdit* Proxy_Port;
    QLineEdit* Proxy_Username;
    QLineEdit* Proxy_Password;
    /// The load list; it scrolls inside a box of a few lines, so the window keeps its size.
    QLabel* labelLst;
    QLineEdit* ImgTimerValue;
    QLineEdit* DisplaypanControl_Timer;
    /// The address of the picture on show; a long one is cut at the window's edge.
    QLabel* url_attuale;
    QLineEdit* DisplayflagCmdButton;
    QLineEdit* ValueClockStatus;
    QLabel* Label2;
    QLabel* Label4;
    QLabel* Label10;
    QLabel* Label6;
    QLabel* Label8;
    QCheckBox* Aggiorna;
    QPlainTextEdit* ArrayDebug;
    QPushButton* dbSetDwload;
    QPushButton* FlagflagCmdButton;
    QPushButton* ViewClockStatus;
    QPushButton* RunCalcolaSchermo;
    QPushButton* Delete_Help_box;
    platform::Timer dbDisplay;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layOut();
    void connectButtons();

    FormPicture& form_;
};
