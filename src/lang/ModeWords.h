#pragma once
// The display-mode word as the settings file and the panel's mode box hold it: exactly
// "Full_Screen" fits pictures to the screen; any other word, written "Normal", shows them at their
// own size. The four languages show their own word for each (MessageTexts.h).
#include <QString>

namespace mode_words {
inline const QString kFullScreen = QStringLiteral("Full_Screen");
inline const QString kNormal = QStringLiteral("Normal");
} // namespace mode_words
