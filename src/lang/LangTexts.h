#pragma once
// One text in the four interface languages, and the pick by language code. Needs only Qt Core, so
// window-free rules can hold their own translated lines.
#include <QString>
#include <array>
#include <cstddef>

/// Texts of one message in English, Italian, French and Spanish (index = language code - 1).
using LangTexts = std::array<QString, 4>;

/// The text for a language code (1 English, 2 Italian, 3 French, 4 Spanish), or nullptr for any
/// other code (999 before a language is chosen).
inline const QString* textFor(const LangTexts& texts, int lingua)
{
    if (lingua < 1 || lingua > 4)
        return nullptr;
    return &texts[static_cast<std::size_t>(lingua - 1)];
}
