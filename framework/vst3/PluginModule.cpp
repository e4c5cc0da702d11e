#include "framework/vst3/PluginModule.h"

#include "framework/core/PluginLock.h"
#include "public.sdk/source/main/pluginfactory.h"
#include "text/VstText.h"

#include <cstring>
#include <new>

using namespace Steinberg;

// Recorded by the module entry when the operating system loaded the module.
extern void* moduleHandle;

void* ModuleInstanceHandle = nullptr;

namespace
{

PFactoryInfo BuildFactoryInformation()
{
    PFactoryInfo built;
    std::memset(static_cast<void*>(&built), 0, sizeof built);
    CopyText(kPluginClass.vendor, built.vendor);
    CopyText(kPluginClass.url, built.url);
    CopyText(kPluginClass.email, built.email);
    built.flags = PFactoryInfo::kUnicode;
    return built;
}

PClassInfo2 BuildClassInformation()
{
    PClassInfo2 built;
    std::memset(static_cast<void*>(&built), 0, sizeof built);
    std::memcpy(built.cid, kPluginClass.classId, sizeof(TUID));
    built.cardinality = PClassInfo::kManyInstances;
    CopyText(kPluginClass.category, built.category);
    CopyText(kPluginClass.name, built.name);
    built.classFlags = kPluginClass.classFlags;
    CopyText(kPluginClass.subCategories, built.subCategories);
    CopyText("", built.vendor);
    CopyText(kPluginClass.version, built.version);
    CopyText(kPluginClass.sdkVersion, built.sdkVersion);
    return built;
}

// The module's process-wide state, made while the module loads (one thread, before any export can
// be called, so no first calls can race) and undone when it unloads. No function-local static with
// a run-time initialiser: its thread-safe guard makes the C++ runtime that the Windows module links
// statically create a condition variable of its own (two semaphores) that nothing deletes when the
// module unloads, so every load and unload would leave two handles behind in the host.
// kPluginClass is constant-initialised, so it is complete before these are built.
const PFactoryInfo factoryInformation = BuildFactoryInformation();
const PClassInfo2 classInformation = BuildClassInformation();
PluginLock creationLock;

const PFactoryInfo& FactoryInformation()
{
    return factoryInformation;
}

const PClassInfo2& ClassInformation()
{
    return classInformation;
}

}  // namespace

QUORVITAN_EXPORT bool InitDll()
{
    ModuleInstanceHandle = moduleHandle;
    return true;
}

QUORVITAN_EXPORT bool ExitDll()
{
    return true;
}

QUORVITAN_EXPORT IPluginFactory* GetPluginFactory()
{
    if (gPluginFactory != nullptr)
    {
        gPluginFactory->addRef();
        return gPluginFactory;
    }
    try
    {
        auto* factory = new CPluginFactory(FactoryInformation());
        gPluginFactory = factory;
        // A factory without its class would offer the host nothing: it is no factory. Its last
        // release clears gPluginFactory, so that the next call tries again.
        if (!factory->registerClass(&ClassInformation(), FactoryCreate, nullptr))
        {
            factory->release();
            return nullptr;
        }
        return factory;
    }
    catch (...)
    {
        return nullptr;
    }
}

FUnknown* FactoryCreate(void*)
{
    IEffectBase* plugin = CreatePlugInstance();
    if (plugin == nullptr) return nullptr;
    return static_cast<Vst::IAudioProcessor*>(static_cast<IEffectVST3*>(plugin));
}

IEffectBase* CreatePlugInstance()
{
    ILockGuard guard(&creationLock);
    try
    {
        return ConstructPlugin();
    }
    catch (...)
    {
        return nullptr;
    }
}
