/*
 * Gets a plug-in module from its path to its factory, reads the factory's classes, and turns a
 * parameter given as text into its id. The caller passes the factory from LoadModule to Classes,
 * while ResolveParameter works on an instance that is already open.
 */
#include "tools/host/ModuleClasses.h"

#include "tools/host/PluginInstance.h"
#include "tools/host/TextFormat.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include <cstdlib>
#include <filesystem>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace host
{

bool LoadModule(ModuleLoader& loader, const std::string& module, IPtr<IPluginFactory>& factory, std::string& error)
{
    // The overloads taking an error code do not throw; a path that cannot be queried counts as
    // missing.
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
    // Null when the factory lacks this interface; the test below then leaves hasInfo2 false.
    FUnknownPtr<IPluginFactory2> factory2(&factory);
    std::vector<ClassEntry> classes;
    const int32 count = factory.countClasses();
    for (int32 i = 0; i < count; ++i)
    {
        ClassEntry entry;
        // A skipped class leaves no gap, so later entries have a smaller index than in the
        // factory.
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

bool ResolveParameter(const PluginInstance& instance, const std::string& className, const std::string& text,
                      ParamID& id, std::string& error)
{
    const std::vector<ParameterInfo> parameters = instance.Parameters();
    // At most 8 digits after the 0x, which fit 32 bits.
    const bool hex = text.size() > 2 && text.size() <= 10 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') &&
                     text.find_first_not_of("0123456789abcdefABCDEF", 2) == std::string::npos;
    // Ten digits can exceed 32 bits, as 4294967296 does, hence the range check below. Longer digit
    // strings are looked up as titles.
    const bool decimal =
        !text.empty() && text.size() <= 10 && text.find_first_not_of("0123456789") == std::string::npos;
    if (hex || decimal)
    {
        const unsigned long long value = std::strtoull(text.c_str(), nullptr, hex ? 16 : 10);
        if (value > 0xFFFFFFFFull) return Failed(error, "parameter id " + text + " is beyond 32 bits");
        id = static_cast<ParamID>(value);
        // Without a controller there is no list to check against, so the id is taken as given.
        if (!instance.controller) return true;
        for (const ParameterInfo& info : parameters)
        {
            if (info.id == id) return true;
        }
        return Failed(error, "class " + Quoted(className) + " has no parameter with id " + text);
    }
    if (!instance.controller)
        return Failed(error, "parameter " + Quoted(text) + ": class " + Quoted(className) +
                                 " is not its own edit controller, so only numeric ids can be given");
    for (const ParameterInfo& info : parameters)
    {
        // The first match wins when titles differ in case alone or not at all.
        if (Lowered(Utf8(info.title)) == Lowered(text))
        {
            id = info.id;
            return true;
        }
    }
    return Failed(error, "class " + Quoted(className) + " has no parameter titled " + Quoted(text));
}

}  // namespace host
