#include "shell/setup/ShortcutLink.h"

#include "platform/TextCodec.h"

namespace setup {
namespace {
// Byte positions (from 1) of the header fields set in the copy.
constexpr qsizetype kLinkFlagsPos = 21;
constexpr qsizetype kIconIndexPos = 57;
constexpr qsizetype kShowCommandPos = 61;

constexpr int kMaxString = 255;

// The layout of the link's leading structures (offsets from 0).
constexpr qsizetype kHeaderSize = 0x4C;
constexpr qsizetype kLinkFlagsOffset = 0x14;
constexpr quint32 kHasIdListAndLinkInfo = 0x03;
constexpr qsizetype kLinkInfoHeaderSize = 0x1C;

// The little-endian number of `size` bytes at `offset`; the caller has checked that they exist.
quint32 readLittleEndian(const QByteArray& bytes, qsizetype offset, int size)
{
    quint32 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}

// The icon location written: the icon file, else the target when an icon index is given.
QString iconLocation(const ShortcutOptions& o)
{
    if (!o.IcoPath.isEmpty())
        return o.IcoPath;
    return o.IcoNum > 0 ? o.TargetPath : QString();
}

char linkFlags(const ShortcutOptions& o)
{
    int flags = 0x03; // HasLinkTargetIDList, HasLinkInfo
    if (!o.StartFolder.isEmpty())
        flags |= 0x10;
    if (!o.ScParam.isEmpty())
        flags |= 0x20;
    if (o.IcoNum > 0 || !o.IcoPath.isEmpty())
        flags |= 0x40;
    return static_cast<char>(flags);
}

// A counted string: the 16-bit little-endian length, then the ANSI characters, no terminator.
void appendCounted(QByteArray& out, const QString& text)
{
    const QByteArray ansi = platform::toAnsi(text);
    out.append(static_cast<char>(ansi.size()));
    out.append('\0');
    out.append(ansi);
}
} // namespace

bool shortcutOptionsFit(const ShortcutOptions& o)
{
    const auto inByte = [](int v) { return v >= 0 && v <= 255; };
    for (const QString& s : {o.StartFolder, o.ScParam, iconLocation(o)})
        if (s.size() > kMaxString)
            return false;
    return inByte(o.IcoNum) && inByte(o.WindowMode);
}

std::optional<qsizetype> linkCopyLength(const QByteArray& recent)
{
    // The copy keeps the header, the item-id list (its 16-bit size, then that many bytes) and the
    // link info (its 32-bit size counts itself): the shortcut's flags announce both, and whatever
    // followed them in the recent link (its own strings, extra data, terminal block) is left out,
    // since the shortcut's own strings and terminal block come next.
    const qsizetype length = recent.size();
    if (length < kHeaderSize + 2 || readLittleEndian(recent, 0, 4) != kHeaderSize ||
        (readLittleEndian(recent, kLinkFlagsOffset, 4) & kHasIdListAndLinkInfo) != kHasIdListAndLinkInfo)
        return std::nullopt;
    const qsizetype linkInfo = kHeaderSize + 2 + readLittleEndian(recent, kHeaderSize, 2);
    if (linkInfo + 4 > length)
        return std::nullopt;
    const qsizetype linkInfoSize = readLittleEndian(recent, linkInfo, 4);
    if (linkInfoSize < kLinkInfoHeaderSize || linkInfoSize > length - linkInfo)
        return std::nullopt;
    return linkInfo + linkInfoSize;
}

std::optional<QByteArray> buildShortcutLink(const QByteArray& recent, const ShortcutOptions& o)
{
    const std::optional<qsizetype> n = linkCopyLength(recent);
    if (!n)
        return std::nullopt;
    QByteArray link = recent.left(*n);
    const std::pair<qsizetype, char> header[] = {{kLinkFlagsPos, linkFlags(o)},
                                                 {kIconIndexPos, static_cast<char>(o.IcoNum)},
                                                 {kShowCommandPos, static_cast<char>(o.WindowMode)}};
    for (const auto& [pos, value] : header)
        link[pos - 1] = value;
    for (const QString& s : {o.StartFolder, o.ScParam, iconLocation(o)})
        if (!s.isEmpty())
            appendCounted(link, s);
    link.append(4, '\0');
    return link;
}

QString Get_File_Name_From_Path(const QString& Path)
{
    const qsizetype last = std::max(Path.lastIndexOf(u'\\'), Path.lastIndexOf(u'/'));
    return Path.mid(last + 1);
}

} // namespace setup
