#include "raster/RasterPngFromResource.h"

#include "tests/raster/TestResourceModule.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace
{
// The resources are the given module's own: the test program itself holds none of them.
TEST(RasterPngFromResourceWin32, ReadsTheGivenModuleOnly)
{
    ASSERT_NE(TestResourceModule(), nullptr);
    EXPECT_NE(RasterPngFromResource(TestResourceModule(), kRgbaResource), nullptr);
    EXPECT_EQ(RasterPngFromResource(GetModuleHandleA(nullptr), kRgbaResource), nullptr);
}
}  // namespace
