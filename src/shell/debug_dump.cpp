// The diagnostic windows, created hidden on first use, and their dumps of the catalogue arrays.
#include "shell/FormPicture.h"

#include "shell/DisplayDebug.h"
#include "shell/DisplayDebug2.h"

namespace {
// Each catalogue element type gets an overload that gives the text the dumps print. Strings pass
// unchanged, numbers are written in decimal, and booleans become True or False.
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

// Only elements 0 to 5 are shown, each followed by " | ", under a line holding the array's name.
// For example, an int16 array starting 3, 0 gives "name", a line end, then "3 | 0 | ", and so on.
template <typename T> QString dumpBlock(const char* name, const CatalogueArray<T>& array)
{
    QString block = QLatin1String(name) + QStringLiteral("\r\n");
    for (int i = 0; i <= 5; ++i)
        block += asText(array[i]) + QStringLiteral(" | ");
    return block + QStringLiteral("\r\n");
}

// Appends the rows 0 to 15 of an array to a label, one line each: the index, a blank, the value.
template <typename T> void appendRows(QLabel* label, const CatalogueArray<T>& array)
{
    QString text = label->text();
    // The existing label text is kept, so the name written in showDebugList stays as the heading
    // above rows 0 to 15.
    for (int i = 0; i <= 15; ++i)
        text += QStringLiteral("\n%1 ").arg(i) + asText(array[i]);
    label->setText(text);
}

// Appends each array's rows to the label of the same place; the pictures keep only their name.
template <typename... Arrays> void appendRowsToEach(const std::array<QLabel*, 13>& labels, const Arrays&... arrays)
{
    // The index also advances for the picture arrays that are skipped, so every later array still
    // lands on the label at its own position.
    size_t i = 0;
    const auto one = [&](const auto& array) {
        if constexpr (!std::is_same_v<std::decay_t<decltype(array)>, CatalogueArray<platform::Picture>>)
            appendRows(labels[i], array);
        ++i;
    };
    (one(arrays), ...);
}
} // namespace

// Called on every generalClock tick; the first call creates the window. Nothing is dumped while
// Aggiorna is unchecked.
void FormPicture::Show_Debug_Arrays()
{
    DisplayDebugWindow* dbg = DisplayDebug();
    if (!dbg->Aggiorna->isChecked())
        return;
    dbg->ArrayDebug->setVisible(true);
    // The text is reset first so the dump is replaced on each tick instead of growing.
    dbg->ArrayDebug->setPlainText(QStringLiteral("Debug Array\r\n\r\n"));
    if (!dbg->Aggiorna->isChecked())
        return;
    // Nine arrays, always in this order, each limited to its first six elements.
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

DisplayDebugWindow* FormPicture::DisplayDebug()
{
    // Created on first use only. The callback it is given is dbDisplay_Timer, which ends the
    // process once the exit has begun and the goodbye box is closed.
    if (!debugWindows.displayDebug)
        debugWindows.displayDebug = new DisplayDebugWindow(*this, [this] { dbDisplay_Timer(); });
    return debugWindows.displayDebug;
}

void FormPicture::unloadDisplayDebug()
{
    // Setting the pointer to null lets the next DisplayDebug call build a new window.
    delete debugWindows.displayDebug;
    debugWindows.displayDebug = nullptr;
}

DisplayDebug2Window* FormPicture::DisplayDebug2()
{
    if (!debugWindows.displayDebug2)
        debugWindows.displayDebug2 = new DisplayDebug2Window(this);
    return debugWindows.displayDebug2;
}

void FormPicture::showDebugList()
{
    DisplayDebug2Window* list = DisplayDebug2();
    list->show();
    // The order must match the arguments at 257: label i gets name i and then array i. There are
    // thirteen names for the thirteen labels that appendRowsToEach requires.
    static const char* const kNames[] = {"listData",           "listURL",           "listImageProperties",
                                         "listImageTime",      "listURLnameOnly",   "listURLcomment",
                                         "listIdUrl",          "listIMAGE",         "ItemsCodePic",
                                         "listIMAGEnotLoaded", "listImageSELECTED", "listOLDImageSELECTED",
                                         "listCopyright"};
    for (size_t i = 0; i < list->ListData_txt.size(); ++i)
        list->ListData_txt[i]->setText(QLatin1String(kNames[i]));
    const auto& c = catalogue;
    appendRowsToEach(list->ListData_txt, c.listData, c.listURL, c.listImageProperties, c.listImageTime,
                     c.listURLnameOnly, c.listURLcomment, c.listIdUrl, c.listIMAGE, c.ItemsCodePic,
                     c.listIMAGEnotLoaded, c.listImageSELECTED, c.listOLDImageSELECTED, c.listCopyright);
    // Called after all the rows are written, so the fit uses the final text.
    list->fitToScreen();
}
