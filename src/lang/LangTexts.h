#pragma once
// Texts chosen by the interface language code (1 English, 2 Italian, 3 French, 4 Spanish; 999 while
// no language is chosen). Needs only Qt Core.
#include <QString>
#include <array>

/// Texts of one message in English, Italian, French and Spanish (index = language code - 1).
using LangTexts = std::array<QString, 4>;

/// The text for a language code, or nullptr for a code outside 1..4 (nothing is to be shown or set).
const QString* textFor(const LangTexts& texts, int lingua);
