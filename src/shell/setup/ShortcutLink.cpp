#include "shell/setup/ShortcutLink.h"

#include "platform/TextCodec.h"

namespace setup {
namespace {
// Byte positions (from 1) of the header fields set in the copy.
constexpr qsizetype kLinkFlagsPos = 21;
constexpr qsizetype kIconIndexPos = 57;
constexpr qsizetype kShowCommandPos = 61;

constexpr int kMaxString = 255;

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

qsizetype linkCopyLength(const QByteArray& recent)
{
    const qsizetype length = recent.size();
    if (length - 4 < 1)
        return length - 2;
    for (qsizetype p = length - 4; p >= 1; --p)
        if (recent[p - 1] == '\0' && recent[p] == '\0')
            return p + 1;
    return 2;
}

QByteArray buildShortcutLink(const QByteArray& recent, const ShortcutOptions& o)
{
    const qsizetype n = linkCopyLength(recent);
    QByteArray link = recent.left(std::max<qsizetype>(n, 0));
    const std::pair<qsizetype, char> header[] = {{kLinkFlagsPos, linkFlags(o)},
                                                 {kIconIndexPos, static_cast<char>(o.IcoNum)},
                                                 {kShowCommandPos, static_cast<char>(o.WindowMode)}};
    for (const auto& [pos, value] : header)
        if (pos <= link.size())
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
