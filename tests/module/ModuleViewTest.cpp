// The editor view that the module's plug-in hands out: it holds the plug-in while it lives, has
// the editor's size, and refuses the platforms that have no window layer here.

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

TEST_F(ModuleView, EditorViewHasTheEditorsSizeRefusesForeignPlatformsAndReleasesThePlugin)
{
    IEditController* controller = session.Controller();
    const uint32 before = References(controller);

    IPlugView* view = controller->createView(ViewType::kEditor);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(References(controller), before + 1);
    for (FIDString type : {kPlatformTypeX11EmbedWindowID, kPlatformTypeNSView})
    {
        SCOPED_TRACE(type);
        EXPECT_EQ(view->isPlatformTypeSupported(type), kResultFalse);
    }
    ViewRect size;
    ASSERT_EQ(view->getSize(&size), kResultOk);
    EXPECT_EQ(size.getWidth(), 406);
    EXPECT_EQ(size.getHeight(), 388);
    EXPECT_EQ(view->release(), 0u);
    EXPECT_EQ(References(controller), before);

    EXPECT_EQ(controller->createView("no such view"), nullptr);
}

}  // namespace
}  // namespace module_test
