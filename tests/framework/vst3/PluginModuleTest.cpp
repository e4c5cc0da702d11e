// The module's factory and its creation path when memory runs out: the host gets a whole factory
// or none, and a complete instance or none; nothing is left behind.

#include "framework/vst3/PluginModule.h"
#include "product/Quorvitan.h"
#include "public.sdk/source/main/pluginfactory.h"

#include "tests/product/QuorvitanFixture.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/HeapFailureScope.h"
#include "tests/support/NewFailureScope.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using namespace Steinberg;

// Each allocation of the factory's making fails in turn, until it needs no more.
TEST(PluginModule, FactoryThatCannotRegisterItsClassIsNotHandedOut)
{
    if (!kNewIsReplaced) GTEST_SKIP() << "operator new cannot be made to fail in this build";
    ASSERT_EQ(gPluginFactory, nullptr) << "an earlier test kept the factory";
    int refused = 0;
    for (int n = 1;; ++n)
    {
        SCOPED_TRACE("allocation " + std::to_string(n) + " fails");
        const int liveBefore = LiveNewBlocks();
        IPluginFactory* factory = nullptr;
        {
            auto failing = NewFailureScope::NthCall(n);
            factory = GetPluginFactory();
        }
        if (factory != nullptr)
        {
            EXPECT_EQ(factory->countClasses(), 1);
            factory->release();
            break;
        }
        ++refused;
        EXPECT_EQ(gPluginFactory, nullptr) << "the module keeps a factory that the host never got";
        EXPECT_EQ(LiveNewBlocks(), liveBefore) << "the factory leaked";
    }
    EXPECT_EQ(refused, 2) << "the factory and the entry of its class";
    EXPECT_EQ(gPluginFactory, nullptr);
}

// An instance whose construction ran out of memory part-way is never handed out: the creation
// function answers an instance that works, or null.
TEST(PluginModule, CreationHandsOutCompleteInstancesOnly)
{
    host::HostContext context;
    int made = 0;
    int refused = 0;
    for (int n = 1;; ++n)
    {
        SCOPED_TRACE("heap requests from " + std::to_string(n) + " on fail");
        FUnknown* instance = nullptr;
        int failures = 0;
        {
            auto failing = HeapFailureScope::FromRequest(n);
            instance = FactoryCreate(nullptr);
            failures = failing.Failures();
        }
        if (instance == nullptr)
        {
            ++refused;
            continue;
        }
        ++made;
        Vst::IAudioProcessor* processor = nullptr;
        ASSERT_EQ(instance->queryInterface(Vst::IAudioProcessor::iid, reinterpret_cast<void**>(&processor)), kResultOk);
        quorvitan_test::ExpectItRendersANote(*static_cast<Quorvitan*>(static_cast<IEffectVST3*>(processor)), &context);
        processor->release();
        EXPECT_EQ(instance->release(), 0u);
        if (failures == 0) break;
    }
    EXPECT_GT(refused, 0) << "no failure reached what an instance needs";
    // Every refusal from some request on reaches the editor, which is made last and needs all of
    // its memory: only the run without a refusal hands out an instance.
    EXPECT_EQ(made, 1);
}

}  // namespace
