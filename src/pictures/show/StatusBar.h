#pragma once
// The status bar along the bottom edge of the screen: from the left the setup button (the waiting
// sign in its place), the quit button (the help button in its place), the status label with the
// picture's credit lines (the animation sign over its left end), the logo and the connection icon,
// on a background label; above it the message line and the mode indicator. The bar owns what only
// touches its own controls: their layout from the screen size and the screen ratio, the hidden scale
// bar, hiding the whole bar and restoring it, the layout trace and its icons.
//
// Its controls are children of the main window, not of a widget of the bar's own: they are placed
// in the window's screen coordinates and stacked among the window's other controls (the background
// behind everything, the buttons in front of a picture that reaches under the bar). Handlers that
// change the window's state are FormPicture's and are wired to these controls by the window; the
// status text is the slide show's.
#include "platform/Controls.h"

#include <QObject>
#include <array>

class QLineEdit;
class QPlainTextEdit;

class StatusBar : public QObject {
public:
    /// Creates the bar's controls on `window` with their icons; the connection pictures, the scale
    /// bar and the layout trace hidden. The captioned buttons and the connection pictures are named
    /// (objectName) as their members, for the language tables.
    explicit StatusBar(QWidget* window);

    /// One of the icons compiled into the window library (resources/icons.qrc), by file name
    /// without ".png".
    static platform::Picture icon(const char* name);

    platform::ClickLabel* whoWeAre; ///< the status label: credit line and update notice
    QLabel* lCountDown;             ///< message line above the bar
    platform::ImageBox* btSetup;
    platform::ImageBox* btHelp;
    platform::ImageBox* btWait;
    platform::ImageBox* btTermina;
    platform::ImageBox* BtAnimation;
    platform::ImageBox* btLogo;
    platform::ImageBox* connectStatus; ///< shows the picture of ImageConnesso or ImageDisconnesso
    QLabel* BackWhoWeAre;              ///< background label behind the other bar controls
    platform::ImageBox* ImageConnesso;
    platform::ImageBox* ImageDisconnesso;
    QLineEdit* timerflag; ///< the requested mode, placed just above the bar at the left
    QWidget* PotBar;      ///< hidden scale bar; its value lives in PotBarValue
    int PotBarValue = 0;
    QPlainTextEdit* DebugBarra; ///< hidden trace of the layout

    double Ratio_X_Y = 0;          ///< scale: screen width / height, later PotBar / 10
    std::array<bool, 10> visBar{}; ///< visibility stores, in the order of statusBarControls()

    /// Lays the bar out from the screen size and Ratio_X_Y, disables the setup button, brings the
    /// buttons to the front, keeps the scale bar hidden and writes the layout trace.
    void layOut();
    /// Stores the visibility of the ten controls of statusBarControls(), then hides them.
    void Nascondi_Barra();
    /// Gives each of the ten controls back the visibility held in its store.
    void Esponi_Barra();
    /// The ten controls whose visibility Nascondi_Barra stores, in store order.
    std::array<QWidget*, 10> statusBarControls() const;
    /// The loading look: the waiting sign in the setup button's place, the help button hidden.
    void showWaitSign();
    /// The look between loads: the setup button in its place, the waiting sign hidden, the help
    /// button shown.
    void showSetupButton();

private:
    void createControls(QWidget* window);
    void loadIcons();
    void placeBarControl(QWidget* w, double left, double width);
    void traceBarLayout();
};
