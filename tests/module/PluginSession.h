#pragma once

// One instance of the real module's plug-in, made by the module's factory and driven as a host
// drives it: only through the VST 3 interfaces. Used by the module's integration tests and by its
// benchmark, so it reports failures by its answers instead of by test assertions.

#include "product/EnvelopeParam.h"
#include "tools/host/HostContext.h"
#include "tools/host/PluginInstance.h"
#include "tools/host/ProcessBlock.h"
#include "tools/host/TestEventList.h"
#include "tools/host/TestParameterChanges.h"

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace module_test
{

// The class ID of the module's one plug-in class: eight fixed bytes, then the maker code and the
// plug-in code in ASCII (16 bytes; the literal adds a terminating zero).
inline constexpr char kClassId[] = "\x0D\xE7\xAE\xF2\xDE\x00\x4E\x4F"
                                   "ZuwoZuqa";

// The host-side parameters that the adapter adds before the plug-in's own 0 to 14.
constexpr Steinberg::Vst::ParamID kAftertouchId = 0x61667474;  // 'aftt'
constexpr Steinberg::Vst::ParamID kPresetId = 0x70727374;      // 'prst'
constexpr Steinberg::Vst::ParamID kBypassId = 0x62706173;      // 'bpas'

// The plug-in's parameter identifiers are its parameter indices (product/EnvelopeParam.h).

// Every block's input: a constant on each channel, different on the two, so that a swap of the
// channels or a sample the plug-in did not write shows in the output.
constexpr double kLeftInput = 0.5;
constexpr double kRightInput = -0.25;
// What a separate output buffer holds before each block.
constexpr double kUnwrittenOutput = 9.0;

// How the host hands the audio over.
struct BufferLayout
{
    Steinberg::int32 sampleSize;  // kSample32 or kSample64
    bool inPlace;                 // output channels are the input channels' buffers
    const char* name;
};

class PluginSession
{
public:
    static constexpr double kSampleRate = 44100.0;
    static constexpr Steinberg::int32 kBlockFrames = 512;

    PluginSession();
    ~PluginSession();

    PluginSession(const PluginSession&) = delete;
    PluginSession& operator=(const PluginSession&) = delete;

    // Creates an instance through the factory (asking for IComponent) and sets it up in the
    // hosts' order (host::PluginInstance): initialize with a host context, a component handler,
    // the saved state when one is given (getState's bytes), stereo bus arrangements,
    // setupProcessing in real-time mode at the sample rate for blocks of 512 frames in the layout's
    // sample size, setActive(true), setProcessing(true). False, with a message in Error() and
    // nothing left running, when a step fails.
    bool Start(Steinberg::IPluginFactory* factory, const BufferLayout& layout,
               const std::vector<uint8_t>* savedState = nullptr, double sampleRate = kSampleRate);
    // An engine restart as hosts make it: setProcessing(false), setActive(false), the bus
    // arrangements and setupProcessing as at the start, setActive(true), setProcessing(true).
    // False, with a message in Error(), when a step fails.
    bool Restart();
    // setProcessing(false), setActive(false), terminate and the last release; nothing when not
    // started.
    void Stop();
    const std::string& Error() const { return error; }

    Steinberg::Vst::IComponent* Component() const { return instance.component; }
    Steinberg::Vst::IAudioProcessor* Processor() const { return instance.processor; }
    Steinberg::Vst::IEditController* Controller() const { return instance.controller; }
    const BufferLayout& Layout() const { return layout; }
    // What the controller asked of its host.
    host::TestComponentHandler& Handler() { return instance.handler; }

    // What the next block carries (MIDI channel 0, pitch 60); Process clears it.
    void NoteOn(Steinberg::int32 offset, float velocity = 1.0f);
    void NoteOff(Steinberg::int32 offset);
    void Change(Steinberg::Vst::ParamID id, double normalised);
    // A change of a plug-in parameter given by its plain value, normalised by the controller.
    void ChangePlain(Steinberg::Vst::ParamID id, double plain);

    // Renders one block of kBlockFrames frames (or the frames given, at most that) of the constant
    // input, with what NoteOn, NoteOff and Change gave since the last block; answers process.
    Steinberg::tresult Process(Steinberg::int32 frames = kBlockFrames);
    // Renders the block again as the last Process left it, without filling its buffers anew (the
    // input stays as it was unless processed in place), with the pending notes and changes: the
    // host's share of a block kept small, for timing.
    Steinberg::tresult ProcessAgain();
    // A flush: a block of no frames and no buffers that carries the pending changes and notes.
    Steinberg::tresult Flush();

    // The block the last Process used, and one of its output samples in double precision.
    const host::ProcessBlock& Block() const { return *block; }
    double Output(Steinberg::int32 channel, Steinberg::int32 index);

private:
    void FillBuffers();
    void ClearPending();

    std::string error;
    BufferLayout layout{Steinberg::Vst::kSample32, false, "32-bit"};
    // The host context outlives every reference the plug-in takes to it.
    host::HostContext context;
    host::PluginInstance instance{context};
    host::TestEventList events;
    host::TestParameterChanges changes;
    std::unique_ptr<host::ProcessBlock> block;
    host::ProcessBlock flushBlock;
};

}  // namespace module_test
