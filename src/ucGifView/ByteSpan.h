#pragma once
// The bytes of a QByteArray as the span the GIF core reads.
#include <QByteArray>
#include <cstdint>
#include <span>

inline std::span<const std::uint8_t> byteSpan(const QByteArray& bytes)
{
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())};
}
