#pragma once
// Text lines for the file and reply rules under test, written as UTF-8 literals.
#include <QString>
#include <QStringList>
#include <initializer_list>

/// The literals as lines, in order.
inline QStringList lines(std::initializer_list<const char*> texts)
{
    QStringList out;
    for (const char* t : texts)
        out.append(QString::fromUtf8(t));
    return out;
}
