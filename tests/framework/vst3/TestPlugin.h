#pragma once

// A small plug-in over the VST 3 adapter, for the adapter's integration tests and benchmark. The
// tests drive it only through the VST 3 interfaces, as a host does, and read back what reached
// the plug-in's hooks.
//
// Its ProcessAudioBlock multiplies every input channel by kGain, so that a rendered block tells
// itself from a bypassed one (which passes the input through unchanged). It records the calls
// that reach its hooks: ParamChanged (with the sample rate and block length it sees), HandleMidiMessage (the messages), ProcessAudioBlock (the
// pointers and frame count it got), ResetProcessing, ActivationChanged, HostConnected and the
// editor hooks. Its state operations can be made to throw std::bad_alloc once. The audio
// thread's hooks record into logs of fixed room, so that the plug-in allocates nothing while it
// renders; they run under the plug-in lock (inside process), and the tests read the logs only
// while no block runs.
//
// Its editor is a ProbeCanvas: one logging control per parameter, and a window that records its
// opening and closing.

#include "framework/core/TextField.h"
#include "framework/vst3/IEffectVST3.h"
#include "tests/framework/editor/ProbeCanvas.h"
#include "tests/support/FixedLog.h"

#include <algorithm>
#include <new>
#include <vector>

// Which parameter records a TestPlugin has (see TestPlugin's enumerations).
enum class TestRecords
{
    kPlain,
    kGrouped,
};

struct TestPluginOptions
{
    TestRecords records = TestRecords::kPlain;
    bool editor = true;
    bool acceptsMidi = true;
    // Legal channel pairs, as IEffectConfig has them.
    const char* channels = "2-2";
};

class TestPlugin : public IEffectVST3
{
public:
    // The gain of a rendered block.
    static constexpr double kGain = 0.5;

    // The parameter records of the plain set, in index order.
    enum PlainParam
    {
        kLevel,  // number 0 .. 1000, step 1, shape 2.5, default 20, "ms"
        kHold,   // switch "off" / "on"
        kModel,  // list of three captioned values, default 1, not automatable
        kDepth,  // number 0 .. 100, step 0.1 (one decimal), default 50, "%"
        kCut,    // number 0 .. 60, step 0.5 (one decimal), "dB", shown negated, caption "max" at 60
        kPlainCount,
    };

    // Records with group texts "Envelope", "Envelope", "Modulation", none, "Modulation": unit
    // ids 1, 1, 2, 0, 2.
    static constexpr int kGroupedCount = 5;

    using Records = TestRecords;
    using Options = TestPluginOptions;

    struct Block
    {
        const double* inputs[2];
        double* outputs[2];
        int frames;
    };

    explicit TestPlugin(const Options& options = Options()) : IEffectVST3(Config(options))
    {
        if (options.records == Records::kPlain)
            DefinePlainRecords();
        else
            DefineGroupedRecords();
        acceptsMidi = options.acceptsMidi;
        if (options.editor) AttachEditor(new ProbeCanvas(this));
    }

    // --- Hooks (the audio thread's ones allocate nothing) ---

