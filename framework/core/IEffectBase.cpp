#include "framework/core/IEffectBase.h"

#include "framework/core/SampleConversion.h"
#include "framework/core/TextField.h"
#include "framework/core/Trace.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

namespace
{

const char* const kUserPresetName = "user preset";

// Grows a pointer array to count pointers, all null; false when it cannot.
bool SizePointerArray(GrowBuffer& array, int32_t count)
{
    const int32_t bytes = count * static_cast<int32_t>(sizeof(double*));
    array.Resize(bytes, false);
    if (array.Used() != bytes) return false;
    if (bytes > 0) std::memset(array.Data(), 0, static_cast<size_t>(bytes));
    return true;
}

// Resizes a scratch buffer to frames doubles and zeroes it; false when it cannot.
bool SizeScratch(GrowBuffer& scratch, int32_t frames)
{
    const int64_t bytes = static_cast<int64_t>(frames) * static_cast<int64_t>(sizeof(double));
    if (bytes > INT32_MAX) return false;
    scratch.Resize(static_cast<int32_t>(bytes), true);
    if (scratch.Used() != static_cast<int32_t>(bytes)) return false;
    if (bytes > 0) std::memset(scratch.Data(), 0, static_cast<size_t>(bytes));
    return true;
}

void ZeroScratch(GrowBuffer& scratch)
{
    if (scratch.Used() > 0) std::memset(scratch.Data(), 0, static_cast<size_t>(scratch.Used()));
}

}  // namespace

IEffectBase::IEffectBase(const IEffectConfig& config)
    : pluginId(config.pluginId), makerId(config.makerId), version(config.version), apiKind(1)
{
    TraceLine("IEffectBase::IEffectBase", __LINE__, "%s:%s", config.effectName, LogTimestamp());

    for (int32_t i = 0; i < config.paramCount; ++i) params.AddOwned(new (std::nothrow) IParamRecord);

    for (int32_t i = 0; i < config.presetCount; ++i)
    {
        IPresetSlot* slot = new (std::nothrow) IPresetSlot;
        if (slot != nullptr) std::snprintf(slot->name, sizeof slot->name, "%s", "empty");
        presets.AddOwned(slot);
    }

    CopyTextField(effectName, config.effectName);
    CopyTextField(productName, config.productName);
    CopyTextField(makerName, config.makerName);

    int32_t maxInputs = 0;
    int32_t maxOutputs = 0;
    ParseChannelText(config.channels, maxInputs, maxOutputs);
    MakeLines(maxInputs, maxOutputs);
}

void IEffectBase::ParseChannelText(const char* text, int32_t& maxInputs, int32_t& maxOutputs)
{
    const char* pair = text;
    while (pair != nullptr)
    {
        IIoPair* io = new (std::nothrow) IIoPair;
        if (io != nullptr)
        {
            int inputs = 0;
            int outputs = 0;
            // A pair that does not read keeps its counts at 0.
            std::sscanf(pair, "%d-%d", &inputs, &outputs);
            io->inputs = inputs;
            io->outputs = outputs;
            if (legalPairs.AddOwned(io))
            {
                if (inputs > maxInputs) maxInputs = inputs;
                if (outputs > maxOutputs) maxOutputs = outputs;
            }
        }
        pair = std::strchr(pair, ' ');
        if (pair != nullptr) ++pair;
    }
}

void IEffectBase::MakeLines(int32_t inputs, int32_t outputs)
{
    if (!SizePointerArray(inputPointers, inputs)) inputs = 0;
    if (!SizePointerArray(outputPointers, outputs)) outputs = 0;
    // A line that cannot be stored is dropped; each stored line takes the entry of its own
    // position, the one that ProcessAudioBlock hands on for that channel.
    for (int32_t i = 0; i < inputs; ++i)
    {
        IInputLine* line = new (std::nothrow) IInputLine;
        if (inputLines.AddOwned(line)) line->slot = &InputPointers()[inputLines.Count() - 1];
    }
    for (int32_t i = 0; i < outputs; ++i)
    {
        IOutputLine* line = new (std::nothrow) IOutputLine;
        if (outputLines.AddOwned(line)) line->slot = &OutputPointers()[outputLines.Count() - 1];
    }
}

