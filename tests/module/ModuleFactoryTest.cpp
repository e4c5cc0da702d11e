// The module's exports and its class factory, as a host sees them after loading the bundle.

#include "tests/module/ModuleFixture.h"

#include "pluginterfaces/gui/iplugview.h"

#include <cstring>
#include <string>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace module_test
{
namespace
{

using ModuleExports = ModuleTest;
using ModuleFactory = ModuleTest;

using EntryFunction = bool(PLUGIN_API*)();
using GetFactoryFunction = IPluginFactory*(PLUGIN_API*)();

// Records are read into memory filled with this, so that a byte the factory leaves unset shows.
constexpr unsigned char kStaleByte = 0xA5;

// Fills the record after it is constructed, so values set by a default constructor are overwritten
// too and can't pass for the factory's work. Writing over the bytes like this is only right for
// plain records without virtual functions or members that own something.
template <typename Record>
Record StaleRecord()
{
    Record record;
    std::memset(static_cast<void*>(&record), kStaleByte, sizeof record);
    return record;
}

// The field holds the text and zeros after it, to its end.
template <typename Unit, size_t N>
::testing::AssertionResult Holds(const Unit (&field)[N], const std::string& text)
{
    // The text must leave room for at least one closing zero: a field of 64 units takes 63 at
    // most.
    if (text.size() >= N) return ::testing::AssertionFailure() << "text longer than the field";
    for (size_t i = 0; i < N; ++i)
    {
        // Past the text every unit is expected to be zero, not just the first. For "1.0.0", units
        // 0 to 4 are the text and all from 5 on must be 0, so a factory that wrote only the
        // terminator would fail on the stale bytes behind it.
        const unsigned expected = i < text.size() ? static_cast<unsigned char>(text[i]) : 0u;
        // Where char is signed, the stale byte 0xA5 reads as -91 and widens to 0xFFFFFFA5; the
        // mask brings it back to 0xA5, or 165, so that it compares and prints as the byte it is.
        const unsigned actual = static_cast<unsigned>(field[i]) & (sizeof(Unit) == 1 ? 0xFFu : 0xFFFFu);
        if (actual != expected)
            return ::testing::AssertionFailure()
                   << "unit " << i << " is " << actual << ", expected " << expected << " of \"" << text << "\"";
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult IsTheClassId(const TUID cid)
{
    // An ID is 16 raw bytes that may include zeros, so a string comparison could stop early. The
    // array parameter is really a pointer, which is why the size comes from TUID and not from cid.
    if (std::memcmp(cid, kClassId, sizeof(TUID)) == 0) return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure() << "class ID";
    for (size_t i = 0; i < sizeof(TUID); ++i) failure << ' ' << (static_cast<unsigned>(cid[i]) & 0xFFu);
    return failure;
}

// The class as every form of class information describes it.
void ExpectTheClass(const PClassInfo& info)
{
    EXPECT_TRUE(IsTheClassId(info.cid));
    EXPECT_EQ(info.cardinality, 0x7FFFFFFF);
    EXPECT_TRUE(Holds(info.category, "Audio Module Class"));
    EXPECT_TRUE(Holds(info.name, "Quorvitan"));
}

// A template because the two newer records share their member names but not the unit type of every
// text field; Holds deduces that type field by field.
template <typename Info>
void ExpectTheClass2(const Info& info)
{
    EXPECT_TRUE(IsTheClassId(info.cid));
    EXPECT_EQ(info.cardinality, 0x7FFFFFFF);
    EXPECT_TRUE(Holds(info.category, "Audio Module Class"));
    EXPECT_TRUE(Holds(info.name, "Quorvitan"));
    EXPECT_EQ(info.classFlags, 2u);
    EXPECT_TRUE(Holds(info.subCategories, "Fx|Dynamics"));
    EXPECT_TRUE(Holds(info.vendor, ""));
    EXPECT_TRUE(Holds(info.version, "1.0.0"));
    EXPECT_TRUE(Holds(info.sdkVersion, "VST 3.6.6"));
}

// Everything the factory tells about the maker and its class.
void ExpectTheDescription(IPluginFactory* factory)
{
    auto info = StaleRecord<PFactoryInfo>();
    // A failed ASSERT returns from this helper only; the calling test goes on with its next
    // statement.
    ASSERT_EQ(factory->getFactoryInfo(&info), kResultOk);
    EXPECT_TRUE(Holds(info.vendor, "Dunmarrow"));
    EXPECT_TRUE(Holds(info.url, QUORVITAN_VENDOR_URL));
    EXPECT_TRUE(Holds(info.email, QUORVITAN_VENDOR_EMAIL));
    EXPECT_EQ(info.flags, 16);

    ASSERT_EQ(factory->countClasses(), 1);
    auto classInfo = StaleRecord<PClassInfo>();
    ASSERT_EQ(factory->getClassInfo(0, &classInfo), kResultOk);
    ExpectTheClass(classInfo);

    // The smart pointer queries the interface and gives its reference back at the end of the
    // scope, so the helper leaves the factory's count as it found it. The test that counts
    // references relies on this.
    FUnknownPtr<IPluginFactory2> factory2(factory);
    ASSERT_TRUE(factory2);
    auto classInfo2 = StaleRecord<PClassInfo2>();
    ASSERT_EQ(factory2->getClassInfo2(0, &classInfo2), kResultOk);
    ExpectTheClass2(classInfo2);

    FUnknownPtr<IPluginFactory3> factory3(factory);
    ASSERT_TRUE(factory3);
    auto classInfoW = StaleRecord<PClassInfoW>();
    ASSERT_EQ(factory3->getClassInfoUnicode(0, &classInfoW), kResultOk);
    ExpectTheClass2(classInfoW);

    // With one class, 1 and -1 are the nearest indices outside the valid range on either side. Any
    // result but kResultOk will do here.
    EXPECT_NE(factory->getClassInfo(1, &classInfo), kResultOk);
    EXPECT_NE(factory2->getClassInfo2(-1, &classInfo2), kResultOk);
}

TEST_F(ModuleExports, EntryPointsAnswerTrueAndChangeNothing)
{
    ASSERT_NE(Export<GetFactoryFunction>("GetPluginFactory"), nullptr);
    const auto initDll = Export<EntryFunction>("InitDll");
    const auto exitDll = Export<EntryFunction>("ExitDll");
    ASSERT_NE(initDll, nullptr);
    ASSERT_NE(exitDll, nullptr);
#ifndef _WIN32
    // The entries that Linux hosts call; the loader has called ModuleEntry already.
    EXPECT_NE(loader->Symbol("ModuleEntry"), nullptr);
    EXPECT_NE(loader->Symbol("ModuleExit"), nullptr);
#endif
    // Two InitDll calls against one ExitDll: the calls are deliberately unbalanced, and the checks
    // below still expect a full description and an instance that starts.
    EXPECT_TRUE(initDll());
    EXPECT_TRUE(initDll());
    EXPECT_TRUE(exitDll());

    // The module still works as before.
    IPtr<IPluginFactory> factory = loader->Factory();
    ASSERT_TRUE(factory);
    ExpectTheDescription(factory);
    PluginSession session;
    EXPECT_TRUE(session.Start(factory, kLayouts[0])) << session.Error();
}

TEST_F(ModuleFactory, DescribesTheMakerAndTheClass)
{
    IPtr<IPluginFactory> factory = loader->Factory();
    ASSERT_TRUE(factory);
    ExpectTheDescription(factory);
}

TEST_F(ModuleFactory, HandsOutTheLiveFactoryAgainAndANewOneAfterTheLastRelease)
{
    const auto getFactory = Export<GetFactoryFunction>("GetPluginFactory");
    // Raw pointers, because a smart pointer would hold and release references of its own and shift
    // the counts read below. The module stays loaded for the whole suite, so a reference leaked by
    // an earlier test would show here as well: with one left over, the releases would answer 2 and
    // 1.
    IPluginFactory* first = getFactory();
    ASSERT_NE(first, nullptr);
    IPluginFactory* second = getFactory();
    EXPECT_EQ(second, first);
    // Two references: the second release leaves none, and destroys the factory.
    EXPECT_EQ(second->release(), 1u);
    EXPECT_EQ(first->release(), 0u);

    // Both earlier pointers are dead by now. The new address isn't compared with the old one,
    // since the allocator may hand out the same memory again.
    IPluginFactory* renewed = getFactory();
    ASSERT_NE(renewed, nullptr);
    // It starts with the one reference it handed out.
    EXPECT_EQ(renewed->addRef(), 2u);
    EXPECT_EQ(renewed->release(), 1u);
    ExpectTheDescription(renewed);
    PluginSession session;
    EXPECT_TRUE(session.Start(renewed, kLayouts[0])) << session.Error();
    session.Stop();
    // Reaches 0 only if the session, once stopped, and the description helper have both returned
    // every reference they took.
    EXPECT_EQ(renewed->release(), 0u);
}

TEST_F(ModuleFactory, CreatesAnInstanceWithItsOnlyReferenceForEachMainInterface)
{
    IPtr<IPluginFactory> factory = loader->Factory();
    ASSERT_TRUE(factory);
    const struct
    {
        const char* name;
        const TUID& iid;
    } cases[] = {
        {"IComponent", IComponent::iid},
        {"IAudioProcessor", IAudioProcessor::iid},
        {"IEditController", IEditController::iid},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        void* object = nullptr;
        ASSERT_EQ(factory->createInstance(kClassId, c.iid, &object), kResultOk);
        ASSERT_NE(object, nullptr);
        auto* unknown = static_cast<FUnknown*>(object);
        // The count can be read only through the results of addRef and release, so the pair shows
        // that it was 1 without changing it.
        EXPECT_EQ(unknown->addRef(), 2u);
        EXPECT_EQ(unknown->release(), 1u);

        // One object answers the other two (each answer adds a reference).
        void* component = nullptr;
        void* processor = nullptr;
        void* controller = nullptr;
        EXPECT_EQ(unknown->queryInterface(IComponent::iid, &component), kResultOk);
        EXPECT_EQ(unknown->queryInterface(IAudioProcessor::iid, &processor), kResultOk);
        EXPECT_EQ(unknown->queryInterface(IEditController::iid, &controller), kResultOk);
        // The three addresses may differ, as each interface can sit at its own place within the
        // object, so they are checked for null and not against each other.
        for (void* part : {component, processor, controller})
        {
            ASSERT_NE(part, nullptr);
            static_cast<FUnknown*>(part)->release();
        }
        // Creation gave one reference and the queries three, making 4; the loop took three back.
        // An answer of 0 shows that all the interfaces share one count.
        EXPECT_EQ(unknown->release(), 0u);
    }
}

TEST_F(ModuleFactory, RefusesOtherClassesAndInterfacesWithNull)
{
    IPtr<IPluginFactory> factory = loader->Factory();
    ASSERT_TRUE(factory);
    char otherClass[sizeof(TUID)];
    std::memcpy(otherClass, kClassId, sizeof otherClass);
    // Only the lowest bit of the sixteenth byte changes, so a factory comparing fewer than all 16
    // bytes would accept this ID.
    otherClass[15] ^= 0x01;
    const char zeroClass[sizeof(TUID)] = {};
    const struct
    {
        const char* name;
        const char* cid;
        const TUID& iid;
    } cases[] = {
        {"a class ID differing in its last byte", otherClass, IComponent::iid},
        {"the zero class ID", zeroClass, IAudioProcessor::iid},
        {"the factory's own interface ID as class", IPluginFactory::iid.toTUID(), IComponent::iid},
        {"the class with an interface it lacks", kClassId, IPlugView::iid},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        int stale = 0;
        // Starts out pointing at a real variable, so the null check passes only if createInstance
        // itself clears the pointer when it refuses.
        void* object = &stale;
        EXPECT_EQ(factory->createInstance(c.cid, c.iid, &object), kNoInterface);
        EXPECT_EQ(object, nullptr);
    }
}

}  // namespace
}  // namespace module_test
