#include "shell/SettingsFiles.h"

#include "platform/Numeric.h"

namespace settings_files {
namespace {
/// Lines the full read takes: interval, slide time, mode word, own picture.
constexpr qsizetype kConfigLines = 4;

/// Not a number: the fallback (invalid); else below the minimum: the fallback (too small).
TimerInput checkTimer(const QString& text, double minimum, const QString& fallback)
{
    TimerInput result{text};
    if (!platform::IsNumeric(result.text)) {
        result.text = fallback;
        result.invalid = true;
    }
    if (platform::Val(result.text) < minimum) {
        result.text = fallback;
        result.tooSmall = true;
    }
    return result;
}
} // namespace

ConfigValues defaultConfig()
{
    return {QStringLiteral("15"), QStringLiteral("4"), kFullScreen, QString()};
}

QStringList formatConfig(const ConfigValues& values)
{
    QStringList lines{values.downloadMinutes, values.slideSeconds,
                      values.modeWord == kFullScreen ? kFullScreen : kNormal};
    if (!values.ownPicture.isEmpty())
        lines.append(values.ownPicture);
    // The file always ends with two empty lines, so a reader can take line 4 unconditionally.
    lines << QString() << QString();
    return lines;
}

bool hasConfigHeader(const QStringList& lines)
{
    return !lines.isEmpty() && !lines[0].isEmpty();
}

std::optional<ConfigValues> parseConfig(const QStringList& lines)
{
    if (!hasConfigHeader(lines) || lines.size() < kConfigLines)
        return std::nullopt;
    return ConfigValues{lines[0], lines[1], lines[2], lines[3]};
}

std::vector<RowId> defaultPictureList()
{
    return {{0, 14}, {1, 1}, {2, 5}, {3, 20}};
}

QStringList formatPictureList(const std::vector<RowId>& pairs)
{
    QStringList lines;
    for (const auto& [row, id] : pairs)
        lines << QString::number(row) << QString::number(id);
    lines << QString() << QString();
    return lines;
}

bool pictureListIsEmpty(const std::optional<QStringList>& lines)
{
    return !lines || lines->isEmpty() || lines->first().isEmpty();
}

TimerInput checkDownloadMinutes(const QString& text)
{
    return checkTimer(text, 15, QStringLiteral("15"));
}

TimerInput checkSlideSeconds(const QString& text)
{
    return checkTimer(text, 1, QStringLiteral("1"));
}

} // namespace settings_files