IEffectBase::~IEffectBase()
{
    delete editor;
    editor = nullptr;

    params.DeleteAllOwned<IParamRecord>();
    presets.DeleteAllOwned<IPresetSlot>();
    inputLines.DeleteAllOwned<IInputLine>();
    outputLines.DeleteAllOwned<IOutputLine>();
    legalPairs.DeleteAllOwned<IIoPair>();
    inputBusNames.DeleteAllOwned<GrowString>();
    outputBusNames.DeleteAllOwned<GrowString>();

    delete latencyDelay;
    latencyDelay = nullptr;
    // The lists' own blocks and the lock go with the members.
}

// --- Default bodies of the overridable operations ---

void IEffectBase::ResetProcessing()
{
    ILockGuard guard(&pluginLock);
}

void IEffectBase::ParamChanged(int)
{
    ILockGuard guard(&pluginLock);
}

void IEffectBase::ProcessAudioBlock(double* const* inputs, double* const* outputs, int frames)
{
    PassThrough(inputs, outputs, frames);
}

void IEffectBase::ProcessStereoFloatBlock(float* const* inputs, float* const* outputs, int frames)
{
    double* const inputScratch[2] = {InputLineAt(0)->Scratch(), InputLineAt(1)->Scratch()};
    double* const outputScratch[2] = {OutputLineAt(0)->Scratch(), OutputLineAt(1)->Scratch()};
    ConvertChannels<2>(inputs, inputScratch, frames);
    ProcessAudioBlock(inputScratch, outputScratch, frames);
    ConvertChannels<2>(outputScratch, outputs, frames);
}

void IEffectBase::EditorOpened() {}
void IEffectBase::EditorClosed() {}
void IEffectBase::ReservedHook1() {}

void IEffectBase::ActivationChanged(bool)
{
    ILockGuard guard(&pluginLock);
}

bool IEffectBase::HandleMidiMessage(ITimedMidiMessage* message)
{
    return EmitMidiMessage(message);
}

void IEffectBase::ReservedHook2() {}

bool IEffectBase::SpareTextQuery(int, char* text)
{
    if (text != nullptr) text[0] = '\0';
    return false;
}

bool IEffectBase::WriteState(IStateChunk& chunk)
{
    return WriteParamValues(chunk);
}

int IEffectBase::ReadState(IStateChunk& chunk, int startPos)
{
    return ReadParamValues(chunk, startPos);
}

bool IEffectBase::StateMatches(const double* values, int start)
{
    for (int i = 0; i < ParamCount(); ++i)
    {
        const float mine = static_cast<float>(ParamRecordAt(i)->value);
        const float theirs = static_cast<float>(values[start + i]);
        if (!(std::fabs(static_cast<double>(mine - theirs)) < 0.00001)) return false;
    }
    return true;
}

void IEffectBase::ViewResizeDone() {}
bool IEffectBase::ReservedQuery1()
{
    return false;
}
void IEffectBase::HostConnected() {}
void IEffectBase::ShowHostParamMenu(int, int, int) {}

void IEffectBase::AcceptEditorValue(int index, double normalised)
{
    IParamRecord* record = ParamRecordAt(index);
    if (record == nullptr) return;
    ILockGuard guard(&pluginLock);
    record->SetFromNormalised(normalised);
    // The control already shows the user's value; what the plug-in side left for it is older.
    if (editor != nullptr) editor->DropPendingValue(index);
    SendParamToHost(index, normalised);
    ParamChanged(index);
}

bool IEffectBase::IsOfflineRender()
{
    return false;
}
HostKind IEffectBase::CurrentHostKind()
{
    return hostKind;
}
int IEffectBase::PluginApiKind()
{
    return apiKind;
}
void IEffectBase::ReservedHook4() {}

void IEffectBase::AttachEditor(IEditor* newEditor)
{
    if (newEditor == nullptr) return;
    ILockGuard guard(&pluginLock);
    for (int i = 0; i < ParamCount(); ++i)
    {
        const IParamRecord* record = ParamRecordAt(i);
        newEditor->PushParamToControls(i, record->NormalisedOf(record->value), true);
    }
    newEditor->PrepareBackBuffers();
    if (editor != newEditor) delete editor;
    editor = newEditor;
}

