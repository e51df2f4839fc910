// The diagnostic window's array dump.
#include "shell/FormPicture.h"

#include "shell/DisplayDebug.h"

namespace {
QString asText(const QString& v)
{
    return v;
}
QString asText(int16_t v)
{
    return QString::number(v);
}
QString asText(bool v)
{
    return v ? QStringLiteral("True") : QStringLiteral("False");
}

template <typename T> QString dumpBlock(const char* name, const CatalogueArray<T>& array)
{
    QString block = QLatin1String(name) + QStringLiteral("\r\n");
    for (int i = 0; i <= 5; ++i)
        block += asText(array[i]) + QStringLiteral(" | ");
    return block + QStringLiteral("\r\n");
}
} // namespace

void FormPicture::Show_Debug_Arrays()
{
    DisplayDebugWindow* dbg = DisplayDebug();
    if (!dbg->Aggiorna->isChecked())
        return;
    dbg->ArrayDebug->setVisible(true);
    dbg->ArrayDebug->setPlainText(QStringLiteral("Debug Array\r\n\r\n"));
    if (!dbg->Aggiorna->isChecked())
        return;
    const QString text = dumpBlock("listIdCopyright", catalogue.listIdCopyright) +
                         dumpBlock("listCopyright", catalogue.listCopyright) +
                         dumpBlock("listOLDImageSELECTED", catalogue.listOLDImageSELECTED) +
                         dumpBlock("listImageSELECTED", catalogue.listImageSELECTED) +
                         dumpBlock("listIMAGEnotLoaded", catalogue.listIMAGEnotLoaded) +
                         dumpBlock("listURLcomment", catalogue.listURLcomment) +
                         dumpBlock("listURLnameOnly", catalogue.listURLnameOnly) +
                         dumpBlock("listURL", catalogue.listURL) + dumpBlock("listData", catalogue.listData);
    dbg->ArrayDebug->setPlainText(dbg->ArrayDebug->toPlainText() + text);
}
