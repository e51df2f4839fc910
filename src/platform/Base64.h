#pragma once
// Keys and signatures travel as standard base64 text; only the exact encoding of the expected number
// of bytes is accepted.
#include <QByteArray>
#include <QStringView>

#include <optional>

namespace platform {

/// The `size` bytes that `text` encodes, when it is exactly their standard base64 (alphabet A-Z a-z
/// 0-9 + /, "=" padding, no blanks or line breaks); nullopt for any other text or length.
std::optional<QByteArray> fromBase64Exact(QStringView text, qsizetype size);

} // namespace platform
