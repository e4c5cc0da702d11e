#include "tools/host/HostContext.h"

#include <algorithm>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace host
{

HostContext::HostContext(std::u16string name)
    : name(std::move(name)){FUNKNOWN_CTOR}

      HostContext::~HostContext(){FUNKNOWN_DTOR}

      tresult PLUGIN_API HostContext::getName(String128 out)
{
    ++nameQueries;
    if (out == nullptr) return kInvalidArgument;
    // A String128 holds 127 units and the terminating zero. The units are copied one by one:
    // String128's unit type is char16_t natively but wchar_t under MinGW.
    constexpr size_t kMaxUnits = 127;
    const size_t count = std::min(name.size(), kMaxUnits);
    for (size_t i = 0; i < count; ++i) out[i] = static_cast<TChar>(name[i]);
    out[count] = 0;
    return kResultOk;
}

tresult PLUGIN_API HostContext::createInstance(TUID /*cid*/, TUID /*_iid*/, void** obj)
{
    if (obj != nullptr) *obj = nullptr;
    return kNotImplemented;
}

tresult PLUGIN_API HostContext::queryInterface(const TUID _iid, void** obj)
{
    if (obj == nullptr) return kInvalidArgument;
    QUERY_INTERFACE(_iid, obj, FUnknown::iid, IHostApplication)
    if (answersHostApplication)
    {
        QUERY_INTERFACE(_iid, obj, IHostApplication::iid, IHostApplication)
    }
    *obj = nullptr;
    return kNoInterface;
}

IMPLEMENT_REFCOUNT(HostContext)

}  // namespace host
