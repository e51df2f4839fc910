/*
 * Reads and writes Windows-1252 text files: readTextFile caps and decodes the bytes, splitLines
 * cuts the text at CR, LF or CR LF, and the writers join lines with CR LF, encode them and hand
 * the bytes to writeFileWhole.
 */
#include "platform/TextFile.h"

#include "platform/Files.h"
#include "platform/TextCodec.h"

#include <QFile>

namespace platform {

std::optional<QString> readTextFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // One byte past the cap is read so that an oversized file shows: a file of exactly 1 MiB
    // passes, one of 1 MiB plus 1 byte is refused.
    const QByteArray bytes = f.read(kMaxTextFileBytes + 1);
    if (f.error() != QFileDevice::NoError || bytes.size() > kMaxTextFileBytes)
        return std::nullopt;
    return fromAnsi(bytes);
}

QStringList splitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        // CR LF counts as a single line end: "a\r\nb" gives "a" and "b", while "a\r\rb" gives "a",
        // "" and "b".
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

std::optional<QStringList> readTextLines(const QString& path)
{
    const auto text = readTextFile(path);
    if (!text)
        return std::nullopt;
    return splitLines(*text);
}

bool writeTextFile(const QString& path, const QString& text, FileAccess access)
{
    return writeFileWhole(path, toAnsi(text), access);
}

bool writeTextLines(const QString& path, const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return writeTextFile(path, text);
}

} // namespace platform
