// The plug-in's calls to the host through the adapter: edit gestures, the latency change, the
// host's context menu for a parameter, and the transport queries over the last process context.

#include "tests/framework/vst3/AdapterFixture.h"

#include "tools/host/TestComponentHandler.h"
#include "tools/host/TestContextMenu.h"

#include "pluginterfaces/gui/iplugview.h"

#include <cstdint>
#include <vector>

namespace adapter_test
{
namespace
{

using Call = host::TestComponentHandler::Call;
using ContextMenus = host::TestComponentHandler::ContextMenus;

// Records what the plug-in sends to a host-side handler and compares that log with an exact list.
// Most tests start with InitializeWithHandler, trigger a call on the plug-in object and then read
// handler->Calls(), with reference counts showing whether the adapter let go of what it obtained.
// The count taken at installation is the baseline for later comparisons, so it must be read before
// the call under test. The transport test needs no handler: it feeds a process context through a
// block and queries the plug-in afterwards.
class AdapterHostCalls : public AdapterTest
{
protected:
    // The baseline is read after setComponentHandler, so it includes the references the controller
    // keeps. A failed ASSERT here leaves only this helper, and the test body goes on with a
    // baseline of 0.
    void InitializeWithHandler()
    {
        Initialize();
        ASSERT_EQ(controller->setComponentHandler(handler), kResultOk);
        handlerReferences = handler->RefCount();
    }

