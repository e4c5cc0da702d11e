/*
 * Records each valid request before the refusal and callback switches are looked at, so refused
 * and unanswered requests are in the list too.
 */
#include "tools/host/TestPlugFrame.h"

#include "tools/host/SingleInterfaceQuery.h"

using namespace Steinberg;

namespace host
{

TestPlugFrame::TestPlugFrame(){FUNKNOWN_CTOR}

TestPlugFrame::~TestPlugFrame(){FUNKNOWN_DTOR}

tresult PLUGIN_API TestPlugFrame::resizeView(IPlugView* view, ViewRect* newSize)
{
    if (view == nullptr || newSize == nullptr) return kInvalidArgument;
    resizes.push_back(Resize{view, *newSize});
    if (refuses) return kResultFalse;
    if (!callsOnSize) return kResultOk;
    // The view gets a copy, so what it writes there changes neither the caller's rectangle nor the
    // recorded one.
    ViewRect rect = *newSize;
    return view->onSize(&rect);
}

tresult PLUGIN_API TestPlugFrame::queryInterface(const TUID iid, void** obj)
{
    return QuerySingleInterface<IPlugFrame>(this, iid, obj);
}

IMPLEMENT_REFCOUNT(TestPlugFrame)

}  // namespace host
