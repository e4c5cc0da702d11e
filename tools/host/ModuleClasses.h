#pragma once

#include "tools/host/ModuleLoader.h"

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/vst/vsttypes.h"

#include <string>
#include <vector>

namespace host
{

// The command-line host's view of a module: loading it from a bundle folder or its binary, and
// the classes its factory offers. Called on the host's one thread.

// Loads the module (a bundle folder or the binary) and takes its factory. False, with the message
// in error, for a missing path, a module that does not load or one that hands out no factory.
bool LoadModule(ModuleLoader& loader, const std::string& module, Steinberg::IPtr<Steinberg::IPluginFactory>& factory,
                std::string& error);

// A class of the factory, with its PClassInfo2 when the factory offers one.
struct ClassEntry
{
    Steinberg::PClassInfo info{};
    bool hasInfo2 = false;
    Steinberg::PClassInfo2 info2;
};

// The classes whose getClassInfo succeeds, in the factory's order.
std::vector<ClassEntry> Classes(Steinberg::IPluginFactory& factory);

// A class of the audio module category, which hosts instantiate as effects.
bool IsAudioEffect(const Steinberg::PClassInfo& info);

class PluginInstance;

// The id of a parameter given by its id (decimal or 0x hexadecimal) or its title (any case); a
// given id must be one of the controller's when the instance has one. False, with the message in
// error, when there is no such parameter. className is for the messages.
bool ResolveParameter(const PluginInstance& instance, const std::string& className, const std::string& text,
                      Steinberg::Vst::ParamID& id, std::string& error);

}  // namespace host
