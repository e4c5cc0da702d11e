#pragma once

#include "tools/host/HostContext.h"

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <cstdint>
#include <vector>

namespace fuzz
{

// The host-side parameters that the plug-in adds to its own 0 .. kParamCount - 1.
constexpr Steinberg::Vst::ParamID kAftertouchId = 0x61667474;  // 'aftt'
constexpr Steinberg::Vst::ParamID kPresetId = 0x70727374;      // 'prst'
constexpr Steinberg::Vst::ParamID kBypassId = 0x62706173;      // 'bpas'

// One Quorvitan instance, made from the plug-in's own libraries and reached only through its VST 3
// interfaces, the way a host drives it: initialised with a host context, stereo buses, the event
// bus switched on. The destructor stops processing, terminates and releases it.
//
// Used on the fuzzer's one thread, which plays both the host's UI thread and its audio thread.
class FuzzSession
{
public:
    FuzzSession();
    ~FuzzSession();

    FuzzSession(const FuzzSession&) = delete;
    FuzzSession& operator=(const FuzzSession&) = delete;

    // Stops processing when it runs, hands the set-up to setupProcessing and starts processing
    // again; answers setupProcessing.
    Steinberg::tresult SetUp(Steinberg::int32 sampleSize, Steinberg::int32 maxBlock, double sampleRate);

    Steinberg::Vst::IComponent* Component() const { return component; }
    Steinberg::Vst::IAudioProcessor* Processor() const { return processor; }
    Steinberg::Vst::IEditController* Controller() const { return controller; }

    // The state as getState writes it into a stream without limit; fails the run when getState
    // does not answer kResultOk.
    std::vector<uint8_t> State();
    // The state the plug-in writes holds, for each parameter, a plain value within the parameter's
    // range (from normalizedParamToPlain of 0 and 1), then a bypass word that agrees with the bypass
    // parameter; answers that state.
    std::vector<uint8_t> CheckedState(const char* when);

private:
    void Stop();

    host::HostContext context;
    Steinberg::IPtr<Steinberg::Vst::IComponent> component;
    Steinberg::IPtr<Steinberg::Vst::IAudioProcessor> processor;
    Steinberg::IPtr<Steinberg::Vst::IEditController> controller;
    bool active = false;
};

}  // namespace fuzz
