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

const PFactoryInfo& FactoryInformation()
{
    static const PFactoryInfo info = []
    {
        PFactoryInfo built;
        std::memset(static_cast<void*>(&built), 0, sizeof built);
        CopyText(kPluginClass.vendor, built.vendor);
        CopyText(kPluginClass.url, built.url);
        CopyText(kPluginClass.email, built.email);
        built.flags = PFactoryInfo::kUnicode;
        return built;
    }();
    return info;
}

const PClassInfo2& ClassInformation()
{
    static const PClassInfo2 info = []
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
    }();
    return info;
}

// Created on first use, safely against concurrent first calls; deleted at module unload.
PluginLock& CreationLock()
{
    static PluginLock lock;
    return lock;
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
    ILockGuard guard(&CreationLock());
    try
    {
        return ConstructPlugin();
    }
    catch (...)
    {
        return nullptr;
    }
}
