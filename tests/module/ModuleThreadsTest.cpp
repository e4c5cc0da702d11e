// The module used by several threads at once: hosts that scan or open plug-ins on threads of
// their own create instances concurrently, and the audio thread processes blocks while the UI
// thread asks the controller for values, texts and the state. Under ThreadSanitizer a data race
// fails the test.

#include "tests/module/ModuleFixture.h"

#include "public.sdk/source/common/memorystream.h"

#include <atomic>
#include <thread>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace module_test
{
namespace
{

using ModuleThreads = PluginTest;

TEST_F(ModuleThreads, InstancesAreCreatedOnSeveralThreadsAtOnce)
{
    constexpr int kThreads = 4;
    constexpr int kInstancesEach = 10;
    std::atomic<int> made{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(
            [&]
            {
                for (int i = 0; i < kInstancesEach; ++i)
                {
                    PluginSession instance;
                    if (!instance.Start(factory, kLayouts[0])) continue;
                    instance.NoteOn(0);
                    if (instance.Process() == kResultOk) ++made;
                }
            });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(made, kThreads * kInstancesEach);
}

TEST_F(ModuleThreads, ControllerCallsDuringProcessing)
{
    IEditController* controller = session.Controller();
    const double fiveMs = controller->plainParamToNormalized(kAttackTime, 5.0);
    const double fiftyMs = controller->plainParamToNormalized(kAttackTime, 50.0);

    std::atomic<bool> processing{true};
    std::atomic<int> failedBlocks{0};
    std::thread audio(
        [&]
        {
            for (int block = 0; block < 300; ++block)
            {
                // The time parameter's display precision changes on this thread.
                session.Change(kAttackTime, block % 2 == 0 ? fiveMs : fiftyMs);
                session.Change(kBottomLevel, (block % 7) / 7.0);
                if (block % 3 == 0) session.NoteOn(block % 512);
                if (block % 3 == 1) session.NoteOff(0);
                if (session.Process() != kResultOk) ++failedBlocks;
            }
            processing = false;
        });

    int rounds = 0;
    while (processing || rounds == 0)
    {
        String128 text{};
        EXPECT_EQ(controller->getParamStringByValue(kAttackTime, fiveMs, text), kResultOk);
        EXPECT_GE(controller->getParamNormalized(kAttackTime), 0.0);
        EXPECT_EQ(controller->setParamNormalized(kSustainLevel, (rounds % 10) / 10.0), kResultOk);
        ParameterInfo info{};
        EXPECT_EQ(controller->getParameterInfo(3 + kAttackTime, info), kResultOk);
        MemoryStream state;
        EXPECT_EQ(controller->getState(&state), kResultOk);
        EXPECT_EQ(state.getSize(), 124);
        ++rounds;
    }
    audio.join();
    EXPECT_EQ(failedBlocks, 0);
}

}  // namespace
}  // namespace module_test
