/*
 * Checks a cache that takes ownership of bitmaps and answers look-ups by id with a plain pointer.
 * The tests take Remember through its outcomes: the image is stored, is already held, is null, or
 * cannot be stored. Each test builds its own cache, so no entry carries over into the next.
 */
#include "framework/editor/IImageCache.h"

#include "raster/RasterMemBitmap.h"
#include "tests/support/HeapFailureScope.h"

#include <gtest/gtest.h>

namespace
{

std::unique_ptr<RasterMemBitmap> Image()
{
    return RasterMemBitmap::Create(2, 2);
}

TEST(IImageCache, LookupsAnswerTheFirstImageRememberedForAnId)
{
    IImageCache cache;
    EXPECT_EQ(cache.Find(105), nullptr);
    RasterMemBitmap* first = cache.Remember(Image(), 105);
    ASSERT_NE(first, nullptr);
    RasterMemBitmap* other = cache.Remember(Image(), 106);
    RasterMemBitmap* second = cache.Remember(Image(), 105);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(cache.Count(), 3) << "a second entry for an id stays";
    EXPECT_EQ(cache.Find(105), first);
    EXPECT_EQ(cache.Find(106), other);
    EXPECT_EQ(cache.Remember(nullptr, 107), nullptr);
    EXPECT_EQ(cache.Count(), 3);
}

TEST(IImageCache, TheSameImageIsNeverStoredTwice)
{
    // Stored twice, it would be deleted twice when the cache goes (the address sanitizer build
    // reports that).
    IImageCache cache;
    RasterMemBitmap* image = cache.Remember(Image(), 105);
    ASSERT_NE(image, nullptr);
    // This second owner names a bitmap the cache already owns, so Remember must let go of it
    // without deleting. The new id is dropped: the entry stays under 105.
    EXPECT_EQ(cache.Remember(std::unique_ptr<RasterMemBitmap>(image), 108), image);
    EXPECT_EQ(cache.Count(), 1);
    EXPECT_EQ(cache.Find(108), nullptr);
}

TEST(IImageCache, AnImageThatCannotBeStoredIsDeletedAndCountsAsNotLoaded)
{
    // Left to no one, the image would leak (the address sanitizer build reports that).
    IImageCache cache;
    {
        // The inner block ends the failures before the last Remember.
        auto failing = HeapFailureScope::AllRequests();
        EXPECT_EQ(cache.Remember(Image(), 105), nullptr);
        EXPECT_GT(failing.Failures(), 0);
    }
    EXPECT_EQ(cache.Count(), 0);
    EXPECT_EQ(cache.Find(105), nullptr);
    EXPECT_NE(cache.Remember(Image(), 105), nullptr) << "the next load works again";
}

}  // namespace
