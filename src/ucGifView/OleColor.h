#pragma once
// Colours as the control's callers give them: 0x00BBGGRR (red in the low byte), or a system colour
// 0x80000000 + index (the index of the desktop's colour scheme, e.g. 0x8000000F for button faces).

#include <QColor>
#include <optional>

/// The colour an OLE colour value stands for; nothing for a value that is neither a plain colour
/// (0..0xFFFFFF) nor a known system colour (0x80000000..0x80000018).
std::optional<QColor> oleColorToQColor(int oleColor);
