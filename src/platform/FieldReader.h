#pragma once
// Reads comma/line fields, the way the program reads its small settings files (proxy, town, language,
// version page): a field ends at a comma or a line end; blanks around an unquoted field are dropped;
// a field that starts with a double quote runs to the closing quote and may hold commas; an empty
// line gives an empty field.
#include <QString>
#include <QStringList>
#include <optional>

namespace platform {

class FieldReader {
public:
    explicit FieldReader(QString text) : text_(std::move(text)) {}

    /// True when no field is left (reading past it is the end-of-file failure of the callers).
    bool atEnd() const { return pos_ >= text_.size(); }

    /// The next field, or nullopt at the end of the text.
    std::optional<QString> next();

private:
    void skipBlanks();
    void skipDelimiter();

    QString text_;
    qsizetype pos_ = 0;
};

/// Every field of the text, in order.
QStringList readAllFields(const QString& text);

/// The text to write for `value` so that FieldReader gives back exactly `value` as one field (a
/// comma or a line end follows it): the value as it stands when the reader takes it so, otherwise the
/// value in double quotes (a value that holds a comma or a line end, starts or ends with a blank, or
/// starts with a double quote). nullopt when no text gives it back: the reader ends a quoted field at
/// the first double quote after the opening one, so a value that needs the quotes cannot hold one.
std::optional<QString> writtenField(const QString& value);

} // namespace platform
