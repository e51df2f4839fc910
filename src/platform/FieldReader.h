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

} // namespace platform
