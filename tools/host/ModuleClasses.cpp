#include "tools/host/ModuleClasses.h"

#include "tools/host/TextFormat.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include <filesystem>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace host
{

bool LoadModule(ModuleLoader& loader, const std::string& module, IPtr<IPluginFactory>& factory, std::string& error)
{
    std::error_code code;
    if (!std::filesystem::exists(module, code))
    {
        error = "no such module: " + module;
        return false;
    }
    const bool loaded = std::filesystem::is_directory(module, code) ? loader.LoadBundle(module) : loader.Load(module);
    if (loaded) factory = loader.Factory();
    if (!loaded || !factory)
    {
        error = loader.Error();
        return false;
    }
    return true;
}

std::vector<ClassEntry> Classes(IPluginFactory& factory)
{
    FUnknownPtr<IPluginFactory2> factory2(&factory);
    std::vector<ClassEntry> classes;
    const int32 count = factory.countClasses();
    for (int32 i = 0; i < count; ++i)
    {
        ClassEntry entry;
        if (factory.getClassInfo(i, &entry.info) != kResultOk) continue;
        entry.hasInfo2 = factory2 && factory2->getClassInfo2(i, &entry.info2) == kResultOk;
        classes.push_back(entry);
    }
    return classes;
}

bool IsAudioEffect(const PClassInfo& info)
{
    return FieldText(info.category) == kVstAudioEffectClass;
}

}  // namespace host
