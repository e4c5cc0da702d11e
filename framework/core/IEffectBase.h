#pragma once

#include "framework/core/GrowBuffer.h"
#include "framework/core/HostKind.h"
#include "framework/core/IEditor.h"
#include "framework/core/IInputLine.h"
#include "framework/core/IIoPair.h"
#include "framework/core/ILatencyDelay.h"
#include "framework/core/IOutputLine.h"
#include "framework/core/IParamRecord.h"
#include "framework/core/IPresetSlot.h"
#include "framework/core/IStateChunk.h"
#include "framework/core/ITimedMidiMessage.h"
#include "framework/core/ITransportInfo.h"
#include "framework/core/PluginLock.h"
#include "framework/core/PointerList.h"

#include <cstdint>

class ICanvas;

// The fixed configuration of a plug-in, given to the base's constructor. The defaults are this
// system's: the effect's 15 parameters, one preset slot and two channels in, two out.
struct IEffectConfig
{
    int32_t paramCount = 15;
    int32_t presetCount = 1;
    // Legal channel pairs "in-out", separated by single blanks.
    const char* channels = "2-2";
    const char* effectName = "Quorvitan";
    const char* productName = "";
    const char* makerName = "Dunmarrow";
    int32_t pluginId = 0x5A757161;  // 'Zuqa'
    int32_t makerId = 0x5A75776F;   // 'Zuwo'
    int32_t version = 0x10000;
};

// The host-independent half of a plug-in: parameter records, preset slots, legal channel
// configurations, channel lines, bus names, latency delay and editor, and the plug-in lock that
// serialises the host's audio thread against its UI thread.
//
// Threads: `process` holds the plug-in lock on the audio thread for a whole block and calls the
// rendering operations, ParamChanged, HandleMidiMessage and ProcessAudioBlock from inside it;
// those must not allocate or block. The UI thread calls the state operations, the editor's
// operations and the set-up calls (SetBlockLength, ResetProcessing, ActivationChanged); the
// operations that take the lock say so. The lock is re-entrant, and re-entry happens.
//
// The class is abstract: the host adapter supplies the operations that reach the host.
class IEffectBase
{
public:
    static constexpr int kNameSize = 128;

    explicit IEffectBase(const IEffectConfig& config = IEffectConfig());
    virtual ~IEffectBase();

    IEffectBase(const IEffectBase&) = delete;
    IEffectBase& operator=(const IEffectBase&) = delete;

    // --- Overridable operations, in this order ---

    // Prepares rendering for a new sample rate and block length. UI thread, processing off.
    virtual void ResetProcessing();
    // A parameter's value has changed; the plug-in takes it from the record. Audio thread (inside
    // process) or UI thread; runs under the plug-in lock.
    virtual void ParamChanged(int index);
    // Renders one block of double-precision audio. Audio thread, under the plug-in lock; must not
    // allocate or block. Inputs and outputs may be the same buffers.
    virtual void ProcessAudioBlock(double* const* inputs, double* const* outputs, int frames);
    // Renders one block of the common stereo arrangement (two input and two output lines) in the
    // host's single-precision samples. This body converts the inputs into the first two input
    // lines' double-precision scratch buffers, renders them with ProcessAudioBlock into the first
    // two output lines' and converts those into the outputs. A plug-in that renders either sample
    // type overrides it to take the host's samples directly: widening a float is exact, so when it
    // computes in double precision and rounds each result once, as the conversion does, its
    // output is the same to the bit. Audio thread, under the plug-in lock; must not allocate or
    // block. Inputs and outputs may be the same buffers.
    virtual void ProcessStereoFloatBlock(float* const* inputs, float* const* outputs, int frames);
    // The editor's view was attached to or removed from a host window. UI thread.
    virtual void EditorOpened();
    virtual void EditorClosed();
    virtual void ReservedHook1();
    // The host switched processing on or off. UI thread.
    virtual void ActivationChanged(bool active);
    // A MIDI message of the current block. Audio thread, under the plug-in lock; no allocation.
    virtual bool HandleMidiMessage(ITimedMidiMessage* message);
    virtual void ReservedHook2();
    virtual bool SpareTextQuery(int ignored, char* text);
    // Appends the plug-in's state to chunk; false when it cannot grow.
    virtual bool WriteState(IStateChunk& chunk);
    // Restores the state from chunk at startPos; the position after it, or -1 when short.
    virtual int ReadState(IStateChunk& chunk, int startPos);
    virtual bool StateMatches(const double* values, int start);
    virtual void ViewResizeDone();
    virtual bool ReservedQuery1();
    // The host has initialised the plug-in. UI thread.
    virtual void HostConnected();
    // The host's context menu for a parameter, at a point of the editor. UI thread.
    virtual void ShowHostParamMenu(int index, int x, int y);
    // A control's new normalised value from the editor. UI thread; takes the plug-in lock.
    virtual void AcceptEditorValue(int index, double normalised);
    // A user edit of a parameter begins, its value, its end. UI thread.
    virtual void BeginParamGesture(int index) = 0;
    virtual void SendParamToHost(int index, double normalised) = 0;
    virtual void EndParamGesture(int index) = 0;
    virtual void ReservedHook3() = 0;
    virtual bool IsOfflineRender();
    // The host's transport at the last block that carried it.
    virtual int HostSamplePosition() = 0;
    virtual double HostTempo() = 0;
    virtual void HostTimeSignature(int& numerator, int& denominator) = 0;
    virtual void HostTransport(ITransportInfo* info) = 0;
    virtual HostKind CurrentHostKind();
    virtual int PluginApiKind();
    // Asks the host to give the open view a new size. UI thread.
    virtual void RequestViewResize(int width, int height) = 0;
    virtual void ReservedHook4();
    // Takes ownership of the editor, hands it the current parameter values (each control's first
    // value, which becomes its default) and gives it its back buffer. Constructor.
    virtual void AttachEditor(IEditor* editor);
    // Sets the latency and sizes the bypass delay. UI thread, processing off.
    virtual void SetLatencySamples(int samples);
    // Sends a MIDI message to the host; false when it cannot.
    virtual bool EmitMidiMessage(ITimedMidiMessage* message) = 0;
    virtual bool ReservedQuery2();
    // Pushes every parameter's value to the editor's controls. Takes no lock of its own.
    virtual void RefreshParamControls();
    virtual void ReservedHook5();
    // A preset was loaded.
    virtual void PresetsChanged();
    // Sizes the scratch buffers for blocks of up to frames frames. UI thread, processing off.
    virtual void SetBlockLength(int frames);

