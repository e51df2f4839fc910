// The saved settings GifView_Property_Bag: keys, defaults, write order, read order and the
// round trip through a bag.
#include "GifViewTestSupport.h"

#include "ucGifView/PropertyBag.h"

#include <gtest/gtest.h>

using namespace gifview_test;

namespace {

// Three frames on a 2 x 2 screen with the given loop count written into the file. The first frame
// covers the whole screen, and the other two are 1 x 1 at opposite corners.
QByteArray threeFrames(int loops)
{
    return makeGif(2, 2, basicPalette(),
                   {solidFrame(0, 0, 2, 2, 0, 1, -1, 5), solidFrame(0, 0, 1, 1, 1, 1), solidFrame(1, 1, 1, 1, 2, 1)},
                   loops);
}

} // namespace

// When every setting is at its default, WriteProperties produces only the GIF key, because the bag
// drops each value that equals its default.
TEST(GifViewPersistence, DefaultsStoreOnlyTheGif)
{
    ucGifView v;
    PropertyBag bag;
    v.WriteProperties(bag);
    EXPECT_EQ(bag.names(), QStringList{"GIF"});
}

// Stretch is stored as 11 because AutoSize adds its flag 8 to mode 3, the same word that reads 9
// for mode 1 in the properties tests; AutoSize therefore has no key of its own. Delay and
// MousePointer are stored as short integers, and the GIF entry holds exactly the bytes that were
// assigned.
TEST(GifViewPersistence, KeysAreWrittenInTheirFixedOrder)
{
    ucGifView v;
    v.setUserMode(false); // design time keeps the GIF bytes for saving
    v.setAnimatedGIF(threeFrames(4));
    v.setMinFrameDelay(70);
    v.setStretch(3);
    v.setAutoSize(true);
    v.setDelayAnimation(3);
    v.setMirrored(2);
    v.setMouseIcon(QImage(4, 4, QImage::Format_ARGB32));
    v.setMousePointer(99);
    v.setEnabled(false);
    v.setOffsetX(-3);
    v.setOffsetY(9);
    v.setBackColor(0x00FF00);
    v.setBackStyle(1);
    v.setSteppedDelay(30);
    PropertyBag bag;
    v.WriteProperties(bag);
    EXPECT_EQ(bag.names(),
              (QStringList{"GIF", "Delay", "Stretch", "Loops", "DelayLoad", "Mirror", "MouseIcon", "MousePointer",
                           "Enabled", "OffsetX", "OffsetY", "BkgFill", "BkgUsed", "StepDelay"}));
    EXPECT_EQ(bag.ReadProperty("Stretch").toInt(), 11);
    EXPECT_EQ(bag.ReadProperty("Loops").toInt(), 4);
    EXPECT_EQ(bag.ReadProperty("Delay").typeId(), QMetaType::Short);
    EXPECT_EQ(bag.ReadProperty("MousePointer").typeId(), QMetaType::Short);
    EXPECT_EQ(bag.ReadProperty("GIF").toByteArray(), threeFrames(4));
}

// Each setting written by one control is read back by a fresh control. The Loops value set after
// the load replaces the file's count of 4, so both Loops and LoopsRemaining read 7 on the copy.
TEST(GifViewPersistence, RoundTripRestoresEverySetting)
{
    ucGifView source;
    source.setUserMode(false);
    source.setAnimatedGIF(threeFrames(4));
    source.setMinFrameDelay(70);
    source.setStretch(2);
    source.setDelayAnimation(2);
    source.setMirrored(1);
    source.setMousePointer(3);
    source.setOffsetX(5);
    source.setOffsetY(-6);
    source.setBackColor(0x0000FF);
    source.setBackStyle(1);
    source.setSteppedDelay(40);
    source.setEnabled(false);
    source.setLoops(7);
    PropertyBag bag;
    source.WriteProperties(bag);

    ucGifView copy;
    copy.ReadProperties(bag);
    EXPECT_EQ(copy.FrameCount(), 3);
    EXPECT_EQ(copy.MinFrameDelay(), 70);
    EXPECT_EQ(copy.Stretch(), 2);
    EXPECT_EQ(copy.DelayAnimation(), 2);
    EXPECT_EQ(copy.Mirrored(), 1);
    EXPECT_EQ(copy.MousePointer(), 3);
    EXPECT_EQ(copy.OffsetX(), 5);
    EXPECT_EQ(copy.OffsetY(), -6);
    EXPECT_EQ(copy.BackColor(), 0x0000FF);
    EXPECT_EQ(copy.BackStyle(), 1);
    EXPECT_EQ(copy.SteppedDelay(), 40);
    EXPECT_FALSE(copy.Enabled());
    EXPECT_EQ(copy.Loops(), 7); // the stored count replaces the file's 4
    EXPECT_EQ(copy.LoopsRemaining(), 7);
}

// Stored values are not clamped the way the setters clamp them. Stretch 9 is taken as the whole
// word, mode 1 plus the AutoSize flag, and DelayLoad -1 reads back as DelayAnimation 1.
TEST(GifViewPersistence, ReadingAppliesStoredValuesAsTheyAre)
{
    PropertyBag bag;
    bag.WriteProperty("GIF", threeFrames(4));
    bag.WriteProperty("DelayLoad", -1);
    bag.WriteProperty("Stretch", 9);
    ucGifView v;
    v.ReadProperties(bag);
    EXPECT_EQ(v.DelayAnimation(), 1);
    EXPECT_EQ(v.Stretch(), 1);
    EXPECT_TRUE(v.AutoSize());
    EXPECT_EQ(v.Loops(), 0); // a bag without "Loops" reads 0 after the load
}

// A GIF entry that fails to parse leaves no frame shown, and the stored Loops of 5 is not applied,
// so Loops stays 0.
TEST(GifViewPersistence, LoopsAreIgnoredWhenTheGifFailsToLoad)
{
    PropertyBag bag;
    bag.WriteProperty("GIF", QByteArray("GIF89a but not really"));
    bag.WriteProperty("Loops", 5);
    ucGifView v;
    v.ReadProperties(bag);
    EXPECT_EQ(v.CurrentFrame(), 0);
    EXPECT_EQ(v.Loops(), 0);
}

// After the tick the control no longer holds the GIF bytes. Reading a bag with no GIF entry then
// clears what was shown, so CurrentFrame drops to 0.
TEST(GifViewPersistence, ABagWithoutAGifLeavesTheControlEmpty)
{
    ucGifView v;
    ASSERT_TRUE(v.LoadAnimatedGIF_Array(threeFrames(0)));
    ucGifViewProbe::tick(v, ucGifViewProbe::timerId(v)); // decoding over: the bytes are released
    PropertyBag bag;
    v.ReadProperties(bag);
    EXPECT_EQ(v.CurrentFrame(), 0);
}

// WriteProperty with a default omits the name when the value equals that default, and removes an
// earlier entry under the same name. ReadProperty returns the caller's default for a missing name.
// Names keep the order in which they were first written.
TEST(PropertyBag, DefaultsAreNotStoredAndMissingNamesReadTheirDefault)
{
    PropertyBag bag;
    bag.WriteProperty("A", 1, 0);
    bag.WriteProperty("B", 0, 0);
    bag.WriteProperty("C", QString("x"));
    EXPECT_EQ(bag.names(), (QStringList{"A", "C"}));
    bag.WriteProperty("A", 0, 0); // back to the default: dropped
    EXPECT_FALSE(bag.contains("A"));
    EXPECT_EQ(bag.ReadProperty("A", 42).toInt(), 42);
    EXPECT_EQ(bag.ReadProperty("C").toString(), "x");
}
