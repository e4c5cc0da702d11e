#pragma once

#include "framework/vst3/IEffectVST3.h"
#include "pluginterfaces/base/ipluginbase.h"

// The module's exported entry points and class factory. The module offers one plug-in class; the
// product supplies its description and its constructor.

#if defined(_WIN32)
#define QUORVITAN_EXPORT extern "C" __declspec(dllexport)
#else
#define QUORVITAN_EXPORT extern "C" __attribute__((visibility("default")))
#endif

// The factory and class information of the module's one class.
struct PluginClassDescription
{
    const char* vendor;
    const char* url;
    const char* email;
    Steinberg::TUID classId;
    const char* category;
    const char* name;
    Steinberg::uint32 classFlags;
    const char* subCategories;
    const char* version;
    const char* sdkVersion;
};

// Supplied by the product: its class description, and the construction of one plug-in object
// (reference count 1). Construction runs under the creation lock.
extern const PluginClassDescription kPluginClass;
IEffectVST3* ConstructPlugin();

// The module's instance handle, copied by InitDll from what the module entry recorded; null
// before InitDll.
extern void* ModuleInstanceHandle;

QUORVITAN_EXPORT bool InitDll();
QUORVITAN_EXPORT bool ExitDll();
// The module's factory with one reference for the caller; null when it, or the registration of
// its class, cannot be had for want of memory.
QUORVITAN_EXPORT Steinberg::IPluginFactory* GetPluginFactory();

// The creation function registered for the class: a new plug-in object's IAudioProcessor, or
// null when none could be made. The context is not used.
Steinberg::FUnknown* FactoryCreate(void* context);

// Constructs one plug-in object under the process-wide creation lock; null when construction
// cannot complete (memory exhausted). Never lets an exception out.
IEffectBase* CreatePlugInstance();
