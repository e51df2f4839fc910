/*
 * Builds the connection group box, which starts hidden: two visible radio buttons choose a proxy
 * or a direct link, and four label and box rows hold the proxy address, port, account and
 * password. Other code enables the four boxes together through setBoxesEnabled, fills them with
 * showValues, reads them back with settings, and asks for a row's caption with caption. Every
 * child gets an object name equal to its member's name. Every position and size goes through
 * platform::Move.
 */
#include "shell/setup/ConnectionFrame.h"

#include "platform/Controls.h"

namespace {

// Sets the object name and returns the same pointer, so each member initializer can create, name
// and store its child in a single expression.
template <typename T> T* named(T* w, const char* name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

} // namespace

ConnectionFrame::ConnectionFrame(QWidget* parent)
    : QGroupBox(QStringLiteral("Connection"), parent),
      Proxy(named(new QRadioButton(QStringLiteral("Connect to Internet through Proxy Server - Lan"), this), "Proxy")),
      No_Proxy(
          named(new QRadioButton(QStringLiteral("Connect to Internet through Adsl, Wi-Fi, Modem"), this), "No_Proxy")),
      Option1(named(new QRadioButton(QStringLiteral("Invisible-Default"), this), "Option1")),
      Text_Proxy_Address(named(new QLabel(QStringLiteral("Proxy Address"), this), "Text_Proxy_Address")),
      Proxy_Address(named(new QLineEdit(QStringLiteral("proxy.example.lan"), this), "Proxy_Address")),
      Text_Proxy_Port(named(new QLabel(QStringLiteral("Proxy Port"), this), "Text_Proxy_Port")),
      Proxy_Port(named(new QLineEdit(QStringLiteral("80"), this), "Proxy_Port")),
      Text_Proxy_Username(named(new QLabel(QStringLiteral("Proxy Account"), this), "Text_Proxy_Username")),
      Proxy_Username(named(new QLineEdit(QStringLiteral("user"), this), "Proxy_Username")),
      Text_Proxy_Password(named(new QLabel(QStringLiteral("Proxy Password"), this), "Text_Proxy_Password")),
      Proxy_Password(named(new QLineEdit(QStringLiteral("password"), this), "Proxy_Password")),
      Connection_Selected(named(new QPushButton(QStringLiteral("OK - GO!"), this), "Connection_Selected")),
      TestReadProxy(named(new QPushButton(QStringLiteral("Test Read Proxy"), this), "TestReadProxy"))
{
    setObjectName(QStringLiteral("Frame_Select_Connection"));
    setToolTip(QStringLiteral("Click on your onnection to continue"));
    setAutoFillBackground(true);
    Proxy_Password->setEchoMode(QLineEdit::Password);
    // Radio buttons with the same parent are exclusive. Checking the hidden Option1 leaves both
    // visible choices unchecked until the user clicks one.
    Option1->setChecked(true);
    Option1->hide();
    Connection_Selected->hide();
    TestReadProxy->hide();
    using platform::Move;
    Move(this, 0, 0, 6600, 4200);
    Move(Proxy, 240, 360, 6000, 300);
    Move(No_Proxy, 240, 720, 6000, 300);
    Move(Option1, 240, 1080, 2000, 300);
    const std::pair<QLabel*, QLineEdit*> rows[] = {{Text_Proxy_Address, Proxy_Address},
                                                   {Text_Proxy_Port, Proxy_Port},
                                                   {Text_Proxy_Username, Proxy_Username},
                                                   {Text_Proxy_Password, Proxy_Password}};
    // Each row sits 420 below the one before: address at 1200, port at 1620, account at 2040,
    // password at 2460. Labels are at 240 and boxes at 2160.
    double top = 1200;
    for (const auto& [label, box] : rows) {
        Move(label, 240, top, 1800, 300);
        Move(box, 2160, top, 4200, 300);
        top += 420;
    }
    Move(Connection_Selected, 2160, 3000, 2000, 450);
    Move(TestReadProxy, 4320, 3000, 2000, 450);
    // The frame stays hidden after construction until some other code shows it.
    hide();
}

void ConnectionFrame::setBoxesEnabled(bool enabled)
{
    for (QLineEdit* box : {Proxy_Address, Proxy_Port, Proxy_Username, Proxy_Password})
        box->setEnabled(enabled);
}

// Copies the four texts exactly as typed, with no check of the port, and adds the caller's enabled
// flag.
pictures::ProxySettings ConnectionFrame::settings(bool enabled) const
{
    return {Proxy_Address->text(), Proxy_Port->text(), Proxy_Username->text(), Proxy_Password->text(), enabled};
}

void ConnectionFrame::showValues(const pictures::ProxySettings& values)
{
    Proxy_Address->setText(values.address);
    Proxy_Port->setText(values.port);
    Proxy_Username->setText(values.userName);
    Proxy_Password->setText(values.password);
}

QString ConnectionFrame::caption(pictures::ProxyBox box) const
{
    switch (box) {
    case pictures::ProxyBox::Address:
        return Text_Proxy_Address->text();
    case pictures::ProxyBox::Port:
        return Text_Proxy_Port->text();
    case pictures::ProxyBox::UserName:
        return Text_Proxy_Username->text();
    case pictures::ProxyBox::Password:
        break;
    }
    // Password, and any value not listed in the switch, returns the password caption.
    return Text_Proxy_Password->text();
}
