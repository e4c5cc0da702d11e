// Host calls that run out of memory: no C++ exception leaves through them, they answer
// kOutOfMemory (createView: no view), and the object is as it was before the call, so that the
// host may try again.

#include "tests/framework/vst3/AdapterFixture.h"

#include "tests/support/AllocationCounter.h"
#include "tests/support/HeapFailureScope.h"
#include "tests/support/NewFailureScope.h"
#include "tools/host/TestParameterChanges.h"
#include "tools/host/TruncatedStream.h"

#include "pluginterfaces/gui/iplugview.h"

#include <string>
#include <vector>

namespace adapter_test
{
namespace
{

using Stream = host::TruncatedStream;
using PastEnd = host::TruncatedStream::PastEnd;

class AdapterOutOfMemory : public AdapterTest
{
protected:
    // A whole life of a plug-in once, so that what the SDK makes once per process exists before
    // the tests count live blocks.
    void WarmUp()
    {
        auto* warm = new TestPlugin;
        warm->initialize(context);
        warm->terminate();
        warm->release();
    }

    // What a refused initialize leaves of the plug-in: no bus, no parameter, and the host context
    // with the references it had.
    void ExpectNothingMade(TestPlugin* made, int32 contextReferences)
    {
        for (MediaType type : {kAudio, kEvent})
            for (BusDirection direction : {kInput, kOutput})
                EXPECT_EQ(made->getBusCount(type, direction), 0) << "a bus was left";
        EXPECT_EQ(made->getParameterCount(), 0) << "a parameter was left";
        EXPECT_EQ(context->RefCount(), contextReferences) << "the context was kept";
    }

