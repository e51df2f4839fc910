/*
 * Builds the address of a town-weather template page by putting town parameters in place of its
 * tags, and completes the address of a page image. townTagIndex is the only place where tags are
 * recognised.
 */
#include "pictures/WebPageRules.h"

namespace pictures {
namespace {

constexpr int kTagLength = 5;

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The parameter index a tag names ("<p01>" is 0, "<p14>" is 13), or -1 for any other text.
int townTagIndex(QStringView tag)
{
    if (tag.size() != kTagLength || !tag.startsWith(u"<p") || tag[4] != u'>' || !isAsciiDigit(tag[2]) ||
        !isAsciiDigit(tag[3]))
        return -1;
    // Only "<p01>" to "<p14>" give an index; "<p00>" or "<p15>" give -1 and so keep the current
    // value.
    const int number = (tag[2].unicode() - u'0') * 10 + (tag[3].unicode() - u'0');
    return number >= 1 && number <= kTownParameterCount ? number - 1 : -1;
}

} // namespace

QString townPageAddress(const QString& entry, std::span<const QString> params)
{
    QString address = QStringLiteral("h");
    QString current;
    qsizetype pos = 1;
    while (pos < entry.size()) {
        if (entry[pos] != u'<') {
            address += entry[pos++];
            continue;
        }
        // Every "<" consumes five characters whether or not it starts a valid tag; a tag cut short
        // at the end still moves pos past the end, which ends the loop.
        const int index = townTagIndex(QStringView(entry).mid(pos, kTagLength));
        if (index >= 0)
            current = index < static_cast<int>(params.size()) ? params[index] : QString();
        address += current;
        pos += kTagLength;
    }
    return address;
}

QString pageImageAddress(const QString& src)
{
    const QString address = src.trimmed();
    if (address.startsWith(u"http://", Qt::CaseInsensitive) || address.startsWith(u"https://", Qt::CaseInsensitive))
        return address;
    if (address.startsWith(u"//"))
        return QStringLiteral("http:") + address;
    return QStringLiteral("http://") + address;
}

} // namespace pictures
