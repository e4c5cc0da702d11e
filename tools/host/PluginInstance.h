#pragma once

#include "tools/host/HostContext.h"

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <string>
#include <vector>

namespace host
{

// One plug-in instance: a class's component, initialised with the host context, its audio
// processor, and the component as edit controller when it is one. Closing (or destroying) it
// terminates the component and releases every interface, which must happen before the factory
// and the module go. Used on the host's one thread.
class PluginInstance
{
public:
    explicit PluginInstance(HostContext& context) : context(context) {}
    ~PluginInstance() { Close(); }

    PluginInstance(const PluginInstance&) = delete;
    PluginInstance& operator=(const PluginInstance&) = delete;

    // Creates the class's component and initialises it. False, with the message in error and
    // nothing open, when the factory or initialize refuses.
    bool Open(Steinberg::IPluginFactory& factory, const Steinberg::PClassInfo& info, std::string& error);
    void Close();

    // The controller's parameters, in its order; empty without a controller.
    std::vector<Steinberg::Vst::ParameterInfo> Parameters() const;
    std::vector<Steinberg::Vst::BusInfo> Buses(Steinberg::Vst::MediaType type,
                                               Steinberg::Vst::BusDirection direction) const;

    Steinberg::IPtr<Steinberg::Vst::IComponent> component;
    Steinberg::IPtr<Steinberg::Vst::IAudioProcessor> processor;
    Steinberg::IPtr<Steinberg::Vst::IEditController> controller;
    Steinberg::IPtr<Steinberg::Vst::IMidiMapping> midiMapping;

private:
    HostContext& context;
    bool initialisedComponent = false;
};

}  // namespace host
