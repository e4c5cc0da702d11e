/*
 * Exercises a growable list of untyped pointers: reading by index, inserting, growing and deleting
 * items. The storage tests fill it with addresses of ints, while the deletion tests hand it
 * objects made with new, because those are destroyed through the list. A HeapFailureScope opened
 * after the setup counts or refuses the list's heap requests from then on, which ties each growth
 * to a known item.
 */
#include "framework/core/PointerList.h"

#include "framework/core/GrowString.h"
#include "tests/support/HeapFailureScope.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Only the addresses matter: distinct objects let a test tell which pointer sits at which index,
// and the ints are never read.
int itemA;
int itemB;
int itemC;
int itemP;

std::vector<void*> ItemsOf(const PointerList& list)
{
    std::vector<void*> items;
    for (int32_t i = 0; i < list.Count(); ++i) items.push_back(list.Get(i));
    return items;
}

class PointerListOfTwo : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(list.Add(&itemA));
        ASSERT_TRUE(list.Add(&itemB));
    }

    PointerList list;
};

TEST(PointerList, EmptyListYieldsNothing)
{
    const PointerList list;
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Get(0), nullptr);
    EXPECT_EQ(list.Get(-1), nullptr);
}

TEST_F(PointerListOfTwo, GetAnswersNullOutsideTheList)
{
    EXPECT_EQ(list.Get(0), &itemA);
    EXPECT_EQ(list.Get(1), &itemB);
    EXPECT_EQ(list.Get(2), nullptr);
    EXPECT_EQ(list.Get(-1), nullptr);
}

// An index below 0 acts as 0 and one past the end acts as the count, so with two items -3 puts the
// new one first and 99 appends it, just as 2 does.
TEST(PointerList, InsertAtClampsTheIndex)
{
    struct Case
    {
        int32_t index;
        std::vector<void*> expected;
    };
    const Case cases[] = {
        {-3, {&itemP, &itemA, &itemB}}, {0, {&itemP, &itemA, &itemB}},  {1, {&itemA, &itemP, &itemB}},
        {2, {&itemA, &itemB, &itemP}},  {99, {&itemA, &itemB, &itemP}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "index " << c.index);
        PointerList inserted;
        inserted.Add(&itemA);
        inserted.Add(&itemB);
        EXPECT_EQ(inserted.InsertAt(c.index, &itemP), &itemP);
        EXPECT_EQ(ItemsOf(inserted), c.expected);
    }
}

TEST_F(PointerListOfTwo, FailedGrowthStoresNothing)
{
    // Fill the first block (500 pointers) so that the next item needs a new one.
    while (list.Count() < 500) ASSERT_TRUE(list.Add(&itemC));
    const std::vector<void*> before = ItemsOf(list);

    auto heap = HeapFailureScope::AllRequests();
    EXPECT_FALSE(list.Add(&itemP));
    EXPECT_EQ(list.InsertAt(0, &itemP), nullptr);
    // Item 501 does not fit in the full first block, so both calls need the heap; together they
    // make four failed requests, not one each.
    EXPECT_EQ(heap.Failures(), 4);
    EXPECT_EQ(ItemsOf(list), before);
}

TEST(PointerList, OneBlockHoldsFiveHundredPointers)
{
    PointerList list;
    auto heap = HeapFailureScope::CountOnly();
    for (int i = 0; i < 500; ++i) list.Add(&itemA);
    EXPECT_EQ(heap.Requests(), 1);
    list.Add(&itemB);
    EXPECT_EQ(heap.Requests(), 2);
    EXPECT_EQ(list.Count(), 501);
    EXPECT_EQ(list.Get(500), &itemB);
}

// An item that records the order in which items are destroyed.
struct Tracked
{
    // The log is held by reference, so the vector must outlive every Tracked that writes to it.
    explicit Tracked(int id, std::vector<int>& log) : id(id), log(log) {}
    ~Tracked() { log.push_back(id); }
    int id;
    std::vector<int>& log;
};

TEST(PointerListDeleteAllOwned, DeletesLastFirstAndKeepsTheBlock)
{
    std::vector<int> destroyed;
    PointerList list;
    for (int id = 1; id <= 3; ++id) list.Add(new Tracked(id, destroyed));

    // The list knows its items only as void pointers, so the caller has to name the type whose
    // destructor is to run.
    list.DeleteAllOwned<Tracked>();
    EXPECT_EQ(destroyed, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Get(0), nullptr);

    // The block stays: the list takes an item again without the heap.
    auto heap = HeapFailureScope::AllRequests();
    EXPECT_TRUE(list.Add(&itemA));
    EXPECT_EQ(heap.Requests(), 0);
}

class PointerListOfTexts : public testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* text : {"a", "b", "c"}) list.Add(new GrowString(text));
    }

    // Frees the texts a test has left in the list, also when a failed assertion ended that test
    // early.
    void TearDown() override { list.DeleteAllOwned<GrowString>(); }

    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (int32_t i = 0; i < list.Count(); ++i)
            texts.emplace_back(static_cast<const GrowString*>(list.Get(i))->Text());
        return texts;
    }

    PointerList list;
};

TEST_F(PointerListOfTexts, DeleteAtRemovesOneTextAndMovesTheRestDown)
{
    list.DeleteAt(1);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"a", "c"}));
    // "c" has moved from index 2 to 1, so the same index now removes it.
    list.DeleteAt(1);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"a"}));
    list.DeleteAt(0);
    EXPECT_EQ(list.Count(), 0);
    // Index 0 is already outside an empty list; the count must stay 0 and not drop to -1.
    list.DeleteAt(0);
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(PointerListOfTexts, DeleteAtIgnoresAnIndexOutsideTheList)
{
    for (const int32_t index : {-1, 3, 100})
    {
        list.DeleteAt(index);
        EXPECT_EQ(Texts(), (std::vector<std::string>{"a", "b", "c"})) << "index " << index;
    }
}

}  // namespace