    // owned takes over the reference that new created without adding one, so a count of 1 means
    // that the fixture is the only holder.
    IPtr<host::TestComponentHandler> handler = owned(new host::TestComponentHandler);
    int32 handlerReferences = 0;
};

TEST_F(AdapterHostCalls, EditorGesturesReachTheHandlerInOrder)
{
    InitializeWithHandler();
    plugin->BeginParamGesture(TestPlugin::kDepth);
    plugin->AcceptEditorValue(TestPlugin::kDepth, 0.25);
    plugin->EndParamGesture(TestPlugin::kDepth);
    const std::vector<Call> expected = {Call::BeginEdit(TestPlugin::kDepth),
                                        Call::PerformEdit(TestPlugin::kDepth, 0.25), Call::EndEdit(TestPlugin::kDepth)};
    EXPECT_EQ(handler->Calls(), expected);
    // The host is told the normalised 0.25, while Value gives the plain value, here 25.0.
    EXPECT_DOUBLE_EQ(Value(TestPlugin::kDepth), 25.0);
}

TEST_F(AdapterHostCalls, WithoutAHandlerAnEditReachesNoHostButStillChangesTheValue)
{
    // Installing a handler first gives the null call something to release, and leaves a log that
    // would show a call still going to the old handler.
    InitializeWithHandler();
    ASSERT_EQ(controller->setComponentHandler(nullptr), kResultOk);
    EXPECT_EQ(handler->RefCount(), 1) << "the replaced handler was not released";
    // Drops the changes logged so far, so that the list checked below can hold the single edit
    // alone.
    plugin->ClearLogs();
    plugin->BeginParamGesture(TestPlugin::kDepth);
    plugin->AcceptEditorValue(TestPlugin::kDepth, 0.25);
    plugin->EndParamGesture(TestPlugin::kDepth);
    plugin->SetLatencySamples(8);
    EXPECT_TRUE(handler->Calls().empty());
    EXPECT_DOUBLE_EQ(Value(TestPlugin::kDepth), 25.0);
    // One entry for three calls: beginning and ending the gesture do not count as value changes.
    EXPECT_EQ(plugin->paramChanges.Entries(), (std::vector<int>{TestPlugin::kDepth}));
    EXPECT_EQ(processor->getLatencySamples(), 8u);
}

TEST_F(AdapterHostCalls, LatencyChangeAsksTheHostToRestart)
{
    InitializeWithHandler();
    plugin->SetLatencySamples(64);
    EXPECT_EQ(processor->getLatencySamples(), 64u);
    EXPECT_EQ(handler->Calls(), (std::vector<Call>{Call::RestartComponent(kLatencyChanged)}));
    EXPECT_EQ(handler->RefCount(), handlerReferences) << "the interface obtained was not released";
}

TEST_F(AdapterHostCalls, TerminateReleasesTheHandler)
{
    InitializeWithHandler();
    // Without this check the final count of 1 would prove nothing, because a controller that never
    // held the handler would pass too.
    ASSERT_GT(handlerReferences, 1);
    ASSERT_EQ(component->terminate(), kResultOk);
    EXPECT_EQ(handler->RefCount(), 1);
}

TEST_F(AdapterHostCalls, ContextMenuForAParameterPopsUpAtThePointOverTheFirstView)
{
    struct Case
    {
        const char* what;
        ContextMenus menus;
        std::vector<Call> calls;
        bool popsUp;
    };
    // A refused menu still leaves the creation call in the log, whereas without the interface
    // there is nothing to call and the log stays empty.
    const Case cases[] = {
        {"menu made", ContextMenus::kMade, {Call::CreateContextMenu(3)}, true},
        {"menu refused", ContextMenus::kRefused, {Call::CreateContextMenu(3)}, false},
        {"no IComponentHandler3", ContextMenus::kNoInterface, {}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case needs a new plug-in and a new handler, otherwise calls and menus of the
        // previous case would be counted again. The menu behaviour is set before the handler is
        // handed over.
        Make(TestPlugin::Options());
        handler = owned(new host::TestComponentHandler);
        handler->SetContextMenus(c.menus);
        InitializeWithHandler();
        // Two views are open at once so that the check on View() can tell the first from the most
        // recent.
        IPtr<IPlugView> first = owned(controller->createView(ViewType::kEditor));
        IPtr<IPlugView> second = owned(controller->createView(ViewType::kEditor));
        ASSERT_TRUE(first && second);

        plugin->ShowHostParamMenu(3, 10, 20);
        EXPECT_EQ(handler->Calls(), c.calls);
        EXPECT_EQ(handler->RefCount(), handlerReferences) << "IComponentHandler3 was not released";
        const auto menus = handler->Menus();
        // This has to stop the test on a wrong size, since menus[0] is read below.
        ASSERT_EQ(menus.size(), c.popsUp ? 1u : 0u);
        if (!c.popsUp) continue;
        EXPECT_EQ(menus[0]->View(), first.get());
        EXPECT_EQ(menus[0]->ParamId(), 3u);
        ASSERT_EQ(menus[0]->Popups().size(), 1u);
        EXPECT_EQ(menus[0]->Popups()[0].x, 10);
        EXPECT_EQ(menus[0]->Popups()[0].y, 20);
        EXPECT_EQ(menus[0]->getItemCount(), 0) << "the plug-in adds no entries";
        // One reference is the handler's, one that of the copy in menus.
        EXPECT_EQ(menus[0]->RefCount(), 2) << "the menu was not released";
    }
}

TEST_F(AdapterHostCalls, ContextMenuNeedsAnOpenViewAndAHandler)
{
    InitializeWithHandler();
    plugin->ShowHostParamMenu(3, 10, 20);
    IPtr<IPlugView> view = owned(controller->createView(ViewType::kEditor));
    // Drops the test's only reference to the view, so the next request shows that a view once
    // opened and since released does not count as open.
    view = nullptr;
    plugin->ShowHostParamMenu(3, 10, 20);
    EXPECT_TRUE(handler->Calls().empty()) << "a menu without an open view";

    // Now the other way round: a view is open but the handler is gone.
    ASSERT_EQ(controller->setComponentHandler(nullptr), kResultOk);
    view = owned(controller->createView(ViewType::kEditor));
    plugin->ShowHostParamMenu(3, 10, 20);
    EXPECT_TRUE(handler->Calls().empty());
}

TEST_F(AdapterHostCalls, TransportQueriesReadTheLastProcessContext)
{
    Prepare(kSample32, 16);
    host::ProcessBlock block(host::ProcessBlock::Stereo(kSample32, 16));
    ProcessContext context{};
    // The tempo, position and cycle values are still expected below, so the adapter must hand them
    // on without looking at the validity flags.
    context.state = ProcessContext::kPlaying | ProcessContext::kCycleActive;  // no validity bit
    context.sampleRate = 44100.0;
    // Equals 4294967301, which does not fit in 32 bits. HostSamplePosition is expected to give
    // only the low 32 bits, 5, while HostTransport gives the whole number as a double.
    context.projectTimeSamples = (int64_t{1} << 32) + 5;
    context.projectTimeMusic = 17.25;
    context.barPositionMusic = 16.0;
    context.cycleStartMusic = 8.0;
    context.cycleEndMusic = 24.0;
    context.tempo = 133.5;
    context.timeSigNumerator = 7;
    context.timeSigDenominator = 8;
    block.SetContext(context);
    Process(block);
    block.ClearContext();
    Process(block);  // a block without a context keeps the last one

    EXPECT_EQ(plugin->HostSamplePosition(), 5);
    EXPECT_DOUBLE_EQ(plugin->HostTempo(), 133.5);
    int numerator = 0;
    int denominator = 0;
    plugin->HostTimeSignature(numerator, denominator);
    EXPECT_EQ(numerator, 7);
    EXPECT_EQ(denominator, 8);
    ITransportInfo info;
    plugin->HostTransport(&info);
    EXPECT_DOUBLE_EQ(info.tempo, 133.5);
    EXPECT_DOUBLE_EQ(info.samplePosition, 4294967301.0);
    EXPECT_DOUBLE_EQ(info.quarterNotePosition, 17.25);
    EXPECT_DOUBLE_EQ(info.barPosition, 16.0);
    EXPECT_DOUBLE_EQ(info.cycleStart, 8.0);
    EXPECT_DOUBLE_EQ(info.cycleEnd, 24.0);
    EXPECT_EQ(info.numerator, 7);
    EXPECT_EQ(info.denominator, 8);
    EXPECT_TRUE(info.playing);
    EXPECT_TRUE(info.cycleActive);

    // With -1 both queries agree, because the low 32 bits of -1 read as a signed number are again
    // -1. The same info object is reused, so the two flags must be actively cleared from the true
    // they held.
    context.state = 0;
    context.projectTimeSamples = -1;
    block.SetContext(context);
    Process(block);
    plugin->HostTransport(&info);
    EXPECT_FALSE(info.playing);
    EXPECT_FALSE(info.cycleActive);
    EXPECT_EQ(plugin->HostSamplePosition(), -1);
    EXPECT_DOUBLE_EQ(info.samplePosition, -1.0);
}

}  // namespace
}  // namespace adapter_test
