#pragma once

#include "tools/host/HostContext.h"
#include "tools/host/ProcessBlock.h"
#include "tools/host/TestComponentHandler.h"

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <cstdint>
#include <string>
#include <vector>

namespace host
{

// One plug-in instance, driven as hosts drive one: a class's component, initialised with the host
// context, its audio processor, and the component as edit controller when it is one (a
// single-component effect), which gets the instance's component handler.
//
// The steps come in the order hosts use, each a call of its own:
//   Open     createInstance, initialize, setComponentHandler;
//   Prepare  the saved state when there is one (component setState, controller
//            setComponentState, controller setState, each reading the bytes from their start),
//            setBusArrangements of the main buses (always, as hosts negotiate before they set
//            up), activateBus of the main audio buses and the first event input,
//            canProcessSampleSize and setupProcessing;
//   Start    setActive(true), setProcessing(true);
//   Stop     setProcessing(false), setActive(false) (the instance may be prepared and started
//            again, as hosts do on an engine restart);
//   Close    Stop, terminate and the last release.
// Closing (or destroying) the instance must happen before the factory and the module go.
//
// Each step answers false, with a message in error that names the call and its answer, when the
// plug-in refuses. Used on one thread, the host's UI thread, which in the command-line host and
// the module tests also calls process.
class PluginInstance
{
public:
    // What Prepare sets up.
    struct Preparation
    {
        // The saved state to restore, or null for none, and how messages name it.
        const std::vector<uint8_t>* state = nullptr;
        std::string stateName = "the saved state";
        // The channel count asked for the main input and output buses.
        Steinberg::int32 channels = 2;
        Steinberg::Vst::ProcessSetup setup{Steinberg::Vst::kRealtime, Steinberg::Vst::kSample32, 512, 44100.0};
    };

    explicit PluginInstance(HostContext& context) : context(context) {}
    ~PluginInstance() { Close(); }

    PluginInstance(const PluginInstance&) = delete;
    PluginInstance& operator=(const PluginInstance&) = delete;

    // Creates the class's component and initialises it. False, with the message in error and
    // nothing open, when the factory or initialize refuses. The name is the class's, for messages.
    bool Open(Steinberg::IPluginFactory& factory, const Steinberg::TUID cid, const std::string& name,
              std::string& error);
    bool Open(Steinberg::IPluginFactory& factory, const Steinberg::PClassInfo& info, std::string& error);
    bool Prepare(const Preparation& preparation, std::string& error);
    bool Start(std::string& error);
    void Stop();
    void Close();

    // The set-up of the last Prepare.
    const Steinberg::Vst::ProcessSetup& Setup() const { return setup; }
    // A block as the set-up and the buses ask: the set-up's sample size, process mode and largest
    // block, and every audio bus with its channel count.
    ProcessBlock::Layout BlockLayout() const;

    // The controller's parameters, in its order; empty without a controller.
    std::vector<Steinberg::Vst::ParameterInfo> Parameters() const;
    std::vector<Steinberg::Vst::BusInfo> Buses(Steinberg::Vst::MediaType type,
                                               Steinberg::Vst::BusDirection direction) const;

    // The component handler, which records what the controller asks of its host. Declared before
    // the plug-in's interfaces, so that it outlives every reference they hold.
    TestComponentHandler handler;
    Steinberg::IPtr<Steinberg::Vst::IComponent> component;
    Steinberg::IPtr<Steinberg::Vst::IAudioProcessor> processor;
    Steinberg::IPtr<Steinberg::Vst::IEditController> controller;
    Steinberg::IPtr<Steinberg::Vst::IMidiMapping> midiMapping;

private:
    bool RestoreState(const std::vector<uint8_t>& state, const std::string& stateName, std::string& error);
    bool NegotiateBuses(Steinberg::int32 channels, std::string& error);
    bool ActivateMainBuses(std::string& error);
    bool SetUpProcessing(const Steinberg::Vst::ProcessSetup& asked, std::string& error);

    HostContext& context;
    std::string className;
    Steinberg::Vst::ProcessSetup setup{};
    bool initialised = false;
    bool active = false;
    bool processing = false;
};

}  // namespace host
