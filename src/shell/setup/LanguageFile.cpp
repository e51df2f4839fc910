/*
 * Writes a language code as decimal text and reads it back as the file's first field, converted to
 * a 16-bit number.
 */
#include "shell/setup/LanguageFile.h"

#include "platform/FieldReader.h"
#include "platform/Numeric.h"

namespace setup {

QString languageFileText(int16_t code)
{
    return QString::number(code);
}

std::optional<int16_t> languageCodeOf(const QString& text)
{
    const std::optional<QString> first = platform::FieldReader(text).next();
    if (!first)
        return std::nullopt;
    return platform::toInt16(*first);
}

} // namespace setup
