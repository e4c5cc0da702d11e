#include "framework/editor/IArgb.h"
#include "framework/editor/ITextStyle.h"
#include "framework/editor/StockColours.h"

#include <gtest/gtest.h>

namespace
{

// The packed word is worked out unsigned: an alpha of 255 in the top byte overflows a signed word,
// which the compiler would refuse here.
static_assert(IArgb{255, 255, 255, 255}.Packed() == 0xFFFFFFFFu, "alpha 255 packs into the top byte");

TEST(IArgb, PacksAlphaRedGreenBlueFromTheTopByteDown)
{
    struct Case
    {
        IArgb colour;
        uint32_t packed;
    };
    for (const Case& c :
         {Case{{255, 255, 255, 255}, 0xFFFFFFFFu}, Case{{128, 1, 2, 3}, 0x80010203u}, Case{{0, 0, 0, 0}, 0u},
          Case{StockColours::orange, 0xFFFF7F00u}, Case{{256 + 7, -1, 0, 0}, 0x07FF0000u}})
    {
        SCOPED_TRACE(testing::Message() << std::hex << c.packed);
        EXPECT_EQ(c.colour.Packed(), c.packed);
    }
}

// A style copied while the module's static values are built: the default colours must already be
// set, whatever order the compiler chose for the static values of the module.
const ITextStyle styleMadeAtLoad;

TEST(IArgb, DefaultColoursAreSetBeforeAnyStyleCopiesThem)
{
    EXPECT_EQ(styleMadeAtLoad.colour.Packed(), 0xFF000000u);
    EXPECT_EQ(styleMadeAtLoad.entryBackground.Packed(), 0xFFFFFFFFu);
    EXPECT_EQ(styleMadeAtLoad.entryForeground.Packed(), 0xFF000000u);
    for (const IArgb& stock : {StockColours::grey, StockColours::black, StockColours::orange, StockColours::red,
                               StockColours::white, StockColours::green, StockColours::yellow, StockColours::blue})
        EXPECT_EQ(stock.alpha, 255);
}

}  // namespace
