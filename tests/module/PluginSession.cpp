#include "tests/module/PluginSession.h"

#include "public.sdk/source/common/memorystream.h"

#include <algorithm>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace module_test
{

PluginSession::PluginSession() = default;

PluginSession::~PluginSession()
{
    Stop();
}

bool PluginSession::Start(IPluginFactory* factory, const BufferLayout& newLayout, const std::vector<uint8>* savedState,
                          double sampleRate)
{
    Stop();
    error.clear();
    setupRate = sampleRate;
    layout = newLayout;
    if (factory == nullptr)
    {
        error = "no factory";
        return false;
    }

    void* object = nullptr;
    const tresult created = factory->createInstance(kClassId, IComponent::iid, &object);
    if (created != kResultOk || object == nullptr)
    {
        error = "createInstance answered " + std::to_string(created);
        return false;
    }
    component = owned(static_cast<IComponent*>(object));
    processor = FUnknownPtr<IAudioProcessor>(component);
    controller = FUnknownPtr<IEditController>(component);
    auto fail = [this](const std::string& step, tresult result)
    {
        error = step + " answered " + std::to_string(result);
        Stop();
        return false;
    };
    if (!processor || !controller) return fail("queryInterface for IAudioProcessor or IEditController", kNoInterface);

    if (const tresult r = component->initialize(&context); r != kResultOk) return fail("initialize", r);

    SpeakerArrangement inputs[] = {SpeakerArr::kStereo};
    SpeakerArrangement outputs[] = {SpeakerArr::kStereo};
    if (const tresult r = processor->setBusArrangements(inputs, 1, outputs, 1); r != kResultOk)
        return fail("setBusArrangements", r);

    // The buses that the plug-in marks default-active, switched on as hosts do.
    const struct
    {
        MediaType type;
        BusDirection direction;
    } buses[] = {{kAudio, kInput}, {kAudio, kOutput}, {kEvent, kInput}};
    for (const auto& bus : buses)
        if (const tresult r = component->activateBus(bus.type, bus.direction, 0, true); r != kResultOk)
            return fail("activateBus", r);

    if ((savedState != nullptr && !Restore(*savedState)) || !SetUpAndActivate())
    {
        Stop();
        return false;
    }

    block = std::make_unique<host::ProcessBlock>(
        host::ProcessBlock::Stereo(layout.sampleSize, kBlockFrames, layout.inPlace));
    ClearPending();
    return true;
}

bool PluginSession::Restore(const std::vector<uint8>& savedState)
{
    // The plug-in keeps its whole state in the controller: the component's half may answer that
    // it keeps none, and the host hands the same bytes to the controller.
    void* bytes = const_cast<uint8*>(savedState.data());
    const auto size = static_cast<TSize>(savedState.size());
    MemoryStream componentState(bytes, size);
    MemoryStream componentStateForController(bytes, size);
    MemoryStream controllerState(bytes, size);
    const struct
    {
        const char* step;
        tresult result;
        bool mayBeNotImplemented;
    } steps[] = {
        {"component setState", component->setState(&componentState), true},
        {"setComponentState", controller->setComponentState(&componentStateForController), true},
        {"controller setState", controller->setState(&controllerState), false},
    };
    for (const auto& s : steps)
    {
        if (s.result == kResultOk || (s.mayBeNotImplemented && s.result == kNotImplemented)) continue;
        error = std::string(s.step) + " answered " + std::to_string(s.result);
        return false;
    }
    return true;
}

bool PluginSession::SetUpAndActivate()
{
    ProcessSetup setup{kRealtime, layout.sampleSize, kBlockFrames, setupRate};
    if (const tresult r = processor->setupProcessing(setup); r != kResultOk)
    {
        error = "setupProcessing answered " + std::to_string(r);
        return false;
    }
    if (const tresult r = component->setActive(true); r != kResultOk)
    {
        error = "setActive answered " + std::to_string(r);
        return false;
    }
    active = true;
    // Hosts call it; the plug-in need not implement it.
    processor->setProcessing(true);
    return true;
}

bool PluginSession::Restart()
{
    if (!component)
    {
        error = "not started";
        return false;
    }
    if (active)
    {
        processor->setProcessing(false);
        component->setActive(false);
        active = false;
    }
    return SetUpAndActivate();
}

void PluginSession::Stop()
{
    if (component)
    {
        if (active)
        {
            processor->setProcessing(false);
            component->setActive(false);
            active = false;
        }
        component->terminate();
    }
    controller = nullptr;
    processor = nullptr;
    component = nullptr;
    block.reset();
}

void PluginSession::NoteOn(int32 offset, float velocity)
{
    events.AddNoteOn(offset, 0, 60, velocity);
}

void PluginSession::NoteOff(int32 offset)
{
    events.AddNoteOff(offset, 0, 60);
}

void PluginSession::Change(ParamID id, double normalised)
{
    changes.AddChange(id, 0, normalised);
}

void PluginSession::ChangePlain(ParamID id, double plain)
{
    Change(id, controller->plainParamToNormalized(id, plain));
}

void PluginSession::FillBuffers()
{
    const int32 frames = block->Frames();
    for (int32 i = 0; i < frames; ++i)
    {
        if (layout.sampleSize == kSample64)
        {
            block->Input64(0, 0)[i] = kLeftInput;
            block->Input64(0, 1)[i] = kRightInput;
        }
        else
        {
            block->Input32(0, 0)[i] = static_cast<Sample32>(kLeftInput);
            block->Input32(0, 1)[i] = static_cast<Sample32>(kRightInput);
        }
    }
    if (!layout.inPlace) block->FillOutputs(kUnwrittenOutput);
}

tresult PluginSession::Process(int32 frames)
{
    block->SetFrames(std::min(frames, kBlockFrames));
    FillBuffers();
    return ProcessAgain();
}

tresult PluginSession::ProcessAgain()
{
    block->SetEvents(&events);
    block->SetParameterChanges(&changes);
    const tresult result = processor->process(block->Data());
    ClearPending();
    return result;
}

tresult PluginSession::Flush()
{
    flushBlock.Data().symbolicSampleSize = layout.sampleSize;
    flushBlock.SetEvents(&events);
    flushBlock.SetParameterChanges(&changes);
    const tresult result = processor->process(flushBlock.Data());
    ClearPending();
    return result;
}

void PluginSession::ClearPending()
{
    events.Clear();
    changes.Clear();
}

double PluginSession::Output(int32 channel, int32 index)
{
    if (layout.sampleSize == kSample64) return block->Output64(0, channel)[index];
    return block->Output32(0, channel)[index];
}

}  // namespace module_test
