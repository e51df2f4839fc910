/*
 * Reads the version page, builds the update notice from its tags, and cuts the host out of an
 * address. parseVersionPage comes first; localCollectionsTag supplies the local tag that
 * updateNotice compares with the page's collections tag.
 */
#include "pictures/VersionRules.h"

#include "platform/Base64.h"
#include "platform/FieldReader.h"

namespace pictures {
namespace {
constexpr qsizetype kSignatureBytes = 64; // an Ed25519 signature
} // namespace

std::optional<VersionPage> parseVersionPage(const QString& text)
{
    platform::FieldReader reader(text);
    const auto program = reader.next();
    const auto collections = reader.next();
    // Only the first two fields are required; a missing or undecodable third field gives an empty
    // signature instead of rejecting the page.
    if (!program || !collections)
        return std::nullopt;
    const auto signature = reader.next();
    return VersionPage{*program, *collections,
                       signature ? platform::fromBase64Exact(*signature, kSignatureBytes).value_or(QByteArray())
                                 : QByteArray()};
}

QString updateNotice(const VersionPage& page, const QString& localCollectionsTag)
{
    // A current program gives a single blank, not an empty text, before any collections notice is
    // appended.
    QString notice = page.programTag == kOwnVersionTag
                         ? QStringLiteral(" ")
                         : QStringLiteral("\r\n") + page.programTag + QStringLiteral(" AVAILABLE");
    if (page.collectionsTag != localCollectionsTag)
        notice += QStringLiteral(" - COLLECTIONS AVAILABLE");
    return notice;
}

QString localCollectionsTag(const QString& fileText)
{
    return platform::FieldReader(fileText).next().value_or(QString());
}

QString Estract_Host_Name(const QString& url_completo)
{
    // The host starts two characters after the first "/" (the second "/" of "//").
    const qsizetype slash = url_completo.indexOf(u'/');
    if (slash < 0)
        return url_completo;
    const qsizetype first = slash + 2;
    const qsizetype end = url_completo.indexOf(u'/', first);
    return url_completo.mid(first, end < 0 ? -1 : end - first);
}

} // namespace pictures
