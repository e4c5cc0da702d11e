// The module's one class: its description for the factory, and its construction.
#include "framework/vst3/PluginModule.h"
#include "product/Quorvitan.h"

#include <new>

#ifndef QUORVITAN_VENDOR_URL
#error "QUORVITAN_VENDOR_URL is a build setting"
#endif
#ifndef QUORVITAN_VENDOR_EMAIL
#error "QUORVITAN_VENDOR_EMAIL is a build setting"
#endif

const PluginClassDescription kPluginClass = {
    "Dunmarrow",
    QUORVITAN_VENDOR_URL,
    QUORVITAN_VENDOR_EMAIL,
    // 0D E7 AE F2 DE 00 4E 4F, then the maker code 'Zuwo' and the plug-in code 'Zuqa'.
    {0x0D, static_cast<Steinberg::int8>(0xE7), static_cast<Steinberg::int8>(0xAE), static_cast<Steinberg::int8>(0xF2),
     static_cast<Steinberg::int8>(0xDE), 0x00, 0x4E, 0x4F, 'Z', 'u', 'w', 'o', 'Z', 'u', 'q', 'a'},
    "Audio Module Class",
    "Quorvitan",
    Steinberg::Vst::kSimpleModeSupported,
    "Fx|Dynamics",
    "1.0.0",
    "VST 3.6.6",
};

IEffectVST3* ConstructPlugin()
{
    Quorvitan* plugin = new (std::nothrow) Quorvitan(EditorSource::Default(ModuleInstanceHandle));
    if (plugin != nullptr && !plugin->ConstructionComplete())
    {
        plugin->release();
        return nullptr;
    }
    return plugin;
}