void IEffectBase::SetLatencySamples(int samples)
{
    latency = samples < 0 ? 0 : samples;
    if (latencyDelay != nullptr)
    {
        latencyDelay->SetLength(latency);
        // A ring that could not be had leaves no delay to report.
        if (latencyDelay->Length() != latency) latency = 0;
    }
}

bool IEffectBase::ReservedQuery2()
{
    return false;
}

void IEffectBase::RefreshParamControls()
{
    if (editor == nullptr) return;
    for (int i = 0; i < ParamCount(); ++i) editor->PushParamToControls(i, ParamRecordAt(i)->value, false);
}

void IEffectBase::ReservedHook5() {}
void IEffectBase::PresetsChanged() {}

void IEffectBase::SetBlockLength(int frames)
{
    if (frames < 0) frames = 0;
    if (frames == blockLength) return;
    bool sized = true;
    for (int i = 0; i < InputLineCount(); ++i) sized = SizeScratch(InputLineAt(i)->scratch, frames) && sized;
    for (int i = 0; i < OutputLineCount(); ++i) sized = SizeScratch(OutputLineAt(i)->scratch, frames) && sized;
    if (!sized)
    {
        // Never promise blocks longer than every scratch buffer holds.
        for (int i = 0; i < InputLineCount(); ++i) SizeScratch(InputLineAt(i)->scratch, 0);
        for (int i = 0; i < OutputLineCount(); ++i) SizeScratch(OutputLineAt(i)->scratch, 0);
        frames = 0;
    }
    // The scratch buffers may have moved: no slot may keep pointing at an old one.
    for (int i = 0; i < InputLineCount(); ++i) *InputLineAt(i)->slot = InputLineAt(i)->Scratch();
    for (int i = 0; i < OutputLineCount(); ++i) *OutputLineAt(i)->slot = OutputLineAt(i)->Scratch();
    blockLength = frames;
}

// --- Configuration ---

bool IEffectBase::LegalChannels(int inputs, int outputs)
{
    bool legal = false;
    for (int i = 0; i < LegalPairCount() && !legal; ++i)
    {
        const IIoPair* pair = LegalPairAt(i);
        legal = (inputs < 0 || inputs == pair->inputs) && (outputs < 0 || outputs == pair->outputs);
    }
    TraceLine("IEffectBase::LegalChannels", __LINE__, "%d:%d:%s", inputs, outputs, legal ? "legal" : "illegal");
    return legal;
}

IParamRecord* IEffectBase::ParamRecordAt(int index) const
{
    return static_cast<IParamRecord*>(params.Get(index));
}

// --- State and presets ---

bool IEffectBase::WriteParamValues(IStateChunk& chunk)
{
    ILockGuard guard(&pluginLock);
    for (int i = 0; i < ParamCount(); ++i)
    {
        const IParamRecord* record = ParamRecordAt(i);
        TraceLine("IEffectBase::WriteParamValues", __LINE__, "%d %s %f", i, record->name, record->value);
        if (!chunk.PutDouble(record->value)) return false;
    }
    return true;
}

int IEffectBase::ReadParamValues(IStateChunk& chunk, int startPos)
{
    ILockGuard guard(&pluginLock);
    int pos = startPos;
    for (int i = 0; i < ParamCount() && pos >= 0; ++i)
    {
        IParamRecord* record = ParamRecordAt(i);
        TraceLine("IEffectBase::ReadParamValues", __LINE__, "%d %s %f", i, record->name, record->value);
        double v = 0.0;
        pos = chunk.GetDouble(pos, v);
        if (pos < 0) v = 0.0;
        // Not a number: no comparison would clamp it, so the parameter takes its default.
        if (std::isnan(v)) v = record->defaultValue;
        record->value = v < record->min ? record->min : (v < record->max ? v : record->max);
    }
    for (int i = 0; i < ParamCount(); ++i) ParamChanged(i);
    return pos;
}

