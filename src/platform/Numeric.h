#pragma once
// Numeric conversions of the program's text inputs.
#include <QString>
#include <cstdint>
#include <optional>

namespace platform {

/// True when the whole text (blanks around it allowed) is a decimal number: optional sign, digits
/// with at most one decimal point, optional exponent.
bool IsNumeric(const QString& text);

/// The number at the start of the text, blanks skipped; 0 when none. "12abc" gives 12.
double Val(const QString& text);

/// The value rounded half to even as a 16-bit whole number; nullopt when it does not fit (overflow).
std::optional<int16_t> toInt16(double value);

/// A numeric text as a 16-bit whole number; nullopt when not numeric or out of range.
std::optional<int16_t> toInt16(const QString& text);

/// The value rounded half to even as a 32-bit whole number; nullopt when it does not fit.
std::optional<int32_t> toInt32(double value);

} // namespace platform
