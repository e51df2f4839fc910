/*
 * Maps codes 1..4 to entries 0..3; other codes yield nullptr.
 */
#include "lang/LangTexts.h"

const QString* textFor(const LangTexts& texts, int lingua)
{
    if (lingua < 1 || lingua > 4)
        return nullptr;
    return &texts[static_cast<std::size_t>(lingua - 1)];
}
