#pragma once
// Rules of the web-page pictures that need no window: the address of a town-weather template page
// and the address a page image is fetched from.
#include <QString>
#include <span>

namespace pictures {

/// Town parameters a template page can name: "<p01>" to "<p14>".
inline constexpr int kTownParameterCount = 14;

/// The page address of a town-weather template entry: "h" in place of the type code, then the
/// entry from its 2nd character with every "<" starting a five-character tag. "<p01>" to "<p14>"
/// make parameter 0 to 13 the current value, any other five characters keep the current value
/// (empty at first); the current value replaces the tag. Missing parameters count as empty.
QString townPageAddress(const QString& entry, std::span<const QString> params);

/// The address an image of a page is fetched from: the address without surrounding blanks, as it
/// is when it starts with "http://" or "https://" (any case), with "http:" in front when it starts
/// with "//", else with "http://" in front.
QString pageImageAddress(const QString& src);

} // namespace pictures
