#pragma once
// The credit record the server keeps for each catalogue picture: one plain text divided at every
// "-" (there is no escape, so no field holds a "-"). Field 1 is the first status line, field 2 the
// interval code of the picture, field 3 the second status line; the text before the first "-" and
// fields 4 and 5 are not shown.
#include <QString>
#include <array>

namespace pictures {

/// The six fields (0..5) of a credit record.
using CreditFields = std::array<QString, 6>;

/// Splits a credit record at every "-": each "-" moves to the next field and is dropped, every
/// other character is appended to the current field; blanks are kept. Text after a sixth "-" has
/// no field and is dropped. Never fails.
CreditFields splitCreditRecord(const QString& record);

/// What an interval code asks of the show timer and the animation sign.
struct IntervalChoice {
    int intervalMs = 0;            ///< the show timer's next interval
    bool showAnimation = false;    ///< the animation sign is shown
    bool animationToFront = false; ///< ... and brought in front of the other bar controls
};

/// The next interval for an interval code: "95" 100 ms with the sign; "200" four times the base
/// interval with the sign in front; "99" keeps currentMs without the sign; anything else (also
/// empty) the base interval without the sign. Codes are compared exactly. The base interval is
/// rounded to whole milliseconds and every result is clamped to 0..INT_MAX, so no code can
/// overflow the timer.
IntervalChoice intervalForCode(const QString& code, double baseIntervalMs, int currentMs);

/// The longest status line shown; longer texts are cut to their first 95 characters.
inline constexpr int kStatusLineMax = 95;

/// The text cut to its first 95 characters (shorter texts unchanged).
QString cutStatusLine(const QString& text);

/// The status caption: both lines cut to 95 characters and joined by CR LF.
QString statusCaption(const QString& line1, const QString& line2);

} // namespace pictures
