// Numbered picture series: one catalogue entry expanded into a download per number.
#include "shell/FormPicture.h"

#include "pictures/SeriesRules.h"
#include "pictures/show/StatusBar.h"
#include "platform/MsgBox.h"

void FormPicture::Load_MeteoNetwork_Series(int& cnt)
{
    const pictures::SeriesParse parsed = pictures::parseSeriesEntry(load.tmpStrUrl);
    if (!parsed.item) {
        platform::MsgBox(QStringLiteral("Proc MeteoNetwork Error ") + QString::number(parsed.examined),
                         platform::vbOKOnly);
        return;
    }
    const pictures::SeriesItem& item = *parsed.item;
    // The show slots end at the last catalogue index; pictures beyond it are not loaded.
    for (int k = 1; k <= item.count && cnt < kCatalogueSize; ++k) {
        // Each picture is a plain one, whatever the slot held before.
        catalogue.listImageProperties[cnt] = KIND_NEW;
        Load_JPG_GIF_PNG_On_Array(pictures::seriesAddress(item, k), cnt);
        statusBar->lCountDown->setText(statusBar->lCountDown->text() + u'*');
        ++cnt;
    }
    --cnt;
}
