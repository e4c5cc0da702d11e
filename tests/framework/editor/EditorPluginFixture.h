#pragma once

// An EditorTestPlugin made, initialised and set up for 64-bit blocks the way a host does, reached
// through its VST 3 interfaces, and released again at the end of the test. The test's thread made
// it, so it is the editor's thread: the UI thread.

#include "tests/framework/editor/EditorTestPlugin.h"

#include "tools/host/HostContext.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <gtest/gtest.h>

namespace editor_test
{

class EditorPluginTest : public ::testing::Test
{
protected:
    static constexpr Steinberg::int32 kFrames = 64;

    EditorPluginTest()
    {
        using namespace Steinberg;
        using namespace Steinberg::Vst;
        plugin = new EditorTestPlugin;
        component = Query<IComponent>();
        processor = Query<IAudioProcessor>();
        controller = Query<IEditController>();
        EXPECT_EQ(component->initialize(context), kResultOk);
        for (BusDirection direction : {kInput, kOutput})
            EXPECT_EQ(component->activateBus(kAudio, direction, 0, true), kResultOk);
        ProcessSetup setup{kRealtime, kSample64, kFrames, 44100.0};
        EXPECT_EQ(processor->setupProcessing(setup), kResultOk);
        EXPECT_EQ(component->setActive(true), kResultOk);
    }
    ~EditorPluginTest() override
    {
        component->setActive(false);
        component = nullptr;
        processor = nullptr;
        controller = nullptr;
        plugin->terminate();
        plugin->release();
    }

    template <typename Interface>
    Steinberg::IPtr<Interface> Query()
    {
        Interface* part = nullptr;
        EXPECT_EQ(plugin->queryInterface(Interface::iid, reinterpret_cast<void**>(&part)), Steinberg::kResultOk);
        return Steinberg::owned(part);
    }

    ICanvas& Canvas() { return *plugin->Canvas(); }
    double Normalised(int index)
    {
        const IParamRecord* record = plugin->ParamRecordAt(index);
        return record->NormalisedOf(record->value);
    }

    EditorTestPlugin* plugin = nullptr;
    Steinberg::IPtr<Steinberg::Vst::IComponent> component;
    Steinberg::IPtr<Steinberg::Vst::IAudioProcessor> processor;
    Steinberg::IPtr<Steinberg::Vst::IEditController> controller;
    Steinberg::IPtr<host::HostContext> context = Steinberg::owned(new host::HostContext);
};

}  // namespace editor_test
