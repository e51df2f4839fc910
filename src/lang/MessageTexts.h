#pragma once
// Texts of the program's translated message boxes and of the translated display-mode word. Needs
// only Qt Core; the boxes themselves are in Messages.h.
#include "lang/LangTexts.h"

#include <cstdint>

/// How a box looks: its buttons, its icon and whose title it carries.
enum class BoxStyle {
    Plain,         ///< OK, no icon, the program's title
    Warning,       ///< OK, exclamation icon, the warning title of the language
    Information,   ///< OK, information icon, the warning title of the language
    YesNoQuestion, ///< Yes and No, question icon, the warning title of the language
};

/// The messages shown in four languages (nothing is shown for a code outside 1..4).
enum class Message {
    InvalidDownloadTime,
    DownloadTimeTooSmall,
    InvalidSlideTime,
    SlideTimeTooSmall,
    ConfigWriteError,
    NotConnected,
    ConnectedType, ///< "%1" stands for the network kind
    ExitOpenInfoPage,
    ConfigurationCleaned,
    ExitWithoutSave,
    ProxyValueOutsideCodePage, ///< "%1" stands for the caption of the connection frame's box
    ProxyValueQuote,           ///< "%1" stands for the caption of the connection frame's box
};

struct MessageText {
    LangTexts texts;
    BoxStyle style;
};

/// The texts and style of a message.
const MessageText& messageText(Message message);

/// The title of every box that is not plain: "Warning!" and its translations.
const LangTexts& warningTitles();

/// The network-type flags of the system's network-alive test.
constexpr std::uint32_t NETWORK_ALIVE_LAN = 0x1;
constexpr std::uint32_t NETWORK_ALIVE_WAN = 0x2;
constexpr std::uint32_t NETWORK_ALIVE_AOL = 0x4;

/// "LAN" for exactly the LAN flag, "AOL" for exactly the AOL flag, "WAN" for any other value.
QString networkKind(std::uint32_t flags);

/// The own-pictures notice with the folder appended unchanged: Italian for code 2, English for every
/// other code.
QString ownPicturesFolderText(int lingua, const QString& folder);

/// The word shown for the display-mode word ("Full_Screen", compared exactly; anything else is the
/// normal size) in a language; nullptr for a code outside 1..4.
const QString* displayModeWord(const QString& modeWord, int lingua);
