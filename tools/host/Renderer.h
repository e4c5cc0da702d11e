#pragma once

#include "tools/host/HostContext.h"
#include "tools/host/MidiFile.h"
#include "tools/host/ModuleLoader.h"
#include "tools/host/PluginInstance.h"
#include "tools/host/ProcessBlock.h"
#include "tools/host/RenderSettings.h"
#include "tools/host/Timeline.h"
#include "tools/host/WavFile.h"

#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivstmidicontrollers.h"

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace host
{

// One render of a WAV file through the first audio module class of a module, step by step (see
// RenderJob for what it does). It owns the module, the instance and the buffers; destroying it
// ends processing, terminates the instance and unloads the module, in that order. Runs on the
// calling thread, which is the host's UI and audio thread at once.
class Renderer
{
public:
    Renderer(const RenderSettings& settings, std::ostream& out, std::string& error)
        : settings(settings), out(out), error(error)
    {
    }

    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The whole render; false, with the message in the error given to the constructor, at the
    // first step that fails.
    bool Run();

private:
    bool Fail(const std::string& message);
    bool ReadInputs();
    bool OpenPlugin();
    // The id of a parameter given by id or title; it must be one of the controller's when there is one.
    bool ResolveParameter(const std::string& text, Steinberg::Vst::ParamID& id);
    bool ScheduleChanges();
    // The parameter that the plug-in maps a MIDI controller of a channel to; false when none.
    bool MappedParameter(uint8_t channel, Steinberg::Vst::CtrlNumber controller, Steinberg::Vst::ParamID& id);
    bool ScheduleMidi();
    // The instance prepared for the input (its state, main buses of the input's channel count, an
    // offline set-up at its rate) and started.
    bool Prepare();
    bool ProcessAll();
    bool ProcessBlocks();
    // The progress line, updated when the percentage of frames done changes.
    void ShowProgress(int64_t done);
    void FillInputs(ProcessBlock& block, int64_t start, Steinberg::int32 count);
    void KeepOutputs(ProcessBlock& block, int64_t start, Steinberg::int32 count);
    Steinberg::Vst::ProcessContext ContextAt(int64_t start) const;
    // Ends processing when it was started.
    bool Stop();
    bool EncodeOutput();
    // The state saved after processing, when it is asked for.
    bool TakeState();
    // The output and the saved state, both or neither (WriteFiles).
    bool WriteOutputs();
    bool Report();

    Steinberg::Vst::IAudioProcessor& processor() { return *instance.processor; }

    const RenderSettings& settings;
    std::ostream& out;
    std::string& error;

    // Declared in this order so that they go in the reverse one: instance, factory, context, module.
    ModuleLoader loader;
    HostContext context;
    Steinberg::IPtr<Steinberg::IPluginFactory> factory;
    PluginInstance instance{context};
    std::string className;

    WavFile input;
    MidiFile midi;
    std::vector<uint8_t> state;
    int64_t frames = 0;
    std::vector<TimedChange> changes;
    std::vector<TimedEvent> events;
    std::vector<std::vector<double>> output;
    std::vector<uint8_t> outputBytes;
    std::vector<uint8_t> stateBytes;
    size_t unmapped = 0;
    size_t undelivered = 0;
    size_t clipped = 0;
    // The percentage the progress line shows, -1 before the first.
    int shownPercent = -1;
};

}  // namespace host
