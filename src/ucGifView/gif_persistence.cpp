// The saved settings GifView_Property_Bag: written in a fixed key order, read back in the order
// the control has always used, with "Loops" applied only after the saved GIF loaded.
#include "ucGifView/PropertyBag.h"
#include "ucGifView/ucGifView.h"

namespace {

// Default for BkgFill on both reading and writing.
constexpr int kDefaultBackColor = static_cast<int>(0x8000000F);

} // namespace

// The GIF key is read first but parsed last, after every display setting is in place; a failed
// load leaves m_LoopsRemaining untouched and the Loops key unread.
void ucGifView::ReadProperties(const PropertyBag& bag)
{
    // Values are applied as stored, without range checks.
    m_GifBytes = bag.ReadProperty(QStringLiteral("GIF"), m_GifBytes).toByteArray();
    // The stored delay falls back to the current m_MinFrameDelay and is cut to 16 bits, matching
    // the qint16 it is written as.
    m_MinFrameDelay = static_cast<qint16>(bag.ReadProperty(QStringLiteral("Delay"), m_MinFrameDelay).toInt());
    m_Stretch = bag.ReadProperty(QStringLiteral("Stretch"), 1).toInt();
    m_DelayAnimation = bag.ReadProperty(QStringLiteral("DelayLoad"), 1).toInt();
    // A stored -1 is read as 1, the same as the default.
    if (m_DelayAnimation == -1)
        m_DelayAnimation = 1;
    // All stored bits are taken back, but only the low two are ever written.
    m_Mirrored = bag.ReadProperty(QStringLiteral("Mirror"), 0).toInt();
    QWidget::setEnabled(bag.ReadProperty(QStringLiteral("Enabled"), true).toBool());
    applyMouseIcon(bag.ReadProperty(QStringLiteral("MouseIcon"), QImage()).value<QImage>());
    applyMousePointer(static_cast<qint16>(bag.ReadProperty(QStringLiteral("MousePointer"), 0).toInt()));
    applyBackColor(bag.ReadProperty(QStringLiteral("BkgFill"), kDefaultBackColor).toInt());
    m_BackStyle = bag.ReadProperty(QStringLiteral("BkgUsed"), 0).toInt();
    m_SteppedDelay = bag.ReadProperty(QStringLiteral("StepDelay"), 0).toInt();
    m_OffsetX = bag.ReadProperty(QStringLiteral("OffsetX"), 0).toInt();
    m_OffsetY = bag.ReadProperty(QStringLiteral("OffsetY"), 0).toInt();
    if (LoadGifFromBuffer() != 0) {
        // A stored loop count replaces the one in the file.
        m_Gif.info.Loops = bag.ReadProperty(QStringLiteral("Loops"), 0).toInt();
        // The remaining-loop counter restarts from the stored count.
        m_LoopsRemaining = m_Gif.info.Loops;
    }
}

// Keys go out in a different order from the one ReadProperties reads them in; each default
// argument equals the read default, except Delay's 50 and GIF, which has none.
void ucGifView::WriteProperties(PropertyBag& bag) const
{
    bag.WriteProperty(QStringLiteral("GIF"), m_GifBytes);
    bag.WriteProperty(QStringLiteral("Delay"), QVariant::fromValue(static_cast<qint16>(m_MinFrameDelay)), 50);
    bag.WriteProperty(QStringLiteral("Stretch"), m_Stretch, 1);
    // Written from the current info, so a stored count that replaced the file's is saved again.
    bag.WriteProperty(QStringLiteral("Loops"), m_Gif.info.Loops, 0);
    bag.WriteProperty(QStringLiteral("DelayLoad"), m_DelayAnimation, 1);
    bag.WriteProperty(QStringLiteral("Mirror"), m_Mirrored & 3, 0);
    bag.WriteProperty(QStringLiteral("MouseIcon"), m_MouseIcon, QImage());
    bag.WriteProperty(QStringLiteral("MousePointer"), QVariant::fromValue(static_cast<qint16>(m_MousePointer)), 0);
    bag.WriteProperty(QStringLiteral("Enabled"), isEnabled(), true);
    bag.WriteProperty(QStringLiteral("OffsetX"), m_OffsetX, 0);
    bag.WriteProperty(QStringLiteral("OffsetY"), m_OffsetY, 0);
    bag.WriteProperty(QStringLiteral("BkgFill"), m_BackColor, kDefaultBackColor);
    bag.WriteProperty(QStringLiteral("BkgUsed"), m_BackStyle, 0);
    bag.WriteProperty(QStringLiteral("StepDelay"), m_SteppedDelay, 0);
}
