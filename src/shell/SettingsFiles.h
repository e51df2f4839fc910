#pragma once
// The two settings files of the work folder as text lines, and the checks of the two timer inputs.
// Settings file: download interval (minutes), slide time (seconds), display-mode word, the own
// picture's path (only when one is set), then two empty lines. Picture list: a row number and a
// server id line for each selected row, then two empty lines.
#include "lang/ModeWords.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace settings_files {

inline const QString kConfigFileName = QStringLiteral("Cirrolux6_Config.dat");
inline const QString kPictureListFileName = QStringLiteral("Cirrolux6_Picture_List.dat");
using mode_words::kFullScreen;
using mode_words::kNormal;

/// The values of the settings file, as text.
struct ConfigValues {
    QString downloadMinutes;
    QString slideSeconds;
    QString modeWord;   ///< "Full_Screen" or "Normal"
    QString ownPicture; ///< empty: no own picture
};

/// First-run settings: 15 minutes, 4 seconds, full screen, no own picture.
ConfigValues defaultConfig();

/// The settings file's lines: the mode word is written "Full_Screen" only for exactly that word,
/// else "Normal"; the own-picture line only when set.
QStringList formatConfig(const ConfigValues& values);

/// True when the lines hold valid settings: a first line that is not empty.
bool hasConfigHeader(const QStringList& lines);

/// The settings read back, as text without checks; nullopt when the header is not valid or the
/// file ends before its fourth line (the line that names the own picture, empty when none).
std::optional<ConfigValues> parseConfig(const QStringList& lines);

/// A selected catalogue row and its server id.
using RowId = std::pair<int, int16_t>;

/// First-run selection: rows 0..3 with the ids 14, 1, 5, 20.
std::vector<RowId> defaultPictureList();

/// The picture list's lines for the pairs, in order.
QStringList formatPictureList(const std::vector<RowId>& pairs);

/// True when a picture list read at start-up means "no saved selection": it could not be read,
/// has no line at all (a zero-byte file) or its first line is empty.
bool pictureListIsEmpty(const std::optional<QStringList>& lines);

/// Outcome of checking one timer input.
struct TimerInput {
    QString text;          ///< what the box holds afterwards and the file gets
    bool invalid = false;  ///< the text was not a number and was replaced
    bool tooSmall = false; ///< the value was below the minimum and was replaced
};

/// Download interval in minutes: not a number gives "15" (invalid); below 15 gives "15" (too small).
TimerInput checkDownloadMinutes(const QString& text);

/// Slide time in seconds: not a number gives "1" (invalid); below 1 gives "1" (too small).
TimerInput checkSlideSeconds(const QString& text);

} // namespace settings_files
