#pragma once
// Rules of the version check that need no window: reading the version page (with the extractor's
// signature), the update notice and the host part of an address.
#include <QByteArray>
#include <QString>
#include <optional>

namespace pictures {

/// The program's own version tag, compared with the first field of the version page.
inline const QString kOwnVersionTag = QStringLiteral("Cirrolux_6.1.1P");

/// The collections tag written into a missing local collections file.
inline const QString kFirstCollectionTag = QStringLiteral("Collection_001");

/// The fields of the version page: the newest program tag, the newest collections tag and, when the
/// page carries one, the Ed25519 signature of the collections extractor's whole file (the third
/// field, standard base64 of 64 bytes; empty when missing or malformed). Further fields are ignored.
struct VersionPage {
    QString programTag;
    QString collectionsTag;
    QByteArray extractorSignature;
};

/// Reads the page's fields with the comma/line field reader; nullopt when it holds fewer than two
/// fields (no information: the caller keeps its previous state).
std::optional<VersionPage> parseVersionPage(const QString& text);

/// The update notice for the page's tags: " " when the program is current, otherwise CR LF, the
/// newest tag and " AVAILABLE"; " - COLLECTIONS AVAILABLE" is appended when the collections tags
/// differ. Tags compare exactly (case matters).
QString updateNotice(const VersionPage& page, const QString& localCollectionsTag);

/// The one field of the local collections file (empty text for an empty file).
QString localCollectionsTag(const QString& fileText);

/// The host part of an address of the form scheme://host/path: the text from the character after
/// the first "//" up to the next "/" (to the end when no "/" follows); without a "/" at all the
/// whole text.
QString Estract_Host_Name(const QString& url_completo);

} // namespace pictures
