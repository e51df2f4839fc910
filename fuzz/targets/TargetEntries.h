#pragma once
// The entry functions of the fuzz targets, grouped by the files that hold them; RuleFuzzTargets.cpp
// lists them in its table.
#include "platform/TextCodec.h"

#include <QString>
#include <cstddef>
#include <cstdint>

namespace fuzz_targets {

/// Files and replies are Windows-1252 on disk and on the wire: every input decodes.
inline QString textOf(const std::uint8_t* data, std::size_t size)
{
    return platform::fromAnsi(QByteArrayView(data, static_cast<qsizetype>(size)));
}

// SettingsFileTargets.cpp: the small files of the setup frames, the language and the collections.
bool proxyFile(const std::uint8_t* data, std::size_t size);
bool townFile(const std::uint8_t* data, std::size_t size);
bool collectionReader(const std::uint8_t* data, std::size_t size);
bool languageFile(const std::uint8_t* data, std::size_t size);

} // namespace fuzz_targets