    // --- Configuration and records ---

    // Whether the channel configuration is legal; a negative count matches any count.
    bool LegalChannels(int inputs, int outputs);
    // The parameter record at index, or null.
    IParamRecord* ParamRecordAt(int index) const;
    int ParamCount() const { return params.Count(); }
    int PresetCount() const { return presets.Count(); }
    IPresetSlot* PresetAt(int index) const { return static_cast<IPresetSlot*>(presets.Get(index)); }
    IInputLine* InputLineAt(int index) const { return static_cast<IInputLine*>(inputLines.Get(index)); }
    IOutputLine* OutputLineAt(int index) const { return static_cast<IOutputLine*>(outputLines.Get(index)); }
    int InputLineCount() const { return inputLines.Count(); }
    int OutputLineCount() const { return outputLines.Count(); }
    int LegalPairCount() const { return legalPairs.Count(); }
    const IIoPair* LegalPairAt(int index) const { return static_cast<const IIoPair*>(legalPairs.Get(index)); }
    // The editor, or null; the base owns it. Defined beside the editor framework's graphics object
    // (IEffectBaseEditor.cpp), whose library the code that calls it links.
    ICanvas* Editor() const;
    // The plug-in lock, under which the editor's hand-over table is written and copied.
    PluginLock& Lock() { return pluginLock; }

    // --- State and presets ---

    // Appends every parameter's plain value (8 bytes, little-endian, index order). Takes the lock.
    bool WriteParamValues(IStateChunk& chunk);
    // Reads the values from startPos on, clamped to their ranges, then calls ParamChanged for
    // every parameter. The position after the last value, or -1 when the chunk ran short. Takes
    // the lock.
    int ReadParamValues(IStateChunk& chunk, int startPos);
    // Selects a preset slot: the first selection captures the current values, later ones restore
    // them. Takes no lock of its own (the state operations do).
    bool LoadPreset(int index);

    // --- Rendering (audio thread, under the plug-in lock; no allocation) ---

    // Converts frames samples of host input channels, from firstFrame on, into the scratch buffers
    // of the connected input lines.
    void ImportInputs(int start, int count, float* const* hostChannels, int frames, int firstFrame = 0);
    // Renders a block through ProcessAudioBlock and converts the connected output lines.
    void RenderFloat(int frames);
    // Renders a bypassed block (pass-through or latency delay) and converts as RenderFloat.
    void RenderFloatBypassed(int frames);
    // The bypass render without latency in single precision: the host's input samples, from
    // firstFrame on, go as they are to the host destinations of the connected output lines
    // (silence where no input line is fed), without the round trip through double precision.
    void PassThroughFloat(float* const* hostInputs, int firstFrame, int frames);
    // Whether a bypassed block goes through the latency delay instead of passing through.
    bool BypassDelays() const { return latency != 0 && latencyDelay != nullptr; }
    // Fills every line's scratch buffer with zeros.
    void ClearScratchBuffers();

protected:
    // The base's own pass-through, also the bypass render of every plug-in.
    void PassThrough(double* const* inputs, double* const* outputs, int frames);
    // A bypassed block on the pointer arrays: the latency delay while there is a latency, else
    // the pass-through; the plug-in's ProcessAudioBlock does not run.
    void RenderBypassed(int frames);
    // Converts the connected output lines' samples into their host destinations.
    void ExportOutputs(int frames);
    double** InputPointers() const { return static_cast<double**>(inputPointers.Data()); }
    double** OutputPointers() const { return static_cast<double**>(outputPointers.Data()); }

    PointerList legalPairs;
    PluginLock pluginLock;
    char effectName[kNameSize] = {};
    char productName[kNameSize] = {};
    char makerName[kNameSize] = {};
    int32_t pluginId = 0;
    int32_t makerId = 0;
    int32_t version = 0;
    int32_t apiKind = 0;
    HostKind hostKind = -1;
    int32_t hostVersion = 0;
    bool isInstrument = false;
    bool acceptsMidi = true;
    bool bypassed = false;
    int32_t currentPreset = 0;
    double sampleRate = 44100.0;
    int32_t blockLength = 0;
    int32_t latency = 0;
    int32_t tailLength = 0;
    ILatencyDelay* latencyDelay = nullptr;
    PointerList groupNames;
    IEditor* editor = nullptr;
    PointerList params;
    PointerList presets;
    GrowBuffer inputPointers{GrowBuffer::kPageGranularity};
    GrowBuffer outputPointers{GrowBuffer::kPageGranularity};
    PointerList inputLines;
    PointerList outputLines;
    PointerList inputBusNames;
    PointerList outputBusNames;

private:
    void ParseChannelText(const char* text, int32_t& maxInputs, int32_t& maxOutputs);
    void MakeLines(int32_t inputs, int32_t outputs);
};
