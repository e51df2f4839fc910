/*
 * Builds the diagnostic window as one form layout of captioned trace boxes and readouts, with five
 * buttons below that fill a readout from the form's state or act on it. The constructor lays the
 * window out, wires the buttons, hides the array box and starts the dbDisplay timer, whose tick is
 * the callback the caller passed in. The buttons change the form's slide-show clock and help boxes
 * directly through the form reference. A double-click on Text1 is caught by an event filter on its
 * viewport.
 */
#include "shell/DisplayDebug.h"

#include "pictures/show/StatusBar.h"
#include "platform/Controls.h"
#include "platform/MsgBox.h"
#include "platform/Numeric.h"
#include "platform/Screen.h"
#include "platform/Units.h"
#include "shell/FormPicture.h"

#include <QEvent>
#include <QFormLayout>
#include <QScrollArea>

namespace {
// The object name and the caption are the same text, so a control can be found by its caption; the
// constructor renames one button afterwards.
QPushButton* button(const char* name, QWidget* parent)
{
    auto* b = new QPushButton(QString::fromLatin1(name), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// The load list keeps every line since the last Run (each reload adds the own picture and the
// server message), so it scrolls inside a box of this many lines instead of growing the window; the
// box is wide enough for a usual address, a longer line scrolls sideways.
constexpr int kLoadListLines = 8;
constexpr int kLoadListColumns = 64;

// Wraps the label in a scroll area of fixed height. With a line spacing of 16 pixels and a 1-pixel
// frame, the box is 8 × 16 + 2 = 130 pixels high and at least 64 average characters wide.
QScrollArea* scrolledList(QLabel* list, QWidget* parent)
{
    auto* box = new QScrollArea(parent);
    box->setObjectName(QStringLiteral("labelLstBox"));
    list->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    box->setWidget(list);
    // The label is stretched to fill the box, and the scroll bars appear only when its text needs
    // more room.
    box->setWidgetResizable(true);
    box->setFixedHeight(kLoadListLines * list->fontMetrics().lineSpacing() + 2 * box->frameWidth());
    box->setMinimumWidth(kLoadListColumns * list->fontMetrics().averageCharWidth() + 2 * box->frameWidth());
    return box;
}
} // namespace

// Members are made in their declaration order, and each child belongs to this window. dbDisplay
// gets a 1000 ms interval and onWatch as its tick.
DisplayDebugWindow::DisplayDebugWindow(FormPicture& form, std::function<void()> onWatch)
    : QWidget(nullptr, Qt::Window), Text1(new QPlainTextEdit(this)), Proxy_Address(new QLineEdit(this)),
      Proxy_Port(new QLineEdit(this)), Proxy_Username(new QLineEdit(this)), Proxy_Password(new QLineEdit(this)),
      labelLst(new QLabel(this)), ImgTimerValue(new QLineEdit(this)), DisplaypanControl_Timer(new QLineEdit(this)),
      url_attuale(new QLabel(this)), DisplayflagCmdButton(new QLineEdit(this)), ValueClockStatus(new QLineEdit(this)),
      Label2(new QLabel(this)), Label4(new QLabel(this)), Label10(new QLabel(this)), Label6(new QLabel(this)),
      Label8(new QLabel(this)), Aggiorna(new QCheckBox(QStringLiteral("Aggiorna"), this)),
      ArrayDebug(new QPlainTextEdit(this)), dbSetDwload(button("setDwLoad", this)),
      FlagflagCmdButton(button("FlagflagCmdButton", this)), ViewClockStatus(button("ViewClockStatus", this)),
      RunCalcolaSchermo(button("RunCalcolaSchermo", this)), Delete_Help_box(button("Delete_Help_box", this)),
      dbDisplay(1000, std::move(onWatch), this), form_(form)
{
    setWindowTitle(QStringLiteral("DisplayDebug"));
    dbSetDwload->setObjectName(QStringLiteral("dbSetDwload"));
    // The proxy password is a secret: even the developer board shows it masked.
    Proxy_Password->setEchoMode(QLineEdit::Password);
    // Addresses and the server message: shown as they are, never as markup.
    labelLst->setTextFormat(Qt::PlainText);
    url_attuale->setTextFormat(Qt::PlainText);
    // A long address is cut at the window's edge rather than widening the window past the screen.
    url_attuale->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layOut();
    connectButtons();
    ArrayDebug->setVisible(false);
    // The filter sits on the viewport because a plain-text edit receives its mouse events there,
    // not on itself.
    Text1->viewport()->installEventFilter(this);
    dbDisplay.setEnabled(true);
}

void DisplayDebugWindow::layOut()
{
    auto* form = new QFormLayout(this);
    // Row captions in display order; the load list enters the layout through its scroll box, which
    // takes the label as its child.
    const std::pair<const char*, QWidget*> boxes[] = {
        {"Text1", Text1},
        {"Proxy Address", Proxy_Address},
        {"Proxy Port", Proxy_Port},
        {"Proxy Username", Proxy_Username},
        {"Proxy Password", Proxy_Password},
        {"labelLst", scrolledList(labelLst, this)},
        {"ImgTimerValue", ImgTimerValue},
        {"panControl", DisplaypanControl_Timer},
        {"url_attuale", url_attuale},
        {"Screen.Width.metric", Label2},
        {"Screen.Height.metric", Label4},
        {"RatioXY.metric", Label10},
        {"whoWeAre.Height, vbHimetric", Label6},
        {"Screen.TwipsPerPixelY", Label8},
    };
    for (const auto& [caption, box] : boxes)
        form->addRow(QString::fromLatin1(caption), box);
    form->addRow(FlagflagCmdButton, DisplayflagCmdButton);
    form->addRow(ViewClockStatus, ValueClockStatus);
    form->addRow(RunCalcolaSchermo, dbSetDwload);
    form->addRow(Delete_Help_box, Aggiorna);
    form->addRow(ArrayDebug);
}

void DisplayDebugWindow::connectButtons()
{
    connect(dbSetDwload, &QPushButton::clicked, this, [this] { dbSetDwload_Click(); });
    connect(Delete_Help_box, &QPushButton::clicked, this, [this] { Delete_Help_box_Click(); });
    connect(FlagflagCmdButton, &QPushButton::clicked, this, [this] { FlagflagCmdButton_Click(); });
    connect(ViewClockStatus, &QPushButton::clicked, this, [this] { ViewClockStatus_Click(); });
    connect(RunCalcolaSchermo, &QPushButton::clicked, this, [this] { RunCalcolaSchermo_Click(); });
}

void DisplayDebugWindow::dbSetDwload_Click()
{
    const QString minutes = form_.settings.downloadMinutes;
    // The counter is minutes × 60 + 10, so a box holding 2 gives 130. A box without a number, or a
    // value toInt32 gives no result for, leaves the counter empty.
    const auto counter =
        platform::IsNumeric(minutes) ? platform::toInt32(platform::Val(minutes) * 60 + 10) : std::nullopt;
    // A box without a number is refused like a pending mode change: nothing is touched.
    if (form_.modes.flagCmdButton != CMD_SHOW || !counter) {
        platform::MsgBox(QStringLiteral("Clock busy Dwload"), platform::vbOKOnly | platform::vbExclamation,
                         QStringLiteral("Warning!"));
        return;
    }
    // The interval in force is kept in timerClockSave before the clock is set to 1000 ms.
    form_.slideShow.timerClockSave = static_cast<int16_t>(form_.imgClock.Interval());
    form_.imgClock.setEnabled(false);
    form_.imgClock.setInterval(1000);
    form_.slideShow.clockFromDebugSet = 1;
    form_.slideShow.GLOBAL_IMAGE_CURRENT_POINTER = 0;
    // The counter and the reset pointer are in place before the clock is enabled again, so its
    // next tick already sees them.
    form_.slideShow.cntCounterDwLoadImage = *counter;
    form_.imgClock.setEnabled(true);
}

void DisplayDebugWindow::Delete_Help_box_Click()
{
    form_.Set_Help_Box_Texts();
}

void DisplayDebugWindow::FlagflagCmdButton_Click()
{
    DisplayflagCmdButton->setText(QString::number(form_.modes.flagCmdButton));
}

void DisplayDebugWindow::ViewClockStatus_Click()
{
    ValueClockStatus->setText(QString::number(form_.slideShow.clockStatus));
}

void DisplayDebugWindow::RunCalcolaSchermo_Click()
{
    const double width = platform::twipsToHimetric(platform::screenWidthTwips());
    const double height = platform::twipsToHimetric(platform::screenHeightTwips());
    Label2->setText(QString::number(width));
    Label4->setText(QString::number(height));
    // The ratio divides the two label texts, so it uses the numbers as shown, with
    // QString::number's six significant digits, rather than the raw values.
    Label10->setText(QString::number(Label2->text().toDouble() / Label4->text().toDouble()));
    Label6->setText(QString::number(platform::twipsToHimetric(platform::Height(form_.statusBar->whoWeAre))));
    Label8->setText(QString::number(platform::kTwipsPerPixel));
}

void DisplayDebugWindow::Text1_DblClick()
{
    Text1->clear();
}

bool DisplayDebugWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Text1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        Text1_DblClick();
        // Returning true swallows the double-click, so the edit does not also select a word; every
        // other event goes on to the base class.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
