#pragma once

// One TestPlugin per test, made, initialised and released the way a host does: on the heap,
// reference counted, reached through the interfaces that queryInterface hands out, with a host
// context that answers IHostApplication. Every block goes through Process, which also checks
// that the plug-in wrote no sample outside the block.

#include "tests/framework/vst3/TestPlugin.h"

#include "tools/host/HostContext.h"
#include "tools/host/ProcessBlock.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace adapter_test
{

using namespace Steinberg;
using namespace Steinberg::Vst;

// A text from the plug-in, one byte per UTF-16 unit (the texts under test are ASCII).
inline std::string Narrow(const TChar* text)
{
    std::string narrow;
    for (int i = 0; i < 128 && text[i] != 0; ++i) narrow += static_cast<char>(text[i] & 0xFF);
    return narrow;
}

// A terminated UTF-16 text for the plug-in.
inline std::vector<TChar> Wide(const std::string& text)
{
    std::vector<TChar> wide;
    for (char c : text) wide.push_back(static_cast<TChar>(static_cast<unsigned char>(c)));
    wide.push_back(0);
    return wide;
}

// The little-endian double of stored state at a byte position.
inline double DoubleAt(const std::vector<uint8>& bytes, size_t position)
{
    uint64_t bits = 0;
    for (size_t k = 0; k < 8; ++k) bits |= static_cast<uint64_t>(bytes[position + k]) << (8 * k);
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The normalised value of a plain one for a record with this range and shape.
inline double Normalised(double plain, double min, double max, double shape)
{
    return std::pow((plain - min) / (max - min), 1.0 / shape);
}

class AdapterTest : public ::testing::Test
{
protected:
    AdapterTest() { Make(TestPlugin::Options()); }
    ~AdapterTest() override { Drop(); }

    // Replaces the plug-in by a new, uninitialised one.
    void Make(const TestPlugin::Options& options)
    {
        Drop();
        plugin = new TestPlugin(options);
        component = Query<IComponent>();
        processor = Query<IAudioProcessor>();
        controller = Query<IEditController>();
    }

    template <typename Interface>
    IPtr<Interface> Query()
    {
        Interface* part = nullptr;
        EXPECT_EQ(plugin->queryInterface(Interface::iid, reinterpret_cast<void**>(&part)), kResultOk);
        return owned(part);
    }

    void Initialize() { ASSERT_EQ(component->initialize(context), kResultOk); }

    tresult SetUpProcessing(int32 sampleSize, int32 maxFrames, double rate = 44100.0, int32 mode = kRealtime)
    {
        ProcessSetup setup{mode, sampleSize, maxFrames, rate};
        return processor->setupProcessing(setup);
    }

    // Activates every bus that asks for it, as a host does after initialize (a bus starts
    // inactive; its default-active flag only asks the host to activate it).
    void ActivateDefaultBuses()
    {
        for (MediaType type : {kAudio, kEvent})
            for (BusDirection direction : {kInput, kOutput})
                for (int32 i = 0; i < component->getBusCount(type, direction); ++i)
                {
                    BusInfo info{};
                    ASSERT_EQ(component->getBusInfo(type, direction, i, info), kResultOk);
                    if ((info.flags & BusInfo::kDefaultActive) != 0)
                    {
                        ASSERT_EQ(component->activateBus(type, direction, i, true), kResultOk);
                    }
                }
    }

    // Initialised, buses activated, set up and active, as before a host's first block.
    void Prepare(int32 sampleSize, int32 maxFrames)
    {
        Initialize();
        ActivateDefaultBuses();
        ASSERT_EQ(SetUpProcessing(sampleSize, maxFrames), kResultOk);
        ASSERT_EQ(component->setActive(true), kResultOk);
        plugin->ClearLogs();
    }

    void Process(host::ProcessBlock& block)
    {
        EXPECT_EQ(processor->process(block.Data()), kResultOk);
        EXPECT_TRUE(block.GuardsIntact()) << "a sample outside the block was written";
    }

    // A sample of a channel of bus 0, whatever the block's sample size.
    static double Output(host::ProcessBlock& block, int32 channel, int32 frame)
    {
        if (const Sample64* samples = block.Output64(0, channel)) return samples[frame];
        return block.Output32(0, channel)[frame];
    }
    static const void* OutputBuffer(host::ProcessBlock& block, int32 channel)
    {
        if (const Sample64* samples = block.Output64(0, channel)) return samples;
        return block.Output32(0, channel);
    }
    static const void* InputBuffer(host::ProcessBlock& block, int32 channel)
    {
        if (const Sample64* samples = block.Input64(0, channel)) return samples;
        return block.Input32(0, channel);
    }

    double Normalized(ParamID id) { return controller->getParamNormalized(id); }
    double Value(int index) { return plugin->ParamRecordAt(index)->value; }

    TestPlugin* plugin = nullptr;
    IPtr<IComponent> component;
    IPtr<IAudioProcessor> processor;
    IPtr<IEditController> controller;
    IPtr<host::HostContext> context = owned(new host::HostContext);

private:
    void Drop()
    {
        if (plugin == nullptr) return;
        component = nullptr;
        processor = nullptr;
        controller = nullptr;
        plugin->terminate();
        plugin->release();
        plugin = nullptr;
    }
};

}  // namespace adapter_test
