#pragma once
// A container's property bag: named values kept in the order they were first written. Writing a
// value equal to its default stores nothing (and drops an earlier value of that name); reading a
// missing name gives the default, as the hosting container of the GIF control does.
#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

class PropertyBag {
public:
    /// The stored value of name, or defaultValue when the bag has none.
    QVariant ReadProperty(const QString& name, const QVariant& defaultValue = {}) const;

    /// Stores value under name; a value equal to defaultValue (when one is given) is not stored.
    void WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue = {});

    /// True when the bag holds a value of that name.
    bool contains(const QString& name) const;

    /// The stored names in the order they were first written.
    QStringList names() const;

private:
    std::vector<std::pair<QString, QVariant>> values_;
};
