#include "pictures/VersionRules.h"

#include "platform/FieldReader.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>

namespace pictures {
namespace {
bool isSha256Hex(const QString& text)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{64}$"));
    return hex.match(text).hasMatch();
}
} // namespace

std::optional<VersionPage> parseVersionPage(const QString& text)
{
    platform::FieldReader reader(text);
    const auto program = reader.next();
    const auto collections = reader.next();
    if (!program || !collections)
        return std::nullopt;
    const auto digest = reader.next();
    return VersionPage{*program, *collections, digest && isSha256Hex(*digest) ? digest->toLower() : QString()};
}

QString updateNotice(const VersionPage& page, const QString& localCollectionsTag)
{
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

bool fileMatchesSha256(const QString& path, const QString& hexDigest)
{
    if (!isSha256Hex(hexDigest))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return false;
    return hash.result().toHex() == hexDigest.toLower().toLatin1();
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
