/*
 * Reads saved catalogue selections, which are stored as alternating row-number and id lines, and
 * builds the texts that are shown or sent for them.
 */
#include "pictures/CatalogueRules.h"

#include "platform/Numeric.h"

namespace pictures {

namespace {
/// The line at i, or empty text past the end (reading on past the last line finds empty lines).
QString lineAt(const QStringList& lines, qsizetype i)
{
    return i < lines.size() ? lines[i] : QString();
}
} // namespace

std::optional<int16_t> parseCatalogueRow(const QString& line)
{
    // Text that does not convert, or a number outside 0..kLastCatalogueIndex, gives no row.
    const std::optional<int16_t> row = platform::toInt16(line);
    if (!row || *row < 0 || *row > kLastCatalogueIndex)
        return std::nullopt;
    return row;
}

std::vector<SavedPair> readSavedPairs(const QStringList& lines)
{
    std::vector<SavedPair> pairs;
    qsizetype i = 0;
    // Reading stops at an empty row line, after a pair whose id line is empty (that pair is kept),
    // or once kLastCatalogueIndex + 1 pairs have been read. A row line that fails
    // parseCatalogueRow still makes a pair, with no row.
    while (pairs.size() <= static_cast<std::size_t>(kLastCatalogueIndex)) {
        const QString rowLine = lineAt(lines, i++);
        if (rowLine.isEmpty())
            break;
        const QString idLine = lineAt(lines, i++);
        pairs.push_back({parseCatalogueRow(rowLine), idLine});
        if (idLine.isEmpty())
            break;
    }
    return pairs;
}

std::vector<int16_t> savedRowsToTick(const QStringList& lines)
{
    std::vector<int16_t> rows;
    // Steps over the row lines only and drops any that fail to parse. Unlike readSavedPairs, it
    // sets no limit on the count.
    for (qsizetype i = 0; i < lines.size() && !lines[i].isEmpty(); i += 2) {
        if (const auto row = parseCatalogueRow(lines[i]))
            rows.push_back(*row);
    }
    return rows;
}

QString selectionForServer(const std::vector<SavedPair>& pairs)
{
    QString text = QStringLiteral("[_");
    // Ids A and B give "[_A_B_]"; no pairs give "[_]".
    for (const SavedPair& p : pairs)
        text += p.id + u'_';
    return text + u']';
}

QString refreshStamp(const QDateTime& when)
{
    return QStringLiteral(" - RFRS:") + when.toString(QStringLiteral("MM-dd-yyyy HH:mm:ss"));
}

QString selectionRowText(const QString& description)
{
    // The description is cut to its first kLongestRowDescription characters.
    return QStringLiteral(" - ") + description.left(kLongestRowDescription);
}

QString selectionClearedText(int lingua)
{
    if (lingua == 2)
        return QStringLiteral("Lista cancellata - prego selezionare minimo 2 immagini o caricare una collection");
    return QStringLiteral("List cleaned - please select min. 2 pictures or load collection");
}

} // namespace pictures
