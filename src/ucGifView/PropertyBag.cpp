/*
 * Keeps named values in a vector that lookups search linearly by exact name, so names() returns
 * them in the order each was first written.
 */
#include "ucGifView/PropertyBag.h"

#include <QStringList>
#include <algorithm>

QVariant PropertyBag::ReadProperty(const QString& name, const QVariant& defaultValue) const
{
    for (const auto& [key, value] : values_)
        if (key == name)
            return value;
    return defaultValue;
}

void PropertyBag::WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue)
{
    auto it = std::find_if(values_.begin(), values_.end(), [&](const auto& kv) { return kv.first == name; });
    // A default that is not valid never matches, so without a default every value is stored; a
    // value equal to its default erases any stored entry, and later reads yield the default.
    if (defaultValue.isValid() && value == defaultValue) {
        if (it != values_.end())
            values_.erase(it);
        return;
    }
    if (it != values_.end())
        it->second = value;
    else
        values_.emplace_back(name, value);
}

bool PropertyBag::contains(const QString& name) const
{
    return std::any_of(values_.begin(), values_.end(), [&](const auto& kv) { return kv.first == name; });
}

QStringList PropertyBag::names() const
{
    QStringList out;
    for (const auto& kv : values_)
        out << kv.first;
    return out;
}
