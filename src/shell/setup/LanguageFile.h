#pragma once
// The language file: one line holding the chosen language's code.
#include <QString>
#include <cstdint>
#include <optional>

namespace setup {

/// The file's text for the language `code`.
QString languageFileText(int16_t code);

/// The language code a file's text holds: its first field as a 16-bit whole number. nullopt for an
/// empty text or one that holds no such number there, so that the frame asks again.
std::optional<int16_t> languageCodeOf(const QString& text);

} // namespace setup
