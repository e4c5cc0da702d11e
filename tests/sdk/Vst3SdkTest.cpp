// The SDK library as we build it: its stream and identifier helpers work in both builds.
#include <gtest/gtest.h>

#include "base/source/fstreamer.h"
#include "pluginterfaces/base/funknown.h"
#include "public.sdk/source/common/memorystream.h"

using namespace Steinberg;

// The values are read back through a second streamer on the same stream, so both the stored bytes
// and the shared position are under test.
TEST(Vst3Sdk, MemoryStreamRoundTripsLittleEndianValues)
{
    MemoryStream stream;
    IBStreamer writer(&stream, kLittleEndian);
    ASSERT_TRUE(writer.writeDouble(20.0));
    ASSERT_TRUE(writer.writeInt32(-7));
    // Eight bytes of double and four of int32, with no padding between them.
    EXPECT_EQ(stream.getSize(), 12);

    const auto* bytes = reinterpret_cast<const unsigned char*>(stream.getData());
    // 20.0 is 0x4034000000000000 as an IEEE double, so in little-endian order its two top bytes
    // come last.
    EXPECT_EQ(bytes[6], 0x34);
    EXPECT_EQ(bytes[7], 0x40);

    int64 pos = -1;
    // Writing left the position at byte 12; without this seek the reader would start at the end.
    ASSERT_EQ(stream.seek(0, IBStream::kIBSeekSet, &pos), kResultOk);
    IBStreamer reader(&stream, kLittleEndian);
    double d = 0;
    int32 i = 0;
    ASSERT_TRUE(reader.readDouble(d));
    ASSERT_TRUE(reader.readInt32(i));
    EXPECT_EQ(d, 20.0);
    EXPECT_EQ(i, -7);
    EXPECT_FALSE(reader.readInt32(i));
}

TEST(Vst3Sdk, FuidComparesByAllSixteenBytes)
{
    const FUID a(0x0DE7AEF2, 0xDE004E4F, 0x5A75776F, 0x5A757161);
    FUID b(0x0DE7AEF2, 0xDE004E4F, 0x5A75776F, 0x5A757161);
    EXPECT_TRUE(a == b);
    // Only the last bit differs, so a comparison that stopped short would miss it.
    b = FUID(0x0DE7AEF2, 0xDE004E4F, 0x5A75776F, 0x5A757162);
    EXPECT_FALSE(a == b);
}
