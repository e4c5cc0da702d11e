#include "framework/vst3/IEffectVST3.h"

#include "framework/vst3/IEffectParameter.h"
#include "framework/vst3/IEffectVST3View.h"
#include "pluginterfaces/base/ibstream.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivstcontextmenu.h"

#include <algorithm>
#include <cstring>
#include <new>

// The adapter's edit-controller face: state, parameters, views and the calls that reach the host.

using namespace Steinberg;
using namespace Steinberg::Vst;

// --- Controller ---

// UI thread. A plug-in's state operations may run out of memory (the SDK's classes and the
// standard containers throw std::bad_alloc): the answer is then kOutOfMemory, with the values and
// bypass as they were before the call.
tresult PLUGIN_API IEffectVST3::setState(IBStream* stream)
{
    ILockGuard guard(&pluginLock);
    if (stream == nullptr) return kResultFalse;

    // The current values, to learn the byte count of the value part and to keep what the stream
    // does not deliver.
    IStateChunk current;
    try
    {
        if (!WriteState(current)) return kOutOfMemory;
    }
    catch (const std::bad_alloc&)
    {
        return kOutOfMemory;
    }
    const int32 bytes = current.Size();
    if (bytes <= 0) return kResultFalse;
    IStateChunk scratch;
    if (!scratch.Resize(bytes)) return kOutOfMemory;
    std::memcpy(scratch.Data(), current.Data(), static_cast<size_t>(bytes));

    try
    {
        stream->read(scratch.Data(), bytes, nullptr);
        ReadState(scratch, 0);

        uint8_t word[4] = {0, 0, 0, 0};
        const bool bypassRead = stream->read(word, 4, nullptr) == kResultOk;
        // The values are applied whether or not the bypass word follows them: the editor shows them.
        RefreshParamControls();
        if (!bypassRead) return kResultFalse;
        const uint32_t flag = static_cast<uint32_t>(word[0]) | static_cast<uint32_t>(word[1]) << 8 |
                              static_cast<uint32_t>(word[2]) << 16 | static_cast<uint32_t>(word[3]) << 24;
        bypassed = flag != 0;
        return kResultOk;
    }
    catch (const std::bad_alloc&)
    {
        // Bypass changes only after everything that may throw: the values alone come back.
        try
        {
            ReadState(current, 0);
            RefreshParamControls();
        }
        catch (const std::bad_alloc&)
        {
        }
        return kOutOfMemory;
    }
}

// UI thread; kOutOfMemory, with nothing written, when the state cannot be had for want of memory.
tresult PLUGIN_API IEffectVST3::getState(IBStream* stream)
{
    ILockGuard guard(&pluginLock);
    if (stream == nullptr) return kResultFalse;

    IStateChunk chunk;
    try
    {
        if (!WriteState(chunk)) return kOutOfMemory;
    }
    catch (const std::bad_alloc&)
    {
        return kOutOfMemory;
    }
    if (chunk.Size() > 0) stream->write(chunk.Data(), chunk.Size(), nullptr);
    const uint32_t flag = bypassed ? 1 : 0;
    uint8_t word[4] = {static_cast<uint8_t>(flag), 0, 0, 0};
    stream->write(word, 4, nullptr);
    return kResultOk;
}

// UI thread. The parameters' own conversion takes 0..1 only (a list parameter would turn NaN
// into an integer).
ParamValue PLUGIN_API IEffectVST3::normalizedParamToPlain(ParamID id, ParamValue normalised)
{
    return EditController::normalizedParamToPlain(id, HeldNormalised(normalised));
}

ParamValue PLUGIN_API IEffectVST3::plainParamToNormalized(ParamID id, ParamValue plain)
{
    if (id >= static_cast<ParamID>(ParamCount())) return plain;
    ILockGuard guard(&pluginLock);
    return ParamRecordAt(static_cast<int>(id))->NormalisedOf(plain);
}

ParamValue PLUGIN_API IEffectVST3::getParamNormalized(ParamID id)
{
    ILockGuard guard(&pluginLock);
    if (id == kBypassParamId) return bypassed ? 1.0 : 0.0;
    if (id >= static_cast<ParamID>(ParamCount())) return 0.0;
    const IParamRecord* record = ParamRecordAt(static_cast<int>(id));
    return record->NormalisedOf(record->value);
}

tresult PLUGIN_API IEffectVST3::setParamNormalized(ParamID id, ParamValue value)
{
    const double normalised = HeldNormalised(value);
    ILockGuard guard(&pluginLock);
    if (id == kBypassParamId)
    {
        bypassed = normalised > 0.5;
        return kResultOk;
    }
    if (id >= static_cast<ParamID>(ParamCount())) return kResultFalse;
    ParamRecordAt(static_cast<int>(id))->SetFromNormalised(normalised);
    return kResultOk;
}

