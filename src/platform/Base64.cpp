#include "platform/Base64.h"

namespace platform {

std::optional<QByteArray> fromBase64Exact(QStringView text, qsizetype size)
{
    const QByteArray ascii = text.toLatin1();
    const auto decoded = QByteArray::fromBase64Encoding(ascii, QByteArray::AbortOnBase64DecodingErrors);
    // Encoding the result again must give the text back: that refuses missing padding, stray bits
    // in the last character and every character outside the alphabet.
    if (!decoded || decoded.decoded.size() != size || decoded.decoded.toBase64() != ascii)
        return std::nullopt;
    return decoded.decoded;
}

} // namespace platform
