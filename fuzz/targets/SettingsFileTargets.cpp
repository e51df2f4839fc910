// Fuzz targets of the readers of the setup frames' files (proxy, town, language) and of the
// collections: any file reads without a crash, what is read stays within the file, and what the
// program writes back reads back the same.
#include "TargetEntries.h"

#include "pictures/CollectionRules.h"
#include "pictures/ProxyRules.h"
#include "pictures/TownRules.h"
#include "platform/FieldReader.h"
#include "platform/TextFile.h"
#include "shell/setup/LanguageFile.h"

#include <algorithm>
#include <cstring>

namespace fuzz_targets {
namespace {

/// True when the value, written on a line of its own, reads back unchanged: the field reader would
/// end it at a comma or line end, take an opening quote as quoting, and drop blanks around it.
bool readsBackAlone(const QString& value)
{
    const auto isBlank = [](QChar c) { return c == u' ' || c == u'\t'; };
    return !value.contains(u',') && !value.contains(u'\r') && !value.contains(u'\n') && !value.startsWith(u'"') &&
           (value.isEmpty() || (!isBlank(value.front()) && !isBlank(value.back())));
}

bool sameProxy(const pictures::ProxySettings& a, const pictures::ProxySettings& b)
{
    return a.address == b.address && a.port == b.port && a.userName == b.userName && a.password == b.password &&
           a.enabled == b.enabled;
}

} // namespace

bool proxyFile(const std::uint8_t* data, std::size_t size)
{
    const QString text = textOf(data, size);
    const QStringList fields = platform::readAllFields(text);
    const auto read = pictures::parseProxyFile(text);
    if (!read)
        return fields.size() < 5;
    // The scramble undoes itself on everything a file can hold.
    if (fields.size() < 5 || pictures::Scramble_Proxy_Password(read->password) != fields[3] ||
        read->enabled != (fields[4] == QStringLiteral("1")))
        return false;
    const auto again = pictures::parseProxyFile(pictures::proxyFileText(*read));
    if (!again)
        return false;
    if (!read->enabled && (again->enabled || !again->address.isEmpty() || !again->password.isEmpty()))
        return false;
    if (read->enabled && std::all_of(fields.begin(), fields.begin() + 4, readsBackAlone) && !sameProxy(*again, *read))
        return false;
    // A port is joined only as ":" and at most five digits.
    const QString joined = pictures::proxyWithPort(read->address, read->port);
    return joined == read->address ||
           (joined.size() > read->address.size() + 1 && joined.size() <= read->address.size() + 6);
}

bool townFile(const std::uint8_t* data, std::size_t size)
{
    const QString text = textOf(data, size);
    const qsizetype fields = platform::readAllFields(text).size();
    const pictures::TownFileRead read = pictures::parseTownFile(text);
    if (read.params.size() != std::min<qsizetype>(fields, pictures::kTownParameterCount) ||
        read.complete != (fields > pictures::kTownParameterCount))
        return false;
    for (const QString& param : read.params)
        if (param != param.trimmed())
            return false;
    // A value holding a comma shifts the later fields when written back, the unit with them.
    if (!read.complete || !std::all_of(read.params.begin(), read.params.end(), readsBackAlone))
        return true;
    pictures::TownParams params;
    std::copy(read.params.begin(), read.params.end(), params.begin());
    const pictures::TownFileRead again = pictures::parseTownFile(pictures::townFileText(params, read.fahrenheit));
    return again.complete && again.fahrenheit == read.fahrenheit && again.params == read.params;
}

bool languageFile(const std::uint8_t* data, std::size_t size)
{
    // Whatever code a file gives, and any code at all, reads back from what the save writes.
    const auto code = setup::languageCodeOf(textOf(data, size));
    if (code && setup::languageCodeOf(setup::languageFileText(*code)) != code)
        return false;
    int16_t any = 0;
    std::memcpy(&any, data, std::min(size, sizeof any));
    return setup::languageCodeOf(setup::languageFileText(any)) == any;
}

namespace {

/// Rows of a selection list made of the input's printable ASCII lines, every other one ticked; the
/// collection written from them must give back the codes of the ticked rows that have one.
bool savedRowsReadBack(const QString& text)
{
    std::vector<pictures::CollectionRow> rows;
    QStringList expected;
    for (QString line : platform::splitLines(text).mid(0, pictures::kMaxCollectionItems - 1)) {
        line.removeIf([](QChar c) { return c < u' ' || c > u'~' || c == u'&' || c == u'<' || c == u'>'; });
        const bool ticked = rows.size() % 2 == 0;
        rows.push_back({line, ticked});
        if (const QString code = pictures::List_Entry_Code_NoDash(line); ticked && !code.isEmpty())
            expected.append(code);
    }
    const QDateTime when(QDate(2026, 12, 14), QTime(1, 2, 3));
    const auto codes = pictures::collectionCodes(platform::toAnsi(pictures::collectionXml(when, rows)));
    return codes && *codes == expected;
}

} // namespace

bool collectionReader(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (const auto codes = pictures::collectionCodes(bytes)) {
        // A code comes from one element of the file, trimmed.
        if (codes->size() > pictures::kMaxCollectionNodes)
            return false;
        for (const QString& code : *codes)
            if (code.startsWith(u' ') || code.endsWith(u' '))
                return false;
    }
    return savedRowsReadBack(textOf(data, size));
}

} // namespace fuzz_targets
