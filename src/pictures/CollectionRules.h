#pragma once
// Saved picture selections ("collections"): the two codes that tie a selection-list row to a
// collection item, the collection file's name stamp and text, and the reader that lists the item
// codes of a file. The reader refuses anything a collection written by this program never holds
// (a document type declaration, deep nesting, an oversized file), so a hostile file costs bounded
// time and memory.
#include "lang/LangTexts.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace pictures {

/// The writer's code of a list row (" - " & comment): from the 6th character find the first blank,
/// then take the characters after it up to the next blank or the end, leaving out every "-".
/// Empty when no blank follows the 5th character.
QString List_Entry_Code_NoDash(const QString& Entry);

/// The reader's code of a list row: the first word runs from the 4th character to the first blank
/// at the 5th character or later; the code runs from the character after that blank (which always
/// belongs to it) to the next blank or the end. Dashes stay. Empty when there is no such blank.
QString List_Entry_Code(const QString& Entry);

/// The stamp of a collection saved at `when`: mmddyyyy_hhmmss (24-hour).
QString collectionStamp(const QDateTime& when);

/// "Cirrolux_Collection_" & stamp & extension (extension with its dot, e.g. ".xml").
QString collectionFileName(const QString& stamp, const QString& extension);

/// A row of the selection list as the writer sees it.
struct CollectionRow {
    QString text;
    bool ticked = false;
};

/// The collection file's whole text (lines ended by CR LF, TAB indents) for the rows saved at `when`;
/// only ticked rows become items, their descriptions with "&", "<" and ">" replaced by "_".
QString collectionXml(const QDateTime& when, const std::vector<CollectionRow>& rows);

/// The notice after a collection is saved (the file's path follows on a new line).
const LangTexts& collectionSavedTexts();

/// The notice after a collection is loaded.
const LangTexts& collectionLoadedTexts();

/// Limits beyond which a file is no collection of this program and fails to load.
inline constexpr qint64 kMaxCollectionBytes = 2 * 1024 * 1024;
inline constexpr int kMaxCollectionNodes = 25000;
inline constexpr int kMaxCollectionDepth = 32;
inline constexpr int kMaxCollectionItems = 2001;

/// The codes of the collection held in `bytes`, in the order the items are visited: for n = 1, 2, ...
/// the children of every n-th PicItem of its parent ("//PicItem[n]/*"), in document order, until a
/// round finds none; a child counts when its markup starts with exactly "<CodePic>", and its code is
/// the text between the tags trimmed of blanks. Bytes that are valid UTF-8 are read as such, any
/// other as Windows-1252. nullopt when the text is no well-formed document, holds a document type
/// declaration, or exceeds the limits above.
std::optional<QStringList> collectionCodes(const QByteArray& bytes);

/// collectionCodes of a file; nullopt also when it is missing, unreadable or larger than
/// kMaxCollectionBytes (the size is checked before anything is read).
std::optional<QStringList> readCollectionFile(const QString& path);

} // namespace pictures
