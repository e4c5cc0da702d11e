// The stand-in for the SDK's single-component effect, alone: the interface parts that its
// queryInterface hands out, and the one it refuses.
#include <gtest/gtest.h>

#include "pluginterfaces/vst/ivstmessage.h"
#include "public.sdk/source/vst/vstsinglecomponenteffect.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{

// The least a plug-in adds to the base.
class MinimalEffect : public SingleComponentEffect
{
};

TEST(SingleComponentEffect, HandsOutItsPartsButNoConnectionPoint)
{
    auto* effect = new MinimalEffect;
    const struct
    {
        const char* name;
        const TUID& iid;
        tresult result;
    } cases[] = {
        {"FUnknown", FUnknown::iid, kResultOk},
        {"IPluginBase", IPluginBase::iid, kResultOk},
        {"IComponent", IComponent::iid, kResultOk},
        {"IAudioProcessor", IAudioProcessor::iid, kResultOk},
        {"IEditController", IEditController::iid, kResultOk},
        {"IEditController2", IEditController2::iid, kResultOk},
        {"IConnectionPoint", IConnectionPoint::iid, kNoInterface},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const int32 before = effect->getRefCount();
        int notAPart = 0;
        void* part = &notAPart;
        EXPECT_EQ(effect->queryInterface(c.iid, &part), c.result);
        if (c.result != kResultOk)
        {
            EXPECT_EQ(part, nullptr);
            EXPECT_EQ(effect->getRefCount(), before);
            continue;
        }
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(effect->getRefCount(), before + 1);
        EXPECT_EQ(static_cast<FUnknown*>(part)->release(), static_cast<uint32>(before)) << "the parts share one count";
    }
    EXPECT_EQ(effect->release(), 0u);
}

}  // namespace