    std::vector<double> Values()
    {
        std::vector<double> values;
        for (int i = 0; i < TestPlugin::kPlainCount; ++i) values.push_back(Value(i));
        return values;
    }
};

// Each allocation that initialize makes fails once, in turn, until initialize needs no more.
TEST_F(AdapterOutOfMemory, InitializeWithoutMemoryMakesNothingAndCanBeTriedAgain)
{
    if (!kNewIsReplaced) GTEST_SKIP() << "operator new cannot be made to fail in this build";
    WarmUp();
    const int32 contextReferences = context->RefCount();
    int refused = 0;
    for (int n = 1;; ++n)
    {
        SCOPED_TRACE("allocation " + std::to_string(n) + " fails");
        const int liveBefore = LiveNewBlocks();
        auto* made = new TestPlugin;
        tresult result = kResultOk;
        {
            auto failing = NewFailureScope::NthCall(n);
            result = made->initialize(context);
        }
        if (result == kResultOk)
        {
            made->terminate();
            made->release();
            break;
        }
        ++refused;
        EXPECT_EQ(result, kOutOfMemory);
        ExpectNothingMade(made, contextReferences);

        EXPECT_EQ(made->initialize(context), kResultOk) << "a later initialize was refused";
        EXPECT_EQ(made->getParameterCount(), 3 + TestPlugin::kPlainCount);
        EXPECT_EQ(made->getBusCount(kAudio, kInput), 1);
        made->terminate();
        made->release();
        EXPECT_EQ(LiveNewBlocks(), liveBefore) << "a half-made bus or parameter leaked";
    }
    EXPECT_GT(refused, 5) << "fewer allocations failed than initialize makes";
}

// The first initialize captures the values into preset 0. When that cannot be had (the
// framework's heap refuses the state block, or the plug-in's state format runs out of memory),
// initialize fails as a whole, and no preset is left that would restore an empty capture.
TEST_F(AdapterOutOfMemory, InitializeWhosePresetCannotCaptureMakesNothing)
{
    const struct
    {
        const char* what;
        bool heapRefuses;
    } cases[] = {
        {"the state block cannot grow", true},
        {"the state format throws", false},
    };
    const int32 contextReferences = context->RefCount();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Make(TestPlugin::Options());
        plugin->writeStateThrows = !c.heapRefuses;
        tresult result = kResultOk;
        {
            auto failing = c.heapRefuses ? HeapFailureScope::AllRequests() : HeapFailureScope::CountOnly();
            result = component->initialize(context);
        }
        EXPECT_EQ(result, kOutOfMemory);
        ExpectNothingMade(plugin, contextReferences);
        const IPresetSlot* preset = plugin->PresetAt(0);
        EXPECT_FALSE(preset->initialised);
        EXPECT_STREQ(preset->name, "empty");
        EXPECT_EQ(preset->chunk.Size(), 0);

        // Tried again with memory: the preset captures the values and later brings them back.
        Initialize();
        EXPECT_STREQ(preset->name, "user preset 1");
        ASSERT_EQ(controller->setParamNormalized(TestPlugin::kLevel, 1.0), kResultOk);
        ASSERT_EQ(SetUpProcessing(kSample32, 64), kResultOk);
        host::TestParameterChanges changes;
        changes.AddChange(kPresetParamId, 0, 0.0);
        host::ProcessBlock flush;
        flush.SetParameterChanges(&changes);
        Process(flush);
        EXPECT_EQ(Value(TestPlugin::kLevel), 20.0) << "the preset did not restore the captured value";
    }
}

TEST_F(AdapterOutOfMemory, ViewWithoutMemoryIsNotMadeAndHoldsNothing)
{
    if (!kNewIsReplaced) GTEST_SKIP() << "operator new cannot be made to fail in this build";
    Initialize();
    const int32 references = plugin->getRefCount();
    int refused = 0;
    for (int n = 1;; ++n)
    {
        SCOPED_TRACE("allocation " + std::to_string(n) + " fails");
        const int liveBefore = LiveNewBlocks();
        IPlugView* view = nullptr;
        {
            auto failing = NewFailureScope::NthCall(n);
            view = controller->createView(ViewType::kEditor);
        }
        if (view != nullptr)
        {
            view->release();
            break;
        }
        ++refused;
        EXPECT_EQ(plugin->getRefCount(), references) << "a view that the host never got holds the plug-in";
        EXPECT_EQ(LiveNewBlocks(), liveBefore) << "the view leaked";
    }
    EXPECT_EQ(refused, 2) << "the view and its place among the open views";
    EXPECT_EQ(plugin->getRefCount(), references);
}

// A plug-in that runs in mono too gets new buses for a mono arrangement; each allocation of them
// fails once, in turn, until the arrangement needs no more.
TEST_F(AdapterOutOfMemory, BusArrangementWithoutMemoryKeepsTheBuses)
{
    if (!kNewIsReplaced) GTEST_SKIP() << "operator new cannot be made to fail in this build";
    TestPlugin::Options options;
    options.channels = "1-1 2-2";
    Make(options);
    Initialize();
    const auto arrangements = [this]
    {
        std::vector<SpeakerArrangement> found;
        for (BusDirection direction : {kInput, kOutput})
        {
            SpeakerArrangement arrangement = 0;
            EXPECT_EQ(processor->getBusArrangement(direction, 0, arrangement), kResultOk);
            found.push_back(arrangement);
        }
        return found;
    };
    const std::vector<SpeakerArrangement> stereo = {SpeakerArr::kStereo, SpeakerArr::kStereo};
    ASSERT_EQ(arrangements(), stereo);
    int refused = 0;
    for (int n = 1;; ++n)
    {
        SCOPED_TRACE("allocation " + std::to_string(n) + " fails");
        const int liveBefore = LiveNewBlocks();
        SpeakerArrangement input = SpeakerArr::kMono;
        SpeakerArrangement output = SpeakerArr::kMono;
        tresult result = kResultOk;
        bool thrown = false;
        {
            auto failing = NewFailureScope::NthCall(n);
            try
            {
                result = processor->setBusArrangements(&input, 1, &output, 1);
            }
            catch (const std::bad_alloc&)
            {
                thrown = true;
            }
        }
        ASSERT_FALSE(thrown) << "the allocation failure went through the host's call";
        if (result == kResultOk) break;
        ++refused;
        EXPECT_EQ(result, kOutOfMemory);
        EXPECT_EQ(arrangements(), stereo) << "a bus was replaced";
        EXPECT_EQ(LiveNewBlocks(), liveBefore) << "a new bus leaked";
    }
    EXPECT_GE(refused, 2) << "fewer allocations failed than the two new buses take";
    EXPECT_EQ(arrangements(), (std::vector<SpeakerArrangement>{SpeakerArr::kMono, SpeakerArr::kMono}));
}

// A plug-in's state operations, or the state blocks, that run out of memory part-way.
TEST_F(AdapterOutOfMemory, StateCallsWithoutMemoryLeaveValuesAndBypass)
{
    Initialize();
    const std::vector<uint8> defaults = [this]
    {
        Stream stream({}, 1 << 16, PastEnd::kFails);
        EXPECT_EQ(controller->getState(&stream), kResultOk);
        return stream.Bytes();
    }();

    enum class Failure
    {
        kReadingApplies,
        kWritingThrows,
        kHeapRefuses,
    };
    const struct
    {
        const char* what;
        Failure failure;
    } cases[] = {
        {"reading throws after it applied the values", Failure::kReadingApplies},
        {"writing throws", Failure::kWritingThrows},
        {"the state block cannot grow", Failure::kHeapRefuses},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Make(TestPlugin::Options());
        Initialize();
        for (int i = 0; i < TestPlugin::kPlainCount; ++i) ASSERT_EQ(controller->setParamNormalized(i, 1.0), kResultOk);
        ASSERT_EQ(controller->setParamNormalized(kBypassParamId, 1.0), kResultOk);
        const std::vector<double> before = Values();

        plugin->readStateThrows = c.failure == Failure::kReadingApplies;
        plugin->writeStateThrows = c.failure == Failure::kWritingThrows;
        Stream restore(defaults, PastEnd::kFails);
        tresult restored = kResultOk;
        {
            auto failing =
                c.failure == Failure::kHeapRefuses ? HeapFailureScope::AllRequests() : HeapFailureScope::CountOnly();
            restored = controller->setState(&restore);
        }
        EXPECT_EQ(restored, kOutOfMemory);
        EXPECT_EQ(Values(), before);
        EXPECT_TRUE(plugin->Bypassed());

        plugin->readStateThrows = false;
        plugin->writeStateThrows = c.failure == Failure::kWritingThrows;
        Stream save({}, 1 << 16, PastEnd::kFails);
        tresult saved = kResultOk;
        {
            auto failing =
                c.failure == Failure::kHeapRefuses ? HeapFailureScope::AllRequests() : HeapFailureScope::CountOnly();
            saved = controller->getState(&save);
        }
        if (c.failure == Failure::kReadingApplies)
        {
            EXPECT_EQ(saved, kResultOk) << "only reading runs out of memory";
            continue;
        }
        EXPECT_EQ(saved, kOutOfMemory);
        EXPECT_TRUE(save.Bytes().empty()) << "a part of the state was written";
    }
}

}  // namespace
}  // namespace adapter_test
