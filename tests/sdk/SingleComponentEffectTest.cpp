// The stand-in for the SDK's single-component effect, alone: the interface parts that its
// queryInterface hands out, and the one it refuses.
#include <gtest/gtest.h>

#include "pluginterfaces/vst/ivstmessage.h"
#include "public.sdk/source/vst/vstsinglecomponenteffect.h"
#include "tests/support/InterfaceAnswers.h"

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
    ExpectInterfaceAnswers(*effect, {
                                        {"FUnknown", FUnknown::iid, kResultOk},
                                        {"IPluginBase", IPluginBase::iid, kResultOk},
                                        {"IComponent", IComponent::iid, kResultOk},
                                        {"IAudioProcessor", IAudioProcessor::iid, kResultOk},
                                        {"IEditController", IEditController::iid, kResultOk},
                                        {"IEditController2", IEditController2::iid, kResultOk},
                                        {"IConnectionPoint", IConnectionPoint::iid, kNoInterface},
                                    });
    EXPECT_EQ(effect->release(), 0u);
}

}  // namespace
