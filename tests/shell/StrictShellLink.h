#pragma once
// A strict reader of the published shell-link (.lnk) layout, as another program reads the links the
// shortcut maker writes: header, item-id list, link info, the string data its flags announce and the
// extra data up to the terminal block, which must end the file. Every size is checked against what
// is left, and every structure must end exactly where its size says. Also a writer of a small valid
// link to stand for the one the shell writes for a recent document.
#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

namespace strict_link {

constexpr quint32 kHasIdList = 0x01, kHasLinkInfo = 0x02, kHasName = 0x04, kHasRelativePath = 0x08,
                  kHasWorkingDir = 0x10, kHasArguments = 0x20, kHasIconLocation = 0x40, kIsUnicode = 0x80;
constexpr unsigned char kClsid[16] = {0x01, 0x14, 0x02, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};

/// What the reader found; the strings are raw bytes (ANSI unless the link is Unicode).
struct Link {
    quint32 flags = 0;
    quint32 iconIndex = 0;
    quint32 showCommand = 0;
    qsizetype bodyEnd = 0; ///< where the string data starts: header, item-id list and link info end here
    QByteArray localBasePath;
    std::array<std::optional<QByteArray>, 5> strings; ///< name, relative path, working dir, arguments, icon
    int extraBlocks = 0;
};

/// Reads fields little-endian and fails, once and for good, on any read past the end.
class Cursor {
public:
    explicit Cursor(const QByteArray& bytes) : bytes_(bytes) {}
    bool ok() const { return ok_; }
    qsizetype pos() const { return pos_; }
    qsizetype left() const { return bytes_.size() - pos_; }
    template <typename T> T read()
    {
        constexpr qsizetype kSize = sizeof(T);
        T value{};
        if (!take(kSize))
            return value;
        for (qsizetype i = 0; i < kSize; ++i)
            value |= static_cast<T>(static_cast<T>(static_cast<unsigned char>(bytes_[pos_ - kSize + i])) << (8 * i));
        return value;
    }
    QByteArray bytes(qsizetype n) { return take(n) ? bytes_.mid(pos_ - n, n) : QByteArray(); }
    bool take(qsizetype n)
    {
        if (!ok_ || n < 0 || n > left())
            return ok_ = false;
        pos_ += n;
        return true;
    }
    bool require(bool condition) { return ok_ = ok_ && condition; }

private:
    const QByteArray& bytes_;
    qsizetype pos_ = 0;
    bool ok_ = true;
};

inline void readHeader(Cursor& c, Link& link)
{
    c.require(c.read<quint32>() == 0x4C);
    c.require(c.bytes(16) == QByteArray(reinterpret_cast<const char*>(kClsid), sizeof kClsid));
    link.flags = c.read<quint32>();
    c.take(4 + 3 * 8 + 4); // attributes, three times, file size
    link.iconIndex = c.read<quint32>();
    link.showCommand = c.read<quint32>();
    c.take(2);                         // hot key
    c.require(c.read<quint16>() == 0); // reserved
    c.require(c.read<quint32>() == 0);
    c.require(c.read<quint32>() == 0);
}

// The item ids, each at least its own size field, then the terminal id, exactly filling the list.
inline void readIdList(Cursor& c)
{
    const quint16 listSize = c.read<quint16>();
    const qsizetype end = c.pos() + listSize;
    for (;;) {
        const quint16 size = c.read<quint16>();
        if (!c.ok() || size == 0)
            break;
        c.require(size >= 2);
        c.take(size - 2);
    }
    c.require(c.pos() == end);
}

// A zero-terminated string at `offset` of `info`, inside it.
inline std::optional<QByteArray> cString(const QByteArray& info, quint32 offset)
{
    const qsizetype zero = info.indexOf('\0', offset);
    if (offset >= static_cast<quint32>(info.size()) || zero < 0)
        return std::nullopt;
    return info.mid(offset, zero - offset);
}

inline void readLinkInfo(Cursor& c, Link& link)
{
    const quint32 size = c.read<quint32>();
    c.require(size >= 0x1C && size - 4 <= static_cast<quint32>(c.left()));
    const QByteArray info = QByteArray(4, '\0') + c.bytes(size - 4);
    if (!c.ok())
        return;
    Cursor h(info);
    h.take(4);
    const quint32 headerSize = h.read<quint32>(), flags = h.read<quint32>(), volumeOffset = h.read<quint32>(),
                  baseOffset = h.read<quint32>(), networkOffset = h.read<quint32>(), suffixOffset = h.read<quint32>();
    c.require(headerSize == 0x1C || (headerSize >= 0x24 && headerSize <= size));
    if (flags & 1) {
        Cursor v(info);
        c.require(v.take(volumeOffset) && volumeOffset >= headerSize);
        const quint32 volumeSize = v.read<quint32>();
        c.require(v.ok() && volumeSize > 0x10 && volumeSize <= size - volumeOffset);
        const auto base = cString(info, baseOffset);
        c.require(baseOffset >= headerSize && base.has_value());
        link.localBasePath = base.value_or(QByteArray());
    } else {
        c.require(volumeOffset == 0 && baseOffset == 0);
    }
    c.require((flags & 2) ? networkOffset >= headerSize && networkOffset < size : networkOffset == 0);
    c.require(suffixOffset >= headerSize && cString(info, suffixOffset).has_value());
}

inline void readStrings(Cursor& c, Link& link)
{
    const quint32 bits[] = {kHasName, kHasRelativePath, kHasWorkingDir, kHasArguments, kHasIconLocation};
    for (size_t i = 0; i < std::size(bits); ++i) {
        if (!(link.flags & bits[i]))
            continue;
        const quint16 count = c.read<quint16>();
        const QByteArray text = c.bytes((link.flags & kIsUnicode) ? 2 * count : count);
        if (c.ok())
            link.strings[i] = text;
    }
}

// Extra-data blocks (size, signature, data) up to the terminal block, which ends the file.
inline void readExtraData(Cursor& c, Link& link)
{
    for (;;) {
        const quint32 size = c.read<quint32>();
        if (!c.ok() || size < 4)
            break;
        c.require(size >= 8 && c.take(size - 4));
        ++link.extraBlocks;
    }
    c.require(c.left() == 0);
}

/// The link as a strict reader sees it; nullopt when any structure is malformed or runs past the end.
inline std::optional<Link> read(const QByteArray& bytes)
{
    Cursor c(bytes);
    Link link;
    readHeader(c, link);
    if (c.ok() && (link.flags & kHasIdList))
        readIdList(c);
    if (c.ok() && (link.flags & kHasLinkInfo))
        readLinkInfo(c, link);
    link.bodyEnd = c.pos();
    if (c.ok())
        readStrings(c, link);
    if (c.ok())
        readExtraData(c, link);
    if (!c.ok())
        return std::nullopt;
    return link;
}

template <typename T> void put(QByteArray& out, T value)
{
    for (size_t i = 0; i < sizeof(T); ++i)
        out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

/// A valid link to `basePath`: one item id, a link info with a volume id and the path, then, when
/// `withTail`, a name string of its own and one extra-data block, and the terminal block.
inline QByteArray sampleLink(const QByteArray& basePath, bool withTail)
{
    QByteArray link;
    put<quint32>(link, 0x4C);
    link.append(reinterpret_cast<const char*>(kClsid), sizeof kClsid);
    put<quint32>(link, kHasIdList | kHasLinkInfo | (withTail ? kHasName : 0));
    put<quint32>(link, 0x20);
    link.append(3 * 8 + 4, '\x11'); // times and size: any value
    put<quint32>(link, 0);          // icon index
    put<quint32>(link, 1);          // show normal
    link.append(2 + 2 + 4 + 4, '\0');
    put<quint16>(link, 5 + 2); // one item id of five bytes, then the terminal id
    put<quint16>(link, 5);
    link.append("\x1F\x50\x00", 3);
    put<quint16>(link, 0);
    const quint32 header = 0x1C, volume = 0x11, size = header + volume + basePath.size() + 1 + 1;
    for (quint32 v : {size, header, 1u, header, header + volume, 0u, size - 1})
        put<quint32>(link, v);
    for (quint32 v : {volume, 3u, 0x1234u, 0x10u})
        put<quint32>(link, v);
    link.append('\0');
    link.append(basePath + '\0');
    link.append('\0');
    if (withTail) {
        put<quint16>(link, 3);
        link.append("own");
        put<quint32>(link, 12); // a block of the shell's own
        put<quint32>(link, 0xA0000009);
        put<quint32>(link, 0);
    }
    put<quint32>(link, 0);
    return link;
}

} // namespace strict_link
