#pragma once

// A plug-in base with trivial host operations, for the tests of IEffectBase.
//
// TestEffect leaves the records as the base makes them and records the calls that reach the
// host side and the hooks in one ordered log. FourParamEffect fills four records the way a
// product does, so that the state layout and clamping can be shown value by value.
//
// ProcessAudioBlock counts its calls without allocating, so the allocation test can render
// through it.

#include "framework/core/IEffectBase.h"

#include <utility>
#include <vector>

class TestEffect : public IEffectBase
{
public:
    enum class Call
    {
        SendParamToHost,
        ParamChanged,
        PresetsChanged,
        RefreshParamControls,
        BeginParamGesture,
        EndParamGesture,
        ShowHostParamMenu,
    };

    struct CallRecord
    {
        Call call;
        int index;
        // The normalised value sent to the host, the record's value when ParamChanged ran, or the
        // menu's x.
        double value;
    };

    // What ProcessAudioBlock does besides counting: null for the base's pass-through.
    using ProcessHook = void (*)(double* const* inputs, double* const* outputs, int frames);

    // The largest number of frames per channel that ProcessAudioBlock keeps a copy of.
    static constexpr int kSeenFrames = 8;
    static constexpr int kSeenChannels = 3;

    explicit TestEffect(const IEffectConfig& config = IEffectConfig()) : IEffectBase(config) {}

    // --- The host side, which the adapter supplies in the product ---

    void BeginParamGesture(int index) override { calls.push_back({Call::BeginParamGesture, index, 0.0}); }
    void SendParamToHost(int index, double normalised) override
    {
        calls.push_back({Call::SendParamToHost, index, normalised});
    }
    void EndParamGesture(int index) override { calls.push_back({Call::EndParamGesture, index, 0.0}); }
    // The x of the point where the menu was asked for, in value.
    void ShowHostParamMenu(int index, int x, int) override
    {
        calls.push_back({Call::ShowHostParamMenu, index, static_cast<double>(x)});
    }
    void ReservedHook3() override {}
    int HostSamplePosition() override { return 0; }
    double HostTempo() override { return 120.0; }
    void HostTimeSignature(int& numerator, int& denominator) override
    {
        numerator = 4;
        denominator = 4;
    }
    void HostTransport(ITransportInfo*) override {}
    void RequestViewResize(int width, int height) override { viewResizes.emplace_back(width, height); }
    bool EmitMidiMessage(ITimedMidiMessage*) override
    {
        ++emittedMidi;
        return false;
    }

    // --- Hooks that the tests watch ---

    void ParamChanged(int index) override
    {
        IEffectBase::ParamChanged(index);
        IParamRecord* record = ParamRecordAt(index);
        calls.push_back({Call::ParamChanged, index, record != nullptr ? record->value : 0.0});
    }
    void PresetsChanged() override
    {
        calls.push_back({Call::PresetsChanged, -1, 0.0});
        IEffectBase::PresetsChanged();
    }
    void RefreshParamControls() override
    {
        calls.push_back({Call::RefreshParamControls, -1, 0.0});
        IEffectBase::RefreshParamControls();
    }
    void ProcessAudioBlock(double* const* inputs, double* const* outputs, int frames) override
    {
        ++processCalls;
        processFrames = frames;
        for (int c = 0; c < kSeenChannels && c < InputLineCount(); ++c)
            for (int j = 0; j < kSeenFrames && j < frames; ++j) seenInputs[c][j] = inputs[c][j];
        if (processHook != nullptr)
            processHook(inputs, outputs, frames);
        else
            IEffectBase::ProcessAudioBlock(inputs, outputs, frames);
    }

    // --- What the tests reach of the base ---

    // The base's own pass-through, not this class's override.
    void BaseProcessAudioBlock(double* const* inputs, double* const* outputs, int frames)
    {
        IEffectBase::ProcessAudioBlock(inputs, outputs, frames);
    }
    // Makes the bypass delay as the host adapter's constructor does.
    void MakeLatencyDelay()
    {
        delete latencyDelay;
        latencyDelay = new ILatencyDelay(InputLineCount(), OutputLineCount());
    }
    // Connects every line, and points each output line at its host buffer (a null list: none).
    void ConnectAll(float* const* hostOutputs)
    {
        for (int i = 0; i < InputLineCount(); ++i) InputLineAt(i)->connected = true;
        for (int i = 0; i < OutputLineCount(); ++i)
        {
            OutputLineAt(i)->connected = true;
            OutputLineAt(i)->hostDestination = hostOutputs != nullptr ? hostOutputs[i] : nullptr;
        }
    }
    // The number of calls of one kind in the log.
    int CountOf(Call call) const
    {
        int count = 0;
        for (const CallRecord& record : calls)
            if (record.call == call) ++count;
        return count;
    }

    double** Inputs() const { return InputPointers(); }
    double** Outputs() const { return OutputPointers(); }
    ILatencyDelay* LatencyDelay() const { return latencyDelay; }
    int32_t BlockLength() const { return blockLength; }
    int32_t Latency() const { return latency; }
    int32_t CurrentPreset() const { return currentPreset; }
    void SetCurrentPreset(int32_t index) { currentPreset = index; }
    bool Bypassed() const { return bypassed; }
    double SampleRate() const { return sampleRate; }

    std::vector<CallRecord> calls;
    // The sizes asked of the host's view, in order.
    std::vector<std::pair<int, int>> viewResizes;
    int emittedMidi = 0;
    int processCalls = 0;
    int processFrames = -1;
    double seenInputs[kSeenChannels][kSeenFrames] = {};
    ProcessHook processHook = nullptr;
};

// Four parameters filled as a product's constructor fills them: a shaped number, a switch, a
// list of three and a number whose range lies below zero.
class FourParamEffect : public TestEffect
{
public:
    enum Param
    {
        kLevel,  // number 0 .. 1000, shape 2.5, default 20
        kHold,   // switch, default 0
        kModel,  // list of three, default 1
        kFloor,  // number -60 .. -0.1, step 0.1, default -60
        kCount,
    };

    static IEffectConfig Config(const char* channels = "2-2", int32_t presets = 1)
    {
        IEffectConfig config;
        config.paramCount = kCount;
        config.presetCount = presets;
        config.channels = channels;
        return config;
    }

    explicit FourParamEffect(const char* channels = "2-2", int32_t presets = 1) : TestEffect(Config(channels, presets))
    {
        ParamRecordAt(kLevel)->InitAsNumber("level", 20.0, 0.0, 1000.0, 1.0, "ms", 2.5);
        ParamRecordAt(kHold)->InitAsSwitch("hold");
        IParamRecord* model = ParamRecordAt(kModel);
        model->type = kParamList;
        model->InitAsNumber("model", 1.0, 0.0, 2.0, 1.0, "", 1.0);
        model->AddCaption(0.0, "[analog 1]", 0.0);
        model->AddCaption(1.0, "[analog 2]", 0.0);
        model->AddCaption(2.0, "[digital]", 0.0);
        ParamRecordAt(kFloor)->InitAsNumber("floor", -60.0, -60.0, -0.1, 0.1, "dB", 1.0);
    }

    void SetValues(double level, double hold, double model, double floor)
    {
        ParamRecordAt(kLevel)->value = level;
        ParamRecordAt(kHold)->value = hold;
        ParamRecordAt(kModel)->value = model;
        ParamRecordAt(kFloor)->value = floor;
    }
};
