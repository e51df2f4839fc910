/*
 * Splits text into comma and line-end separated fields, one field per next() call, with pos_ as
 * the only state. Fields are either quoted or unquoted. writtenField does the reverse for a single
 * value.
 */
#include "platform/FieldReader.h"

#include <algorithm>

namespace platform {
namespace {
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}
bool isLineEnd(QChar c)
{
    return c == u'\r' || c == u'\n';
}
} // namespace

void FieldReader::skipBlanks()
{
    while (pos_ < text_.size() && isBlank(text_[pos_]))
        ++pos_;
}

// Consumes one comma or one line end; CRLF counts as one, so "a\r\nb" gives a and b with no empty
// field between them.
void FieldReader::skipDelimiter()
{
    if (pos_ >= text_.size())
        return;
    if (text_[pos_] == u',') {
        ++pos_;
        return;
    }
    if (text_[pos_] == u'\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == u'\n')
        ++pos_;
    ++pos_;
}

std::optional<QString> FieldReader::next()
{
    // Text ending in a comma gives no trailing empty field: "a," yields only "a", while "a\n\nb"
    // yields a, "" and b.
    if (atEnd())
        return std::nullopt;
    skipBlanks();
    QString field;
    if (pos_ < text_.size() && text_[pos_] == u'"') {
        const qsizetype close = text_.indexOf(u'"', pos_ + 1);
        // An unclosed quote makes the field run to the end of the text.
        const qsizetype end = close < 0 ? text_.size() : close;
        field = text_.mid(pos_ + 1, end - pos_ - 1);
        pos_ = close < 0 ? text_.size() : close + 1;
        // Whatever follows the closing quote up to the delimiter is not part of the field.
        while (pos_ < text_.size() && text_[pos_] != u',' && !isLineEnd(text_[pos_]))
            ++pos_;
    } else {
        const qsizetype start = pos_;
        while (pos_ < text_.size() && text_[pos_] != u',' && !isLineEnd(text_[pos_]))
            ++pos_;
        field = text_.mid(start, pos_ - start);
        // Trailing blanks are trimmed only from unquoted fields; a quoted field keeps its blanks.
        while (!field.isEmpty() && isBlank(field.back()))
            field.chop(1);
    }
    skipDelimiter();
    return field;
}

// " x" comes back quoted, and a"b comes back as it stands because the reader takes it unquoted. A
// value like a,"b needs quotes but holds a quote, so it gives nullopt.
std::optional<QString> writtenField(const QString& value)
{
    const bool endsField = std::any_of(value.begin(), value.end(), [](QChar c) { return c == u',' || isLineEnd(c); });
    const bool needsQuotes =
        endsField || value.startsWith(u'"') || (!value.isEmpty() && (isBlank(value.front()) || isBlank(value.back())));
    if (!needsQuotes)
        return value;
    if (value.contains(u'"'))
        return std::nullopt;
    return QLatin1Char('"') + value + QLatin1Char('"');
}

QStringList readAllFields(const QString& text)
{
    QStringList fields;
    FieldReader reader(text);
    while (auto f = reader.next())
        fields.append(*f);
    return fields;
}

} // namespace platform