tresult PLUGIN_API IEffectVST3::getParamStringByValue(ParamID id, ParamValue normalised, String128 text)
{
    if (id >= static_cast<ParamID>(ParamCount()) || text == nullptr) return kResultFalse;
    ILockGuard guard(&pluginLock);
    IEffectParameter::ValueText(*ParamRecordAt(static_cast<int>(id)), HeldNormalised(normalised), text);
    return kResultOk;
}

tresult PLUGIN_API IEffectVST3::getMidiControllerAssignment(int32 busIndex, int16, CtrlNumber midiControllerNumber,
                                                            ParamID& id)
{
    if (busIndex != 0) return kResultFalse;
    if (midiControllerNumber == kAfterTouch)
    {
        id = kAftertouchParamId;
        return kResultOk;
    }
    id = 0;
    return kResultFalse;
}

// --- Views ---

// UI thread; null when the view or its place in the list of open views cannot be had.
IPlugView* PLUGIN_API IEffectVST3::createView(FIDString name)
{
    if (name == nullptr || std::strcmp(name, ViewType::kEditor) != 0) return nullptr;
    IEffectVST3View* view = nullptr;
    try
    {
        view = new IEffectVST3View(this);
        openViews.push_back(view);
    }
    catch (const std::bad_alloc&)
    {
        // A view that could not be listed lets go of the plug-in again.
        if (view != nullptr) view->release();
        return nullptr;
    }
    return view;
}

void IEffectVST3::ViewClosing(IEffectVST3View* view)
{
    auto found = std::find(openViews.begin(), openViews.end(), view);
    if (found != openViews.end()) openViews.erase(found);
}

// --- Calls to the host ---

void IEffectVST3::BeginParamGesture(int index)
{
    beginEdit(static_cast<ParamID>(index));
}

void IEffectVST3::SendParamToHost(int index, double normalised)
{
    performEdit(static_cast<ParamID>(index), normalised);
}

void IEffectVST3::EndParamGesture(int index)
{
    endEdit(static_cast<ParamID>(index));
}

ProcessContext IEffectVST3::ContextCopy()
{
    ILockGuard guard(&pluginLock);
    return lastContext;
}

int IEffectVST3::HostSamplePosition()
{
    return static_cast<int>(static_cast<uint32_t>(ContextCopy().projectTimeSamples & 0xFFFFFFFF));
}

double IEffectVST3::HostTempo()
{
    return ContextCopy().tempo;
}

void IEffectVST3::HostTimeSignature(int& numerator, int& denominator)
{
    const ProcessContext context = ContextCopy();
    numerator = context.timeSigNumerator;
    denominator = context.timeSigDenominator;
}

void IEffectVST3::HostTransport(ITransportInfo* info)
{
    if (info == nullptr) return;
    const ProcessContext context = ContextCopy();
    info->tempo = context.tempo;
    info->samplePosition = static_cast<double>(context.projectTimeSamples);
    info->quarterNotePosition = context.projectTimeMusic;
    info->barPosition = context.barPositionMusic;
    info->cycleStart = context.cycleStartMusic;
    info->cycleEnd = context.cycleEndMusic;
    info->numerator = context.timeSigNumerator;
    info->denominator = context.timeSigDenominator;
    info->playing = (context.state & ProcessContext::kPlaying) != 0;
    info->cycleActive = (context.state & ProcessContext::kCycleActive) != 0;
}

void IEffectVST3::RequestViewResize(int width, int height)
{
    if (editor == nullptr || openViews.empty()) return;
    IEffectVST3View* view = openViews.front();
    IPlugFrame* frame = view->Frame();
    if (frame == nullptr) return;
    view->SetResizeRequested(true);
    ViewRect size(0, 0, width, height);
    // A host that refuses will not answer with onSize: a later onSize of its own is no answer.
    if (frame->resizeView(view, &size) != kResultOk) view->SetResizeRequested(false);
}

void IEffectVST3::SetLatencySamples(int samples)
{
    IEffectBase::SetLatencySamples(samples);
    if (componentHandler == nullptr) return;
    IComponentHandler* handler = nullptr;
    if (componentHandler->queryInterface(IComponentHandler::iid, reinterpret_cast<void**>(&handler)) == kResultOk &&
        handler != nullptr)
    {
        handler->restartComponent(kLatencyChanged);
        handler->release();
    }
}

void IEffectVST3::ShowHostParamMenu(int index, int x, int y)
{
    if (componentHandler == nullptr || openViews.empty()) return;
    IComponentHandler3* handler3 = nullptr;
    if (componentHandler->queryInterface(IComponentHandler3::iid, reinterpret_cast<void**>(&handler3)) != kResultOk ||
        handler3 == nullptr)
        return;
    const ParamID id = static_cast<ParamID>(index);
    if (IContextMenu* menu = handler3->createContextMenu(openViews.front(), &id))
    {
        menu->popup(static_cast<UCoord>(x), static_cast<UCoord>(y));
        menu->release();
    }
    handler3->release();
}
