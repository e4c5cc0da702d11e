#include "public.sdk/source/main/pluginfactory.h"
#include "text/VstText.h"

#include <cstring>
#include <new>

namespace Steinberg
{

IPluginFactory* gPluginFactory = nullptr;

namespace
{

PClassInfoW wide(const PClassInfo2& in)
{
    PClassInfoW out;
    std::memset(static_cast<void*>(&out), 0, sizeof out);
    std::memcpy(out.cid, in.cid, sizeof(TUID));
    out.cardinality = in.cardinality;
    CopyText(in.category, out.category);
    WidenText(in.name, out.name);
    out.classFlags = in.classFlags;
    CopyText(in.subCategories, out.subCategories);
    WidenText(in.vendor, out.vendor);
    WidenText(in.version, out.version);
    WidenText(in.sdkVersion, out.sdkVersion);
    return out;
}

PClassInfo2 narrow(const PClassInfoW& in)
{
    PClassInfo2 out;
    std::memset(static_cast<void*>(&out), 0, sizeof out);
    std::memcpy(out.cid, in.cid, sizeof(TUID));
    out.cardinality = in.cardinality;
    CopyText(in.category, out.category);
    NarrowText(in.name, out.name);
    out.classFlags = in.classFlags;
    CopyText(in.subCategories, out.subCategories);
    NarrowText(in.vendor, out.vendor);
    NarrowText(in.version, out.version);
    NarrowText(in.sdkVersion, out.sdkVersion);
    return out;
}

}  // namespace

CPluginFactory::CPluginFactory(const PFactoryInfo& info) : factoryInfo(info) {}

CPluginFactory::~CPluginFactory()
{
    if (gPluginFactory == this) gPluginFactory = nullptr;
}

bool CPluginFactory::addEntry(const PClassEntry& entry)
{
    try
    {
        classes.push_back(entry);
        return true;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

bool CPluginFactory::registerClass(const PClassInfo* info, CreateFunc createFunc, void* context)
{
    if (info == nullptr || createFunc == nullptr) return false;
    PClassInfo2 info2;
    std::memset(static_cast<void*>(&info2), 0, sizeof info2);
    std::memcpy(info2.cid, info->cid, sizeof(TUID));
    info2.cardinality = info->cardinality;
    CopyText(info->category, info2.category);
    CopyText(info->name, info2.name);
    return registerClass(&info2, createFunc, context);
}

bool CPluginFactory::registerClass(const PClassInfo2* info, CreateFunc createFunc, void* context)
{
    if (info == nullptr || createFunc == nullptr) return false;
    return addEntry(PClassEntry{*info, wide(*info), createFunc, context});
}

bool CPluginFactory::registerClass(const PClassInfoW* info, CreateFunc createFunc, void* context)
{
    if (info == nullptr || createFunc == nullptr) return false;
    return addEntry(PClassEntry{narrow(*info), *info, createFunc, context});
}

bool CPluginFactory::isClassRegistered(const FUID& cid)
{
    for (const PClassEntry& entry : classes)
        if (cid == FUID::fromTUID(entry.info8.cid)) return true;
    return false;
}

void CPluginFactory::removeAllClasses()
{
    classes.clear();
}

tresult PLUGIN_API CPluginFactory::queryInterface(const TUID iid, void** obj)
{
    QUERY_INTERFACE(iid, obj, IPluginFactory::iid, IPluginFactory)
    QUERY_INTERFACE(iid, obj, IPluginFactory2::iid, IPluginFactory2)
    QUERY_INTERFACE(iid, obj, IPluginFactory3::iid, IPluginFactory3)
    QUERY_INTERFACE(iid, obj, FUnknown::iid, IPluginFactory)
    if (obj != nullptr) *obj = nullptr;
    return kNoInterface;
}

uint32 PLUGIN_API CPluginFactory::addRef()
{
    return ++refCount;
}

uint32 PLUGIN_API CPluginFactory::release()
{
    const uint32 left = --refCount;
    if (left == 0) delete this;
    return left;
}

tresult PLUGIN_API CPluginFactory::getFactoryInfo(PFactoryInfo* info)
{
    if (info == nullptr) return kInvalidArgument;
    std::memcpy(info, &factoryInfo, sizeof(PFactoryInfo));
    return kResultOk;
}

int32 PLUGIN_API CPluginFactory::countClasses()
{
    return static_cast<int32>(classes.size());
}

tresult PLUGIN_API CPluginFactory::getClassInfo(int32 index, PClassInfo* info)
{
    if (info == nullptr) return kInvalidArgument;
    if (index < 0 || index >= countClasses()) return kInvalidArgument;
    const PClassInfo2& in = classes[static_cast<size_t>(index)].info8;
    std::memset(static_cast<void*>(info), 0, sizeof(PClassInfo));
    std::memcpy(info->cid, in.cid, sizeof(TUID));
    info->cardinality = in.cardinality;
    CopyText(in.category, info->category);
    CopyText(in.name, info->name);
    return kResultOk;
}

tresult PLUGIN_API CPluginFactory::getClassInfo2(int32 index, PClassInfo2* info)
{
    if (info == nullptr) return kInvalidArgument;
    if (index < 0 || index >= countClasses()) return kInvalidArgument;
    std::memcpy(info, &classes[static_cast<size_t>(index)].info8, sizeof(PClassInfo2));
    return kResultOk;
}

tresult PLUGIN_API CPluginFactory::getClassInfoUnicode(int32 index, PClassInfoW* info)
{
    if (info == nullptr) return kInvalidArgument;
    if (index < 0 || index >= countClasses()) return kInvalidArgument;
    std::memcpy(info, &classes[static_cast<size_t>(index)].info16, sizeof(PClassInfoW));
    return kResultOk;
}

tresult PLUGIN_API CPluginFactory::createInstance(FIDString cid, FIDString iid, void** obj)
{
    if (obj == nullptr) return kInvalidArgument;
    *obj = nullptr;
    if (cid == nullptr || iid == nullptr) return kNoInterface;
    for (const PClassEntry& entry : classes)
    {
        if (std::memcmp(entry.info8.cid, cid, sizeof(TUID)) != 0) continue;
        FUnknown* instance = entry.createFunc(entry.context);
        if (instance == nullptr) return kNoInterface;
        if (instance->queryInterface(iid, obj) != kResultOk) *obj = nullptr;
        instance->release();
        return *obj != nullptr ? kResultOk : kNoInterface;
    }
    return kNoInterface;
}

tresult PLUGIN_API CPluginFactory::setHostContext(FUnknown*)
{
    return kNotImplemented;
}

}  // namespace Steinberg
