/*
 * Supplies the default town parameters and their address tags, and writes and reads the town file.
 * townFileText and parseTownFile keep the same field order: fourteen parameters, then the unit.
 * The three trailing blank lines are written, but parseTownFile stops before them.
 */
#include "pictures/TownRules.h"

#include "platform/FieldReader.h"

namespace pictures {

const TownParams& defaultTownParams()
{
    static const TownParams defaults = {
        QStringLiteral("Courmayeur"), QStringLiteral("New+York"), QStringLiteral("ny"),      QStringLiteral("us"),
        QStringLiteral("Naples"),     QStringLiteral("Italy"),    QStringLiteral("OPTION1"), QStringLiteral("OPTION2"),
        QStringLiteral("OPTION3"),    QStringLiteral("OPTION4"),  QStringLiteral("OPTION5"), QStringLiteral("OPTION6"),
        QStringLiteral("OPTION7"),    QStringLiteral("OPTION8"),
    };
    return defaults;
}

QString townParamTag(int k)
{
    // The number is k + 1 padded to two digits: k 0 gives "<p01>" and k 13 gives "<p14>".
    return QStringLiteral("<p%1>").arg(k + 1, 2, 10, QLatin1Char('0'));
}

QString townFileText(const TownParams& params, bool fahrenheit)
{
    const QString crlf = QStringLiteral("\r\n");
    QString text;
    for (const QString& value : params)
        text += value + crlf;
    text += (fahrenheit ? QStringLiteral("F") : QStringLiteral("C")) + crlf;
    for (int i = 0; i < 3; ++i)
        text += QStringLiteral(" ") + crlf;
    return text;
}

TownFileRead parseTownFile(const QString& text)
{
    platform::FieldReader reader(text);
    TownFileRead read;
    for (int k = 0; k < kTownParameterCount; ++k) {
        auto field = reader.next();
        // A short file returns the parameters read so far with complete still false, so the caller
        // can tell a partial file from a whole one.
        if (!field)
            return read;
        read.params.append(field->trimmed());
    }
    const auto unit = reader.next();
    if (!unit)
        return read;
    read.complete = true;
    // The unit is trimmed first, so " F " means Fahrenheit, while "f" or any other text means
    // Celsius.
    read.fahrenheit = unit->trimmed() == QStringLiteral("F");
    return read;
}

} // namespace pictures
