#include "tools/host/PluginInstance.h"

#include "tools/host/TextFormat.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace host
{

bool PluginInstance::Open(IPluginFactory& factory, const PClassInfo& info, std::string& error)
{
    Close();
    const std::string name = Quoted(FieldText(info.name));
    void* created = nullptr;
    const tresult made = factory.createInstance(info.cid, IComponent::iid, &created);
    if (made != kResultOk || created == nullptr)
    {
        error = "the factory refused to create class " + name + " (" + ResultName(made) + ")";
        return false;
    }
    component = owned(static_cast<IComponent*>(created));
    const tresult initialised = component->initialize(&context);
    if (initialised != kResultOk)
    {
        component = nullptr;
        error = "initialize of class " + name + " answered " + ResultName(initialised);
        return false;
    }
    initialisedComponent = true;
    processor = FUnknownPtr<IAudioProcessor>(component);
    controller = FUnknownPtr<IEditController>(component);
    midiMapping = FUnknownPtr<IMidiMapping>(component);
    return true;
}

void PluginInstance::Close()
{
    midiMapping = nullptr;
    controller = nullptr;
    processor = nullptr;
    if (component && initialisedComponent) component->terminate();
    initialisedComponent = false;
    component = nullptr;
}

std::vector<ParameterInfo> PluginInstance::Parameters() const
{
    std::vector<ParameterInfo> parameters;
    const int32 count = controller ? controller->getParameterCount() : 0;
    for (int32 i = 0; i < count; ++i)
    {
        ParameterInfo info{};
        if (controller->getParameterInfo(i, info) == kResultOk) parameters.push_back(info);
    }
    return parameters;
}

std::vector<BusInfo> PluginInstance::Buses(MediaType type, BusDirection direction) const
{
    std::vector<BusInfo> buses;
    const int32 count = component->getBusCount(type, direction);
    for (int32 i = 0; i < count; ++i)
    {
        BusInfo info{};
        if (component->getBusInfo(type, direction, i, info) == kResultOk) buses.push_back(info);
    }
    return buses;
}

}  // namespace host
