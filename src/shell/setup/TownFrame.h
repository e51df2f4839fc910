#pragma once
// The town frame: the fourteen town-weather parameters (the values of the address tags "<p01>" to
// "<p14>" of town-dependent pictures) and the temperature unit. Its controls carry the names the
// window's code and the language tables know them by.
// The window's handlers (pictures/town_weather.cpp) decide what its button does.
#include "pictures/TownRules.h"
#include "platform/Controls.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <array>

class TownFrame : public QGroupBox {
    Q_OBJECT
public:
    /// Builds the frame hidden, the boxes holding the default values and Celsius selected.
    explicit TownFrame(QWidget* parent);

    QGroupBox* Frame3Bmeteo;
    QGroupBox* Frame1;
    QGroupBox* Frame2;
    QGroupBox* Frame3;
    std::array<QLineEdit*, pictures::kTownParameterCount> PARAM; ///< PARAM[k] holds the value of tag k + 1
    QRadioButton* Farenaith;
    QRadioButton* Centigradi;
    platform::ClickLabel* Label5; ///< hint of the country box of Frame2; a click selects setup tab 4
    QPushButton* OkYourTown;

    /// The texts of the fourteen boxes, as typed.
    pictures::TownParams params() const;
    /// Puts the values into the boxes.
    void setParams(const pictures::TownParams& values);

private:
    void addBox(QGroupBox* frame, int k, const QString& hint, double top);
};
