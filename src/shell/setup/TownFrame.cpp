/*
 * Builds the hidden town form: four titled frames stacked down the window, one line edit per
 * parameter index with a wrapping hint to its right, a temperature-unit radio pair and an OK
 * button. Each box starts with its default value and is kept in PARAM by index, so params and
 * setParams read and write the boxes in index order.
 */
#include "shell/setup/TownFrame.h"

#include <QLabel>

using platform::Move;

namespace {

const QString kSiteIt = QStringLiteral("www.3bmeteo.com");
const QString kSiteUs = QStringLiteral("www.wunderground.com");
const QString kSiteWorld = QStringLiteral("www.weather.com");

// All inner frames share the same left edge and width, so the constructor's tops and heights must
// keep their bands apart: 240–1240, 1320–3420, 3500–5300 and 5380–7480, all above the OK button at
// 7560.
QGroupBox* innerFrame(QWidget* parent, const char* name, const QString& caption, double top, double height)
{
    auto* frame = new QGroupBox(caption, parent);
    frame->setObjectName(QLatin1String(name));
    Move(frame, 120, top, 10005, height);
    return frame;
}

/// "Your <what> (For list of available <what> see on <site>) es: <examples>".
QString hint(const char* what, const char* list, const QString& site, const char* examples)
{
    return QStringLiteral("Your %1 (For list of available %2 see on %3) es: %4")
        .arg(QLatin1String(what), QLatin1String(list), site, QLatin1String(examples));
}

} // namespace

TownFrame::TownFrame(QWidget* parent) : QGroupBox(parent)
{
    setObjectName(QStringLiteral("FormYourTown"));
    setToolTip(QStringLiteral("Input Your Town"));
    setAutoFillBackground(true);
    Move(this, 0, 0, 10245, 8175);
    Frame3Bmeteo = innerFrame(this, "Frame3Bmeteo", kSiteIt, 240, 1000);
    Frame1 = innerFrame(this, "Frame1", kSiteUs, 1320, 2100);
    Frame2 = innerFrame(this, "Frame2", kSiteWorld, 3500, 1800);
    Frame3 = innerFrame(this, "Frame3", QStringLiteral("OPTIONAL SETTING"), 5380, 2100);
    addBox(Frame3Bmeteo, 0,
           QStringLiteral("Your town - La tua città: (For list of available town see on ") + kSiteIt +
               QStringLiteral(") es: Pisa, Sassari, Cervinia,, Genova"),
           300);
    addBox(Frame1, 1, hint("place", "town", kSiteUs, "Boston, New+York"), 300);
    addBox(Frame1, 2, hint("state", "state", kSiteUs, "us (for Boston),  ny (for New York"), 900);
    addBox(Frame1, 3, hint("country", "country", kSiteUs, "us (for Boston),  us (for New York"), 1500);
    addBox(Frame2, 4, hint("place", "town", kSiteWorld, "Naples, Barcelona"), 300);
    // Box 5 gets no hint here; Label5 below fills that spot at (2400, 900) with a clickable label
    // instead.
    addBox(Frame2, 5, QString(), 900);
    Label5 = new platform::ClickLabel(Frame2);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setTextFormat(Qt::PlainText);
    Label5->setWordWrap(true); // two lines, like the other hints
    Label5->setText(hint("country", "country", kSiteWorld, "Italy (for Naples), Spain ( for Barcelona)"));
    Move(Label5, 2400, 900, 7400, 480);
    // Both radio buttons have Frame2 as their parent, so Qt's auto-exclusivity lets only one of
    // them be checked.
    Centigradi = new QRadioButton(QStringLiteral("Centigradi"), Frame2);
    Centigradi->setObjectName(QStringLiteral("Centigradi"));
    Farenaith = new QRadioButton(QStringLiteral("Farenaith"), Frame2);
    Farenaith->setObjectName(QStringLiteral("Farenaith"));
    Move(Centigradi, 240, 1440, 1800, 300);
    Move(Farenaith, 2400, 1440, 1800, 300);
    Centigradi->setChecked(true);
    // Boxes from index 6 up fill Frame3 two to a row, 420 twips apart. For k = 9, (9 - 6) / 2 = 1
    // gives top 720, addBox puts it in the right column, and its hint reads OPTION4.
    for (int k = 6; k < pictures::kTownParameterCount; ++k)
        addBox(Frame3, k, QStringLiteral("Your OPTION%1").arg(k - 5), 300 + ((k - 6) / 2) * 420);
    OkYourTown = new QPushButton(QStringLiteral("OK"), this);
    OkYourTown->setObjectName(QStringLiteral("OkYourTown"));
    Move(OkYourTown, 4320, 7560, 1600, 450);
    hide();
}

void TownFrame::addBox(QGroupBox* frame, int k, const QString& hintText, double top)
{
    // The optional boxes of Frame3 sit two to a row.
    const bool right = k >= 6 && (k - 6) % 2 == 1;
    auto* box = new QLineEdit(pictures::defaultTownParams()[static_cast<std::size_t>(k)], frame);
    box->setObjectName(QStringLiteral("PARAM(%1)").arg(k));
    // A right-column box moves to 5100, and its hint narrows to 2700 so that the pair ends at
    // 9900, inside the 10005-wide frame.
    Move(box, right ? 5100 : 240, top, 2040, 300);
    if (!hintText.isEmpty()) {
        auto* label = new QLabel(frame);
        label->setTextFormat(Qt::PlainText);
        label->setText(hintText);
        label->setWordWrap(true);
        Move(label, right ? 7200 : 2400, top, right ? 2700 : 7400, 480);
    }
    PARAM[static_cast<std::size_t>(k)] = box;
}

pictures::TownParams TownFrame::params() const
{
    pictures::TownParams values;
    // This loop relies on the constructor having built a box for every index from 0 up to
    // kTownParameterCount.
    for (std::size_t k = 0; k < values.size(); ++k)
        values[k] = PARAM[k]->text();
    return values;
}

void TownFrame::setParams(const pictures::TownParams& values)
{
    for (std::size_t k = 0; k < values.size(); ++k)
        PARAM[k]->setText(values[k]);
}
