#pragma once
// The help boxes of the setup panel's tabs and the label of the clear-selection icon, in four
// languages. Needs only Qt Core.
#include "lang/LangTexts.h"

#include <QStringList>
#include <array>
#include <optional>

struct HelpBox {
    const char* target;               ///< the multi-line text box (objectName)
    const char* marker;               ///< the red dot beside it, hidden whenever the texts are written
    std::array<QStringList, 4> lines; ///< lines per language (index = language code - 1)
    QStringList initialLines;         ///< the lines the box is built with
};

/// The boxes of tabs 0, 3 and 4, in the order in which they are written.
const std::array<HelpBox, 3>& helpBoxTable();

/// The box's text for a language: its lines joined by CR LF, no line end after the last; nothing for
/// a code outside 1..4 (the box keeps its text).
std::optional<QString> helpBoxText(const HelpBox& box, int lingua);

/// The text the box is built with: every line followed by CR LF, the last one too.
QString helpBoxInitialText(const HelpBox& box);

/// The clear-selection label: Italian for code 2, English for every other code (999 included).
QString clearSelectionLabelText(int lingua);

/// The clear-selection label's caption before any language is applied.
QString clearSelectionLabelInitialText();
