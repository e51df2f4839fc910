#pragma once
// What one module of this folder keeps alone: a named part for each such module, owned by the main
// window (shell/FormPicture.h) and read and written by that module's procedures only.
#include "platform/Picture.h"

#include <QString>
#include <map>

class ConnectionFrame;
class QLineEdit;
class QPushButton;
namespace platform {
class ImageBox;
}

/// The connection choice (proxy_settings.cpp): its frame, the wait for the frame's answer and
/// whether the transfers go through a proxy.
struct ConnectionChoice {
    ConnectionFrame* Frame_Select_Connection = nullptr; ///< the connection frame, hidden but while it waits
    bool Wait_Type_Connection = false;                  ///< wait flag of the connection frame
    bool Proxy_Enabled = false;                         ///< the connection goes through the typed proxy
};

/// The town-weather parameters (town_weather.cpp): the wait for the town frame's answer.
struct TownWait {
    bool flagTownWait = false; ///< wait flag of the town frame
};

/// The version check (version_check.cpp).
struct VersionCheckState {
    bool extractorKeyReported = false; ///< standard error has said no extractor runs without a key
};

/// The placeholder pictures (placeholder_pictures.cpp).
struct HeldPlaceholders {
    /// Each placeholder picture as the slots hold it, at the size it is shown at; one copy shared
    /// by every slot that holds it.
    std::map<const platform::ImageBox*, platform::Picture> held;
};

/// Web pages as pictures (web_capture.cpp, page_images.cpp): the hidden controls of the page-image
/// saver and the page a capture navigates to.
struct WebPages {
    QLineEdit* txturl = nullptr;          ///< a web address, named in the page-image error message
    QPushButton* cmdGo = nullptr;         ///< disabled while PHPDownloadToFile walks a page
    QPushButton* cmdSaveImages = nullptr; ///< "Save", or "Stop" while PHPDownloadToFile walks a page
    QString Capture_Url;                  ///< the page address the capture navigates to
};
