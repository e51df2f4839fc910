#pragma once
// The program's text files and server replies are in the Windows-1252 code page; in memory text is
// UTF-16 (QString). These two functions are the only conversion points.
#include <QByteArray>
#include <QString>

namespace platform {

/// Decodes Windows-1252 bytes. The five bytes the code page leaves undefined map to the C1 control
/// of the same value, so every byte sequence decodes and round-trips.
QString fromAnsi(QByteArrayView bytes);

/// Encodes text as Windows-1252; a character the code page cannot hold becomes "?".
QByteArray toAnsi(QStringView text);

} // namespace platform
