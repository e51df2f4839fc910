#pragma once
// The town-weather file: fourteen parameters (the values of the address tags "<p01>" to "<p14>"),
// the temperature unit ("F" Fahrenheit, anything else Celsius) and three blank lines never read.
#include "pictures/WebPageRules.h"

#include <QString>
#include <QStringList>
#include <array>

namespace pictures {

using TownParams = std::array<QString, kTownParameterCount>;

/// "Courmayeur", "New+York", "ny", "us", "Naples", "Italy", "OPTION1" to "OPTION8".
const TownParams& defaultTownParams();

/// The address tag of parameter k (0..13): "<p01>" to "<p14>".
QString townParamTag(int k);

/// The file's 18 lines, each ended by CR LF: the parameters as given (untrimmed), "F" or "C", and
/// three single blanks.
QString townFileText(const TownParams& params, bool fahrenheit);

/// What the comma/line field reader gets from a town file: up to fourteen parameters (trimmed),
/// and the unit when a fifteenth field exists.
struct TownFileRead {
    QStringList params;      ///< the parameters read, in order; fewer than 14 when the file is short
    bool complete = false;   ///< all fifteen fields were there
    bool fahrenheit = false; ///< the fifteenth field is exactly "F" (meaningful only when complete)
};

/// Reads the fields of a town file's text.
TownFileRead parseTownFile(const QString& text);

} // namespace pictures
