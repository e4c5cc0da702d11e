/*
 * Renders an input file through a plug-in, as a chain of steps that pass their results on in
 * members. The inputs are decoded whole, the parameter changes and MIDI messages become two lists
 * sorted by sample position, and the block loop feeds both to the plug-in while it collects the
 * output. The output and the state are then complete in memory before either is written to disk.
 * The report comes last, because it compares the collected output with the input, note by note.
 */
#include "tools/host/Renderer.h"

#include "tools/host/Files.h"
#include "tools/host/MidiDelivery.h"
#include "tools/host/ModuleClasses.h"
#include "tools/host/NoteGains.h"
#include "tools/host/TestEventList.h"
#include "tools/host/TestParameterChanges.h"
#include "tools/host/TextFormat.h"

#include "public.sdk/source/common/memorystream.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <ostream>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace host
{

bool Renderer::Run()
{
    // The first step that answers false ends the chain, with its message in error. The order
    // matters: scheduling needs the input's rate and an open plug-in to look parameters up in, and
    // Prepare looks at the scheduled events.
    return settings.Check(error) && ReadInputs() && OpenPlugin() && ScheduleChanges() && ScheduleMidi() && Prepare() &&
           ProcessAll() && Stop() && EncodeOutput() && TakeState() && WriteOutputs() && Report();
}

bool Renderer::Fail(const std::string& message)
{
    error = message;
    return false;
}

bool Renderer::ReadInputs()
{
    // Without a MIDI path, midi keeps no events, so the later steps simply find nothing to
    // schedule or report.
    if (!ReadAndDecode(settings.input, input, error)) return false;
    if (!settings.midi.empty() && !ReadAndDecode(settings.midi, midi, error)) return false;
    if (!settings.stateIn.empty() && !ReadBytes(settings.stateIn, state, error)) return false;
    frames = static_cast<int64_t>(input.Frames());
    // With 32-bit samples the plug-in sees the input in single precision; so do the gains.
    if (!settings.doublePrecision)
    {
        for (std::vector<double>& channel : input.channels)
        {
            for (double& sample : channel) sample = static_cast<float>(sample);
        }
    }
    return true;
}

bool Renderer::OpenPlugin()
{
    if (!LoadModule(loader, settings.module, factory, error)) return false;
    // The first audio module class decides: when it does not open, the render fails without trying
    // the classes after it.
    for (const ClassEntry& entry : Classes(*factory))
    {
        if (!IsAudioEffect(entry.info)) continue;
        className = FieldText(entry.info.name);
        return instance.Open(*factory, entry.info, error);
    }
    return Fail("module " + settings.module + " has no audio module class");
}

bool Renderer::ResolveParameter(const std::string& text, ParamID& id)
{
    return host::ResolveParameter(instance, className, text, id, error);
}

bool Renderer::ScheduleChanges()
{
    for (const ParamSetting& setting : settings.changes)
    {
        TimedChange change{SampleAt(setting.seconds, input.sampleRate), 0, setting.normalised};
        // Positions run from 0 to frames - 1, so with 44100 frames a change at sample 44100 is
        // refused. Sample 0 passes even for an empty input, where it ends up among the undelivered
        // changes.
        if (change.sample > 0 && change.sample >= frames)
            return Fail("the change of parameter " + setting.param + " at " + SecondsText(setting.seconds) +
                        " lies after the end of the input (" +
                        SecondsText(static_cast<double>(frames) / input.sampleRate) + ")");
        if (!ResolveParameter(setting.param, change.id)) return false;
        changes.push_back(change);
    }
    return true;
}

// A plug-in without the mapping interface answers like one that maps nothing, so the caller counts
// the message as unmapped.
bool Renderer::MappedParameter(uint8_t channel, CtrlNumber controller, ParamID& id)
{
    return instance.midiMapping &&
           instance.midiMapping->getMidiControllerAssignment(0, channel, controller, id) == kResultOk;
}

bool Renderer::ScheduleMidi()
{
    // Times are not checked against the end of the input here, unlike those of the settings'
    // changes. Late messages stay in the lists and are counted as undelivered after the block
    // loop.
    for (const MidiFile::Event& message : midi.events)
    {
        const int64_t sample = SampleAt(message.seconds, input.sampleRate);
        Event event{};
        CtrlNumber controller = 0;
        ParamValue value = 0.0;
        ParamID id = 0;
        if (AsEvent(message, event))
            events.push_back(TimedEvent{sample, event});
        else if (AsController(message, controller, value) && MappedParameter(message.Channel(), controller, id))
            changes.push_back(TimedChange{sample, id, value});
        else
            ++unmapped;
    }
    // The block loop walks each list once with an index that only moves forward, so both must be
    // in ascending order. The changes need it all the more, since they mix those of the settings
    // with those from MIDI.
    SortBySample(changes);
    SortBySample(events);
    return true;
}

bool Renderer::Prepare()
{
    PluginInstance::Preparation preparation;
    if (!settings.stateIn.empty())
    {
        // This points at the member rather than a copy, so the state bytes must stay in place
        // while the instance prepares.
        preparation.state = &state;
        preparation.stateName = settings.stateIn;
    }
    preparation.channels = static_cast<int32>(input.channels.size());
    preparation.setup = ProcessSetup{kOffline, settings.doublePrecision ? kSample64 : kSample32, settings.blockSize,
                                     static_cast<SampleRate>(input.sampleRate)};
    if (!instance.Prepare(preparation, error)) return false;
    // Only a warning: the render goes on, and the events still go into each block's list.
    if (!events.empty() && instance.Buses(kEvent, kInput).empty())
        out << "warning: class " << Quoted(className) << " has no event input; the notes are not delivered\n";
    return instance.Start(error);
}

bool Renderer::ProcessAll()
{
    // The block loop has several early returns; wrapping it here lets all of them share the end of
    // the progress line below. A negative shownPercent means that no line was begun, and at 100
    // the line already has its newline.
    const bool processed = ProcessBlocks();
    // A render that stopped part of the way ends its progress line too, before any message.
    if (shownPercent >= 0 && shownPercent < 100) *settings.progress << "\n" << std::flush;
    return processed;
}

void Renderer::ShowProgress(int64_t done)
{
    if (settings.progress == nullptr) return;
    // The product is 64-bit, so long inputs do not overflow it. Division rounds down: 512 of 44100
    // frames give 51200 / 44100 = 1, and 100 appears only when the last frame is done.
    const int percent = frames > 0 ? static_cast<int>(done * 100 / frames) : 100;
    // Small blocks often leave the percentage as it was; skipping those keeps the terminal from
    // being rewritten for every block.
    if (percent == shownPercent) return;
    shownPercent = percent;
    *settings.progress << "\rrendering " << percent << "%" << (percent == 100 ? "\n" : "") << std::flush;
}

bool Renderer::ProcessBlocks()
{
    const ProcessBlock::Layout layout = instance.BlockLayout();
    ProcessBlock block(layout);
    // The block only points to these two lists, so they live in the same scope and are refilled
    // for each block instead of being replaced.
    TestEventList eventList(ProcessBlock::kEventRoom);
    TestParameterChanges parameterChanges(ProcessBlock::kQueueRoom, ProcessBlock::kPointRoom);
    block.SetEvents(&eventList);
    block.SetParameterChanges(&parameterChanges);
    // Sized for the whole render in advance, so each block is copied straight to its place. The
    // layout must have at least one output bus, whose channel count is used here.
    output.assign(static_cast<size_t>(layout.outputs[0]), std::vector<double>(static_cast<size_t>(frames)));

    size_t nextEvent = 0;
    size_t nextChange = 0;
    for (int64_t start = 0; start < frames; start += settings.blockSize)
    {
        // The last block takes what is left: 1300 frames in blocks of 512 give 512, 512 and 276.
        const int32 count = static_cast<int32>(std::min<int64_t>(settings.blockSize, frames - start));
        // Besides the sample count this moves the guards, so a write past the end of a short last
        // block is noticed as well.
        block.SetFrames(count);
        FillInputs(block, start, count);
        // Without clearing, the plug-in would receive the previous block's events and changes
        // again.
        eventList.Clear();
        parameterChanges.Clear();
        // Earlier blocks have taken everything before start, so the offsets fall within 0 .. count
        // - 1. In the block of 512 samples at 512, an event at sample 600 gets offset 88, while
        // one at 1024 waits for the next block.
        for (; nextEvent < events.size() && events[nextEvent].sample < start + count; ++nextEvent)
        {
            Event event = events[nextEvent].event;
            event.sampleOffset = static_cast<int32>(events[nextEvent].sample - start);
            // A full list fails the render rather than dropping notes silently; a smaller block
            // spreads the events over more lists.
            if (!eventList.Add(event))
                return Fail("more than " + std::to_string(ProcessBlock::kEventRoom) + " events in the block at " +
                            std::to_string(start) + "; give a smaller --block");
        }
        for (; nextChange < changes.size() && changes[nextChange].sample < start + count; ++nextChange)
        {
            const TimedChange& change = changes[nextChange];
            if (!parameterChanges.AddChange(change.id, static_cast<int32>(change.sample - start), change.value))
                return Fail("too many parameter changes in the block at " + std::to_string(start) +
                            "; give a smaller --block");
        }
        block.SetContext(ContextAt(start));

        const tresult result = processor().process(block.Data());
        if (result != kResultOk)
            return Fail("process of the block at sample " + std::to_string(start) + " answered " + ResultName(result));
        // Checked after every block, so that the message can name the block in which the write
        // happened.
        if (!block.GuardsIntact())
            return Fail("process of the block at sample " + std::to_string(start) +
                        " wrote outside the block's buffers");
        KeepOutputs(block, start, count);
        ShowProgress(start + count);
    }
    // What the indices have not reached lies at or after the last frame.
    undelivered = (events.size() - nextEvent) + (changes.size() - nextChange);
    return true;
}

void Renderer::FillInputs(ProcessBlock& block, int64_t start, int32 count)
{
    for (size_t c = 0; c < input.channels.size(); ++c)
    {
        const double* source = input.channels[c].data() + start;
        const int32 channel = static_cast<int32>(c);
        // The block answers null for the sample size it does not use, so the pointer itself
        // selects the branch. Narrowing loses nothing, because ReadInputs has already rounded the
        // samples to single precision.
        if (Sample64* wide = block.Input64(0, channel))
            std::copy(source, source + count, wide);
        else if (Sample32* narrow = block.Input32(0, channel))
            std::transform(source, source + count, narrow, [](double s) { return static_cast<Sample32>(s); });
    }
}

// Must run before the next block is filled, since the buffers are reused. A channel the block does
// not have keeps the zeros that output was created with.
void Renderer::KeepOutputs(ProcessBlock& block, int64_t start, int32 count)
{
    for (size_t c = 0; c < output.size(); ++c)
    {
        double* target = output[c].data() + start;
        const int32 channel = static_cast<int32>(c);
        if (const Sample64* wide = block.Output64(0, channel))
            std::copy(wide, wide + count, target);
        else if (const Sample32* narrow = block.Output32(0, channel))
            std::copy(narrow, narrow + count, target);
    }
}

ProcessContext Renderer::ContextAt(int64_t start) const
{
    ProcessContext timing{};
    timing.state = ProcessContext::kPlaying;
    timing.sampleRate = input.sampleRate;
    timing.projectTimeSamples = start;
    // Both positions count from the start of the input, since the render runs straight through
    // without loops or jumps.
    timing.continousTimeSamples = start;
    return timing;
}

bool Renderer::Stop()
{
    instance.Stop();
    // Answers true so that it can stand in Run's chain.
    return true;
}

bool Renderer::EncodeOutput()
{
    WavFile wav;
    wav.sampleRate = input.sampleRate;
    wav.encoding = settings.outputEncoding;
    // A copy, because Report still needs the unencoded samples for the peak gains.
    wav.channels = output;
    std::string problem;
    if (!wav.Encode(outputBytes, problem)) return Fail(settings.output + ": " + problem);
    // Floating-point output can hold values beyond full scale, so only the other encodings count
    // clipped samples. Exactly 1.0 or -1.0 is not counted, but NaN is, through the negated
    // comparison.
    if (settings.outputEncoding != WavFile::Encoding::kFloat32)
    {
        for (const std::vector<double>& channel : output)
            clipped += static_cast<size_t>(
                std::count_if(channel.begin(), channel.end(), [](double s) { return !(std::fabs(s) <= 1.0); }));
    }
    return true;
}

bool Renderer::TakeState()
{
    if (settings.stateOut.empty()) return true;
    MemoryStream stream;
    const tresult result = instance.component->getState(&stream);
    if (result != kResultOk) return Fail("getState answered " + ResultName(result));
    // The stream ends with this method, so its bytes are copied for the later write.
    stateBytes.assign(stream.getData(), stream.getData() + stream.getSize());
    return true;
}

bool Renderer::WriteOutputs()
{
    // The entries point to the byte members, which must stay unchanged until WriteFiles returns.
    std::vector<OutputFile> files{OutputFile{settings.output, &outputBytes}};
    if (!settings.stateOut.empty()) files.push_back(OutputFile{settings.stateOut, &stateBytes});
    return WriteFiles(files, error);
}

bool Renderer::Report()
{
    const double rate = input.sampleRate;
    out << "rendered " << settings.input << " through " << Quoted(className) << ": "
        << Fixed(static_cast<double>(frames) / rate, 3) << " s, "
        << ChannelsText(static_cast<int64_t>(input.channels.size())) << ", " << input.sampleRate << " Hz, "
        << (settings.doublePrecision ? "64" : "32") << "-bit samples, blocks of " << settings.blockSize << "\n";
    out << "output: " << settings.output << " (" << ChannelsText(static_cast<int64_t>(output.size())) << ", "
        << WavFile::EncodingName(settings.outputEncoding) << ")\n";
    if (!settings.stateOut.empty()) out << "state: " << settings.stateOut << "\n";
    if (clipped > 0) out << "warning: " << clipped << " samples beyond full scale were clipped\n";
    if (unmapped > 0)
        out << "note: " << unmapped << " MIDI messages the plug-in maps to no parameter were not delivered\n";
    if (undelivered > 0)
        out << "note: " << undelivered << " events and changes after the end of the input were not delivered\n";

    for (const NoteSpan& note : NoteSpans(midi))
    {
        out << "note " << static_cast<int>(note.pitch) << " velocity " << static_cast<int>(note.velocity) << " at "
            << Fixed(note.onSeconds, 3) << " s";
        const int64_t begin = SampleAt(note.onSeconds, rate);
        // A note still held, or released after the input ends, is measured up to the last frame.
        const int64_t end = note.released ? std::min(SampleAt(note.offSeconds, rate), frames) : frames;
        out << (note.released ? " to " + Fixed(note.offSeconds, 3) + " s" : " to the end");
        // Such a note has no samples to measure, and its begin would lie outside the channels.
        if (begin >= frames)
        {
            out << ": after the end of the input\n";
            continue;
        }
        // A negative peak marks a span whose input is silent, where a ratio of output to input has
        // no meaning.
        const double peak = PeakGain(input.channels, output, begin, end);
        out << (peak < 0.0 ? ": silent input\n" : ": peak gain " + GainText(peak) + "\n");
    }
    return true;
}

}  // namespace host
