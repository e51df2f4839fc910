#include "pictures/CollectionRules.h"

#include "platform/TextCodec.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <pugixml.hpp>
#include <string>
#include <unordered_map>

namespace pictures {

QString List_Entry_Code_NoDash(const QString& Entry)
{
    const qsizetype blank = Entry.indexOf(u' ', 5);
    if (blank < 0)
        return {};
    QString code;
    for (qsizetype i = blank + 1; i < Entry.size() && Entry[i] != u' '; ++i)
        if (Entry[i] != u'-')
            code += Entry[i];
    return code;
}

QString List_Entry_Code(const QString& Entry)
{
    const qsizetype blank = Entry.indexOf(u' ', 4);
    if (blank < 0 || blank + 1 >= Entry.size())
        return {};
    const qsizetype start = blank + 1;
    qsizetype end = Entry.indexOf(u' ', start + 1); // the first character is the code's, even a blank
    if (end < 0)
        end = Entry.size();
    return Entry.mid(start, end - start);
}

QString collectionStamp(const QDateTime& when)
{
    return when.toString(QStringLiteral("MMddyyyy_HHmmss"));
}

QString collectionFileName(const QString& stamp, const QString& extension)
{
    return QStringLiteral("Cirrolux_Collection_") + stamp + extension;
}

const LangTexts& collectionSavedTexts()
{
    static const LangTexts texts = {
        QStringLiteral("Collection Saved with date and time info on:"),
        QStringLiteral("Collection salvata con data e ora su:"),
        QStringLiteral("Votre Collection a été faite en toute sécurité:"),
        QStringLiteral("Su Colección se hizo fuerte:"),
    };
    return texts;
}

const LangTexts& collectionLoadedTexts()
{
    static const QString english =
        QStringLiteral("Table reloaded, Please restart Cirrolux to trim exact time for every picture");
    static const LangTexts texts = {
        english,
        QStringLiteral("Tabella ricaricata, riavviare il programma per ripristinare i tempi corretti ad ogni immagine"),
        english,
        english,
    };
    return texts;
}

namespace {

/// Markup characters become "_", so that no row text can break the file.
QString withoutMarkup(QString text)
{
    for (const QChar c : {u'&', u'<', u'>'})
        text.replace(c, u'_');
    return text;
}

} // namespace

QString collectionXml(const QDateTime& when, const std::vector<CollectionRow>& rows)
{
    const QString stamp = collectionStamp(when);
    const QString date = when.toString(QStringLiteral("MM-dd-yyyy HH:mm:ss"));
    QStringList lines = {
        QStringLiteral("<?xml version=\"1.0\"?>"),
        QStringLiteral("<CirroluxCollection>"),
        QStringLiteral("\t<CirroluxVersion>5</CirroluxVersion>"),
        QStringLiteral("\t<Description>Cirrolux5 Pictures Collection</Description>"),
        QStringLiteral("\t<number>00001</number>"),
        QStringLiteral("\t<ThisFile>") + collectionFileName(stamp, QStringLiteral(".xml")) +
            QStringLiteral("</ThisFile>"),
        QStringLiteral("\t<Autor>Created by User</Autor>"),
        QStringLiteral("\t<date>") + date + QStringLiteral("</date>"),
        QStringLiteral("\t<PicList>"),
    };
    for (const CollectionRow& row : rows) {
        if (!row.ticked)
            continue;
        lines << QStringLiteral("\t\t<PicItem>")
              << QStringLiteral("\t\t\t<CodePic>") + withoutMarkup(List_Entry_Code_NoDash(row.text)) +
                     QStringLiteral("</CodePic>")
              << QStringLiteral("\t\t\t<Description>") + withoutMarkup(row.text) + QStringLiteral("</Description>")
              << QStringLiteral("\t\t</PicItem>");
    }
    lines << QStringLiteral("\t</PicList>") << QStringLiteral("</CirroluxCollection>");
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

namespace {

/// True when the tree stays within the node, depth and item limits. Walks without recursion.
bool withinLimits(const pugi::xml_document& doc)
{
    int nodes = 0;
    int depth = 1;
    int items = 0;
    pugi::xml_node n = doc.first_child();
    while (n) {
        if (++nodes > kMaxCollectionNodes || n.type() == pugi::node_doctype)
            return false;
        if (n.type() == pugi::node_element && std::string_view(n.name()) == "PicItem" && ++items > kMaxCollectionItems)
            return false;
        if (n.first_child()) {
            if (++depth > kMaxCollectionDepth)
                return false;
            n = n.first_child();
            continue;
        }
        while (n && !n.next_sibling()) {
            n = n.parent();
            --depth;
        }
        if (n)
            n = n.next_sibling();
    }
    return true;
}

/// The element's markup as the document would write it, without any formatting added.
QString markupOf(const pugi::xml_node& element)
{
    struct Sink : pugi::xml_writer {
        std::string text;
        void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
    } sink;
    element.print(sink, "", pugi::format_raw, pugi::encoding_utf8);
    return QString::fromStdString(sink.text);
}

/// The code of a CodePic item's markup: the text between the tags, blanks trimmed.
std::optional<QString> codeOfMarkup(const QString& markup)
{
    static const QString open = QStringLiteral("<CodePic>");
    if (!markup.startsWith(open) || markup.size() < open.size() + 10)
        return std::nullopt;
    QString code = markup.mid(open.size(), markup.size() - open.size() - 10);
    qsizetype from = 0;
    qsizetype to = code.size();
    while (from < to && code[from] == u' ')
        ++from;
    while (to > from && code[to - 1] == u' ')
        --to;
    return code.mid(from, to - from);
}

/// The rounds of the reading: round n holds what "//PicItem[n]/*" selects, the element children of
/// every PicItem that is the n-th PicItem of its parent, in document order. One query for the items
/// and one pass over them, instead of a query over the whole document per round.
std::vector<pugi::xpath_node_set> itemRounds(const pugi::xml_document& doc)
{
    pugi::xpath_node_set items = doc.select_nodes("//PicItem");
    items.sort();
    std::vector<std::vector<pugi::xpath_node>> children;
    std::unordered_map<const void*, std::size_t> itemsSoFar; // by parent, in document order
    for (const pugi::xpath_node& item : items) {
        const std::size_t n = itemsSoFar[item.node().parent().internal_object()]++;
        if (children.size() <= n)
            children.resize(n + 1);
        for (const pugi::xml_node& child : item.node().children())
            if (child.type() == pugi::node_element)
                children[n].emplace_back(child);
    }
    std::vector<pugi::xpath_node_set> rounds;
    for (const auto& round : children) {
        // Items of one round may lie inside each other: sorting restores the document order.
        rounds.emplace_back(round.data(), round.data() + round.size());
        rounds.back().sort();
    }
    return rounds;
}

} // namespace

std::optional<QStringList> collectionCodes(const QByteArray& bytes)
{
    if (bytes.size() > kMaxCollectionBytes)
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (utf8.hasError())
        text = platform::fromAnsi(bytes);
    const QByteArray data = text.toUtf8();
    pugi::xml_document doc;
    // Entities other than the five predefined ones are never expanded, and nothing outside the
    // file is ever read; a document type declaration is parsed only to be refused.
    const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_doctype;
    if (!doc.load_buffer(data.constData(), static_cast<size_t>(data.size()), options, pugi::encoding_utf8) ||
        !withinLimits(doc))
        return std::nullopt;
    QStringList codes;
    for (const pugi::xpath_node_set& round : itemRounds(doc)) {
        if (round.empty())
            break; // no n-th item with children: the reading ends here
        for (const pugi::xpath_node& child : round)
            if (auto code = codeOfMarkup(markupOf(child.node())))
                codes.append(*code);
    }
    return codes;
}

std::optional<QStringList> readCollectionFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kMaxCollectionBytes)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return collectionCodes(file.read(kMaxCollectionBytes + 1));
}

} // namespace pictures
