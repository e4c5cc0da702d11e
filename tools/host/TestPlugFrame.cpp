#include "tools/host/TestPlugFrame.h"

using namespace Steinberg;

namespace host
{

TestPlugFrame::TestPlugFrame(){FUNKNOWN_CTOR}

TestPlugFrame::~TestPlugFrame(){FUNKNOWN_DTOR}

tresult PLUGIN_API TestPlugFrame::resizeView(IPlugView* view, ViewRect* newSize)
{
    if (view == nullptr || newSize == nullptr) return kInvalidArgument;
    resizes.push_back(Resize{view, *newSize});
    if (!callsOnSize) return kResultOk;
    ViewRect rect = *newSize;
    return view->onSize(&rect);
}

IMPLEMENT_FUNKNOWN_METHODS(TestPlugFrame, IPlugFrame, IPlugFrame::iid)

}  // namespace host
