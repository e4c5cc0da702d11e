#pragma once

#include "pluginterfaces/base/funknown.h"

namespace host
{

// queryInterface of a host object that answers one interface besides FUnknown: the object, with a
// reference for the caller, for either id; kNoInterface (and null) for any other; kInvalidArgument
// for a null out pointer, which a plug-in may hand over by mistake. Called on whichever thread the
// plug-in asks on.
template <typename Interface>
Steinberg::tresult QuerySingleInterface(Interface* self, const Steinberg::TUID iid, void** obj)
{
    if (obj == nullptr) return Steinberg::kInvalidArgument;
    if (Steinberg::FUnknownPrivate::iidEqual(iid, Steinberg::FUnknown::iid) ||
        Steinberg::FUnknownPrivate::iidEqual(iid, Interface::iid))
    {
        self->addRef();
        *obj = self;
        return Steinberg::kResultOk;
    }
    *obj = nullptr;
    return Steinberg::kNoInterface;
}

}  // namespace host