    void ResetProcessing() override
    {
        IEffectVST3::ResetProcessing();
        ++resets;
        resetRate = sampleRate;
        resetBlockLength = blockLength;
    }
    void ParamChanged(int index) override
    {
        IEffectVST3::ParamChanged(index);
        paramChanges.Add(index);
        // What a plug-in that derives coefficients from the set-up reads here.
        seenRate = sampleRate;
        seenBlockLength = blockLength;
    }
    void ProcessAudioBlock(double* const* inputs, double* const* outputs, int frames) override
    {
        Block block{{nullptr, nullptr}, {nullptr, nullptr}, frames};
        for (int c = 0; c < 2 && c < InputLineCount(); ++c) block.inputs[c] = inputs[c];
        for (int c = 0; c < 2 && c < OutputLineCount(); ++c) block.outputs[c] = outputs[c];
        blocks.Add(block);
        const int channels = std::min(InputLineCount(), OutputLineCount());
        for (int c = 0; c < channels; ++c)
            for (int j = 0; j < frames; ++j) outputs[c][j] = inputs[c][j] * kGain;
    }
    bool HandleMidiMessage(ITimedMidiMessage* message) override
    {
        midi.Add(*message);
        return true;
    }
    void ActivationChanged(bool active) override
    {
        IEffectVST3::ActivationChanged(active);
        activations.Add(active);
    }
    // A plug-in whose state format runs out of memory once: writing throws before it writes
    // anything, reading after it has applied the values.
    bool WriteState(IStateChunk& chunk) override
    {
        if (writeStateThrows)
        {
            writeStateThrows = false;
            throw std::bad_alloc();
        }
        return IEffectVST3::WriteState(chunk);
    }
    int ReadState(IStateChunk& chunk, int startPos) override
    {
        const int end = IEffectVST3::ReadState(chunk, startPos);
        if (readStateThrows)
        {
            readStateThrows = false;
            throw std::bad_alloc();
        }
        return end;
    }
    void HostConnected() override { ++hostConnections; }
    void EditorOpened() override { ++editorOpenings; }
    void EditorClosed() override { ++editorClosings; }
    void ViewResizeDone() override { ++viewResizes; }

    // --- What the tests read of the plug-in beside the VST 3 interfaces ---

    ProbeCanvas* Canvas() const { return static_cast<ProbeCanvas*>(editor); }
    bool Bypassed() const { return bypassed; }
    double SampleRate() const { return sampleRate; }
    int32_t BlockLength() const { return blockLength; }
    void ClearLogs()
    {
        paramChanges.Clear();
        midi.Clear();
        blocks.Clear();
        activations.Clear();
        if (ProbeCanvas* canvas = Canvas()) canvas->pushes.Clear();
    }

    FixedLog<int, 512> paramChanges;
    FixedLog<ITimedMidiMessage, 512> midi;
    FixedLog<Block, 64> blocks;
    FixedLog<bool, 16> activations;
    int resets = 0;
    double resetRate = 0.0;
    double seenRate = 0.0;
    int32_t seenBlockLength = -1;
    int32_t resetBlockLength = -1;
    int hostConnections = 0;
    bool writeStateThrows = false;
    bool readStateThrows = false;
    int editorOpenings = 0;
    int editorClosings = 0;
    int viewResizes = 0;

private:
    static IEffectConfig Config(const Options& options)
    {
        IEffectConfig config;
        config.paramCount = options.records == Records::kPlain ? kPlainCount : kGroupedCount;
        config.presetCount = 1;
        config.channels = options.channels;
        config.effectName = "TestPlugin";
        return config;
    }

    void DefinePlainRecords()
    {
        ParamRecordAt(kLevel)->InitAsNumber("level", 20.0, 0.0, 1000.0, 1.0, "ms", 2.5);
        ParamRecordAt(kHold)->InitAsSwitch("hold");
        IParamRecord* model = ParamRecordAt(kModel);
        model->type = kParamList;
        model->InitAsNumber("model", 1.0, 0.0, 2.0, 1.0, "", 1.0);
        model->AddCaption(0.0, "[one]", 0.0);
        model->AddCaption(1.0, "[two]", 0.0);
        model->AddCaption(2.0, "[three]", 0.0);
        model->canAutomate = false;
        ParamRecordAt(kDepth)->InitAsNumber("depth", 50.0, 0.0, 100.0, 0.1, "%", 1.0);
        IParamRecord* cut = ParamRecordAt(kCut);
        cut->InitAsNumber("cut", 0.0, 0.0, 60.0, 0.5, "dB", 1.0);
        cut->negateDisplay = true;
        cut->AddCaption(60.0, "max", 0.0);
    }

    void DefineGroupedRecords()
    {
        const char* const names[kGroupedCount] = {"attack", "release", "rate", "mix", "depth"};
        const char* const groups[kGroupedCount] = {"Envelope", "Envelope", "Modulation", "", "Modulation"};
        for (int i = 0; i < kGroupedCount; ++i)
        {
            IParamRecord* record = ParamRecordAt(i);
            record->InitAsNumber(names[i], 10.0, 0.0, 100.0, 1.0, "", 1.0);
            CopyTextField(record->group, groups[i]);
        }
    }
};