bool IEffectBase::LoadPreset(int index)
{
    IPresetSlot* slot = PresetAt(index);
    if (slot == nullptr) return false;

    bool loaded = false;
    if (!slot->initialised)
    {
        slot->initialised = true;
        int number = 1;
        for (int i = 0; i < PresetCount(); ++i)
            if (std::strstr(PresetAt(i)->name, kUserPresetName) != nullptr) ++number;
        std::snprintf(slot->name, sizeof slot->name, "%s %d", kUserPresetName, number);
        loaded = WriteState(slot->chunk);
    }
    else
    {
        loaded = ReadState(slot->chunk, 0) > 0;
    }

    if (loaded)
    {
        currentPreset = index;
        PresetsChanged();
        RefreshParamControls();
    }
    return loaded;
}

// --- Rendering ---

void IEffectBase::ImportInputs(int start, int count, float* const* hostChannels, int frames, int firstFrame)
{
    int last = start + count - 1;
    if (last > InputLineCount() - 1) last = InputLineCount() - 1;
    if (start < 0) start = 0;
    // Each line is read before anything is written: the conversion's stores could otherwise
    // alias the list and the line, and the compiler would fetch them again for every line.
    void* const* lines = inputLines.All();
    int hostIndex = 0;
    for (int i = start; i <= last; ++i)
    {
        IInputLine* line = static_cast<IInputLine*>(lines[i]);
        if (!line->connected) continue;
        double* const scratch = line->Scratch();
        double** const slot = line->slot;
        const float* const channel = hostChannels != nullptr ? hostChannels[hostIndex] : nullptr;
        const float* const source = channel != nullptr ? channel + firstFrame : nullptr;
        *slot = scratch;
        if (source != nullptr)
            ConvertChannels<1>(&source, &scratch, frames);
        else if (frames > 0)
            std::memset(scratch, 0, sizeof(double) * static_cast<size_t>(frames));
        ++hostIndex;
    }
}

void IEffectBase::RenderFloat(int frames)
{
    ProcessAudioBlock(InputPointers(), OutputPointers(), frames);
    ExportOutputs(frames);
}

void IEffectBase::RenderFloatBypassed(int frames)
{
    RenderBypassed(frames);
    ExportOutputs(frames);
}

void IEffectBase::PassThroughFloat(float* const* hostInputs, int firstFrame, int frames)
{
    if (frames <= 0) return;
    // The host channels go to the connected input lines in line order, as ImportInputs hands them.
    int hostIndex = 0;
    for (int i = 0; i < OutputLineCount(); ++i)
    {
        const float* source = nullptr;
        if (i < InputLineCount() && InputLineAt(i)->connected)
        {
            if (hostInputs != nullptr && hostInputs[hostIndex] != nullptr) source = hostInputs[hostIndex] + firstFrame;
            ++hostIndex;
        }
        IOutputLine* line = OutputLineAt(i);
        if (line->connected && line->hostDestination != nullptr) CopyOrSilence(source, line->hostDestination, frames);
    }
}

void IEffectBase::RenderBypassed(int frames)
{
    if (BypassDelays())
        latencyDelay->ProcessBlock(InputPointers(), OutputPointers(), frames);
    else
        PassThrough(InputPointers(), OutputPointers(), frames);
}

void IEffectBase::ClearScratchBuffers()
{
    for (int i = 0; i < InputLineCount(); ++i) ZeroScratch(InputLineAt(i)->scratch);
    for (int i = 0; i < OutputLineCount(); ++i) ZeroScratch(OutputLineAt(i)->scratch);
}

void IEffectBase::PassThrough(double* const* inputs, double* const* outputs, int frames)
{
    if (frames <= 0) return;
    for (int i = 0; i < OutputLineCount(); ++i)
        CopyOrSilence(i < InputLineCount() ? inputs[i] : nullptr, outputs[i], frames);
}

void IEffectBase::ExportOutputs(int frames)
{
    void* const* lines = outputLines.All();
    const int count = OutputLineCount();
    for (int i = 0; i < count; ++i)
    {
        const IOutputLine* line = static_cast<const IOutputLine*>(lines[i]);
        float* const destination = line->hostDestination;
        if (!line->connected || destination == nullptr) continue;
        ConvertChannels<1>(line->slot, &destination, frames);
    }
}
