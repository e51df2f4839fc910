#pragma once
// The connection frame: a direct connection or one through a proxy server with its address, port,
// user and password. Its controls carry the names the window's code and the language tables know them
// by; the window's handlers
// (pictures/proxy_settings.cpp) decide what a click does.
#include "pictures/ProxyRules.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

class ConnectionFrame : public QGroupBox {
    Q_OBJECT
public:
    /// Builds the frame hidden, with the invisible default option selected (so neither visible
    /// option is) and the OK button hidden until an option is chosen.
    explicit ConnectionFrame(QWidget* parent);

    QRadioButton* Proxy;
    QRadioButton* No_Proxy;
    QRadioButton* Option1; ///< invisible; selected at start
    QLabel* Text_Proxy_Address;
    QLineEdit* Proxy_Address;
    QLabel* Text_Proxy_Port;
    QLineEdit* Proxy_Port;
    QLabel* Text_Proxy_Username;
    QLineEdit* Proxy_Username;
    QLabel* Text_Proxy_Password;
    QLineEdit* Proxy_Password; ///< masks what is typed: the password is never shown in clear
    QPushButton* Connection_Selected;
    QPushButton* TestReadProxy; ///< hidden; reads the proxy file into the frame

    /// Enables or disables the four boxes.
    void setBoxesEnabled(bool enabled);
    /// The boxes' values, with `enabled` as the choice.
    pictures::ProxySettings settings(bool enabled) const;
    /// The caption of a box's label, which names the box in a refusal.
    QString caption(pictures::ProxyBox box) const;
    /// Puts the four values into the boxes (the choice is the caller's).
    void showValues(const pictures::ProxySettings& values);
};
