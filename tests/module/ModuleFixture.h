#pragma once

// Fixtures of the module's integration tests: the real module, loaded from its bundle once per
// test suite the way hosts load it, and one plug-in instance per test, set up as a host does.

#include "tests/module/PluginSession.h"
#include "tools/host/ModuleLoader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace module_test
{

// The ways a host hands audio over; test names take the last field.
inline constexpr BufferLayout kLayouts[] = {
    {Steinberg::Vst::kSample32, false, "Float32"},
    {Steinberg::Vst::kSample32, true, "Float32InPlace"},
    {Steinberg::Vst::kSample64, false, "Float64"},
    {Steinberg::Vst::kSample64, true, "Float64InPlace"},
};

inline void PrintTo(const BufferLayout& layout, std::ostream* out)
{
    *out << layout.name;
}

// Gains are compared to what single precision keeps of them.
constexpr double kGainTolerance = 1e-6;

class ModuleTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        loader = new host::ModuleLoader;
        loader->LoadBundle(QUORVITAN_BUNDLE_DIR);
    }
    static void TearDownTestSuite()
    {
        delete loader;
        loader = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(loader->IsLoaded()) << loader->Error(); }

    // An export of the module, as the function type it has.
    template <typename Function>
    static Function Export(const char* name)
    {
        return reinterpret_cast<Function>(loader->Symbol(name));
    }

    inline static host::ModuleLoader* loader = nullptr;
};

// One instance, initialized and processing 512-frame blocks at 44100 Hz.
class PluginTest : public ModuleTest
{
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        if (HasFatalFailure()) return;
        factory = loader->Factory();
        ASSERT_TRUE(factory) << loader->Error();
        StartAfresh();
    }
    void TearDown() override
    {
        session.Stop();
        factory = nullptr;
    }

    virtual BufferLayout LayoutUnderTest() const { return kLayouts[0]; }

    // Replaces the instance by a new one, for the next case of a table.
    void StartAfresh() { ASSERT_TRUE(session.Start(factory, LayoutUnderTest())) << session.Error(); }

    // Renders blocks and answers the gain of every frame: the left output over the left input.
    // Every block must answer kResultOk, give the right channel the same gain and leave the guard
    // samples around the buffers as they were.
    std::vector<double> Render(int blocks = 1)
    {
        std::vector<double> gains;
        for (int b = 0; b < blocks; ++b)
        {
            EXPECT_EQ(session.Process(), Steinberg::kResultOk) << "block " << b;
            EXPECT_TRUE(session.Block().GuardsIntact()) << "block " << b;
            for (Steinberg::int32 i = 0; i < PluginSession::kBlockFrames; ++i)
            {
                const double gain = session.Output(0, i) / kLeftInput;
                const double right = session.Output(1, i);
                if (std::abs(right - gain * kRightInput) > kGainTolerance)
                {
                    ADD_FAILURE() << "block " << b << " frame " << i << ": left gain " << gain << ", right output "
                                  << right;
                    break;
                }
            }
            for (Steinberg::int32 i = 0; i < PluginSession::kBlockFrames; ++i)
                gains.push_back(session.Output(0, i) / kLeftInput);
        }
        return gains;
    }

    Steinberg::IPtr<Steinberg::IPluginFactory> factory;
    PluginSession session;
};

}  // namespace module_test
