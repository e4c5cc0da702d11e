// The editor view that the module's plug-in hands out. There is no editor yet: the view exists,
// holds the plug-in while it lives and refuses to be shown.

#include "tests/module/ModuleFixture.h"

#include "pluginterfaces/gui/iplugview.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace module_test
{
namespace
{

using ModuleView = PluginTest;

// The plug-in's reference count, read by adding one and taking it away again.
uint32 References(FUnknown* object)
{
    object->addRef();
    return object->release();
}

TEST_F(ModuleView, EditorViewRefusesEveryPlatformAndReleasesThePlugin)
{
    IEditController* controller = session.Controller();
    const uint32 before = References(controller);

    IPlugView* view = controller->createView(ViewType::kEditor);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(References(controller), before + 1);
    for (FIDString type : {kPlatformTypeHWND, kPlatformTypeX11EmbedWindowID, kPlatformTypeNSView})
    {
        SCOPED_TRACE(type);
        EXPECT_EQ(view->isPlatformTypeSupported(type), kResultFalse);
        EXPECT_EQ(view->attached(nullptr, type), kResultFalse);
    }
    ViewRect size;
    EXPECT_EQ(view->getSize(&size), kResultFalse);
    EXPECT_EQ(view->release(), 0u);
    EXPECT_EQ(References(controller), before);

    EXPECT_EQ(controller->createView("no such view"), nullptr);
}

}  // namespace
}  // namespace module_test
