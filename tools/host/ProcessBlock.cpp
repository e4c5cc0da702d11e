/*
 * Builds the data for a process call over sample memory of its own and detects writes outside the
 * frames in use. All channels lie in one vector, each with guard samples before and after its
 * frames, and the buses point into it through one array of channel pointers. The constructor picks
 * 32-bit or 64-bit storage, and the flag wide sends every later call to the same one. SetFrames
 * changes the frames in use within the fixed capacity and moves the rear guard along.
 */
#include "tools/host/ProcessBlock.h"

#include <algorithm>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace host
{
namespace
{
// What every guard sample holds: a value no plug-in under test computes by chance.
constexpr double kGuardValue = -98765.4321;

// The channel array of a bus in the block's sample size.
template <typename Sample>
Sample** ChannelsOf(const AudioBusBuffers& bus);

template <>
Sample32** ChannelsOf<Sample32>(const AudioBusBuffers& bus)
{
    return bus.channelBuffers32;
}

template <>
Sample64** ChannelsOf<Sample64>(const AudioBusBuffers& bus)
{
    return bus.channelBuffers64;
}

void SetChannels(AudioBusBuffers& bus, Sample32** channels)
{
    bus.channelBuffers32 = channels;
}

void SetChannels(AudioBusBuffers& bus, Sample64** channels)
{
    bus.channelBuffers64 = channels;
}

// Null for a bus or channel that does not exist, and for a bus built without buffers, so callers
// can ask for any index.
template <typename Sample>
Sample* ChannelAt(const std::vector<AudioBusBuffers>& buses, int32 bus, int32 channel)
{
    if (bus < 0 || static_cast<size_t>(bus) >= buses.size()) return nullptr;
    const AudioBusBuffers& buffers = buses[static_cast<size_t>(bus)];
    Sample** channels = ChannelsOf<Sample>(buffers);
    if (channels == nullptr || channel < 0 || channel >= buffers.numChannels) return nullptr;
    return channels[channel];
}

// Negative counts are taken as 0, as in ChannelsOfBus: {2, -1, 1} gives 3. The two must agree, or
// the pointers placed would not match the room made for them.
int32 Sum(const std::vector<int32>& counts)
{
    int32 sum = 0;
    for (int32 count : counts) sum += std::max(count, 0);
    return sum;
}

// The channel count of bus b, 0 for a bus that is not there.
int32 ChannelsOfBus(const std::vector<int32>& counts, size_t b)
{
    return b < counts.size() ? std::max(counts[b], 0) : 0;
}
}  // namespace

ProcessBlock::Layout ProcessBlock::Stereo(int32 sampleSize, int32 frames, bool inPlace)
{
    Layout layout;
    layout.sampleSize = sampleSize;
    layout.frames = frames;
    layout.inputs = {2};
    layout.outputs = {2};
    layout.inPlace = inPlace;
    return layout;
}

ProcessBlock::ProcessBlock() = default;

ProcessBlock::ProcessBlock(const Layout& layout)
{
    // Capacity and numSamples must be set before Build, which sizes the storage by the one and
    // places the rear guards by the other.
    capacity = std::max(layout.frames, 0);
    data.numSamples = capacity;
    wide = layout.sampleSize == kSample64;
    if (wide)
        Build(layout, samples64, pointers64);
    else
        Build(layout, samples32, pointers32);

    data.symbolicSampleSize = layout.sampleSize;
    data.processMode = layout.processMode;
    data.numInputs = static_cast<int32>(inputs.size());
    data.numOutputs = static_cast<int32>(outputs.size());
    data.inputs = inputs.empty() ? nullptr : inputs.data();
    data.outputs = outputs.empty() ? nullptr : outputs.data();
}

template <typename Sample>
void ProcessBlock::Build(const Layout& layout, std::vector<Sample>& samples, std::vector<Sample*>& pointers)
{
    // An output channel shares its input's buffer when the block is in place and both exist.
    auto shared = [&layout](size_t bus, int32 channel)
    { return layout.inPlace && channel < ChannelsOfBus(layout.inputs, bus); };

    // Every input channel has storage, and an output channel only when it does not share. Stereo
    // in and out takes 4 stored channels, or 2 in place, but 4 pointers either way.
    storedChannels = static_cast<size_t>(Sum(layout.inputs));
    for (size_t b = 0; b < layout.outputs.size(); ++b)
    {
        for (int32 c = 0; c < ChannelsOfBus(layout.outputs, b); ++c) storedChannels += shared(b, c) ? 0 : 1;
    }
    // The distance from one stored channel to the next: front guard, frames, rear guard.
    stride = static_cast<size_t>(kGuardSamples + capacity + kGuardSamples);
    samples.assign(storedChannels * stride, Sample(0));
    // Old and new end are equal here, so this only writes the guards and leaves the frames at
    // zero.
    MoveEnd(samples, capacity);

    // Every pointer is placed before any bus takes the address of its part of the array.
    pointers.assign(static_cast<size_t>(Sum(layout.inputs) + Sum(layout.outputs)), nullptr);
    size_t nextPointer = 0;
    size_t nextStorage = 0;
    // Hands out the stored channels in turn, each pointer set past the front guard to the first
    // frame.
    auto nextBuffer = [&]() { return &samples[nextStorage++ * stride + kGuardSamples]; };

    std::vector<size_t> inputStart(layout.inputs.size());
    inputs.resize(layout.inputs.size());
    for (size_t b = 0; b < layout.inputs.size(); ++b)
    {
        // Remembered so that an output bus in place can find the pointers of the input bus with
        // the same index.
        inputStart[b] = nextPointer;
        const int32 channels = ChannelsOfBus(layout.inputs, b);
        inputs[b].numChannels = channels;
        // With nullBuffers the bus still reports its channel count but gets a null array; the
        // storage and its guards exist all the same.
        SetChannels(inputs[b], channels > 0 && !layout.nullBuffers ? &pointers[nextPointer] : nullptr);
        for (int32 c = 0; c < channels; ++c) pointers[nextPointer++] = nextBuffer();
    }

    outputs.resize(layout.outputs.size());
    for (size_t b = 0; b < layout.outputs.size(); ++b)
    {
        const int32 channels = ChannelsOfBus(layout.outputs, b);
        outputs[b].numChannels = channels;
        SetChannels(outputs[b], channels > 0 && !layout.nullBuffers ? &pointers[nextPointer] : nullptr);
        for (int32 c = 0; c < channels; ++c)
        {
            // With 1 input and 2 output channels in place, output channel 0 gets the input's
            // pointer and channel 1 a buffer of its own.
            pointers[nextPointer++] = shared(b, c) ? pointers[inputStart[b] + static_cast<size_t>(c)] : nextBuffer();
        }
    }
}

// Rewrites the guards for the frames now in use and keeps the samples that stay in use. Going from
// 512 frames to 100 turns everything from frame 100 on into guard; going on to 200 clears frames
// 100 to 199 and keeps the first 100.
template <typename Sample>
void ProcessBlock::MoveEnd(std::vector<Sample>& samples, int32 oldFrames)
{
    const size_t begin = static_cast<size_t>(kGuardSamples);
    const size_t oldEnd = begin + static_cast<size_t>(oldFrames);
    const size_t end = begin + UsedFrames();
    for (size_t k = 0; k < storedChannels; ++k)
    {
        Sample* channel = &samples[k * stride];
        std::fill(channel, channel + begin, static_cast<Sample>(kGuardValue));
        // The frames gained held guard values until now, which the plug-in would otherwise read as
        // input.
        if (end > oldEnd) std::fill(channel + oldEnd, channel + end, Sample(0));
        std::fill(channel + end, channel + stride, static_cast<Sample>(kGuardValue));
    }
}

template <typename Sample>
bool ProcessBlock::GuardsHold(const std::vector<Sample>& samples) const
{
    const size_t end = static_cast<size_t>(kGuardSamples) + UsedFrames();
    // Rounded to the sample type just as when it was written; a 32-bit sample compared with the
    // unrounded double would never match.
    const Sample guard = static_cast<Sample>(kGuardValue);
    for (size_t k = 0; k < storedChannels; ++k)
    {
        const Sample* channel = &samples[k * stride];
        // A NaN written into a guard is caught too, since it is unequal to everything.
        auto differs = [guard](Sample s) { return s != guard; };
        if (std::any_of(channel, channel + kGuardSamples, differs) ||
            std::any_of(channel + end, channel + stride, differs))
            return false;
    }
    return true;
}

// Writes only the frames in use, so the guards stay whole.
template <typename Sample>
void ProcessBlock::Fill(std::vector<AudioBusBuffers>& buses, double value)
{
    for (const AudioBusBuffers& bus : buses)
    {
        Sample** channels = ChannelsOf<Sample>(bus);
        if (channels == nullptr) continue;
        for (int32 c = 0; c < bus.numChannels; ++c)
            std::fill(channels[c], channels[c] + UsedFrames(), static_cast<Sample>(value));
    }
}

void ProcessBlock::SetParameterChanges(IParameterChanges* changes)
{
    // Only the pointer is kept, so the changes must live until the process call is over. The same
    // holds for the event list.
    data.inputParameterChanges = changes;
}

void ProcessBlock::SetEvents(IEventList* events)
{
    data.inputEvents = events;
}

void ProcessBlock::SetContext(const ProcessContext& newContext)
{
    // The block keeps a copy and points to that, so the caller's context may go away after the
    // call.
    context = newContext;
    data.processContext = &context;
}

void ProcessBlock::ClearContext()
{
    data.processContext = nullptr;
}

bool ProcessBlock::SetFrames(int32 frames)
{
    // A refused count leaves the block as it was.
    if (frames < 0 || frames > capacity) return false;
    // Read before numSamples changes, because UsedFrames is computed from it and MoveEnd needs the
    // old end to know which frames to clear.
    const int32 oldFrames = static_cast<int32>(UsedFrames());
    data.numSamples = frames;
    if (wide)
        MoveEnd(samples64, oldFrames);
    else
        MoveEnd(samples32, oldFrames);
    return true;
}

size_t ProcessBlock::UsedFrames() const
{
    // The clamp keeps the guard positions inside each channel's storage, whatever numSamples
    // holds.
    return static_cast<size_t>(std::clamp(data.numSamples, 0, capacity));
}

Sample32* ProcessBlock::Input32(int32 bus, int32 channel)
{
    // A block of the other sample size answers null, as its bus arrays hold pointers of the other
    // type.
    return wide ? nullptr : ChannelAt<Sample32>(inputs, bus, channel);
}

Sample32* ProcessBlock::Output32(int32 bus, int32 channel)
{
    return wide ? nullptr : ChannelAt<Sample32>(outputs, bus, channel);
}

Sample64* ProcessBlock::Input64(int32 bus, int32 channel)
{
    return wide ? ChannelAt<Sample64>(inputs, bus, channel) : nullptr;
}

Sample64* ProcessBlock::Output64(int32 bus, int32 channel)
{
    return wide ? ChannelAt<Sample64>(outputs, bus, channel) : nullptr;
}

void ProcessBlock::FillInputs(double value)
{
    if (wide)
        Fill<Sample64>(inputs, value);
    else
        Fill<Sample32>(inputs, value);
}

// In place this overwrites the shared input channels as well, so fill the outputs before the
// inputs.
void ProcessBlock::FillOutputs(double value)
{
    if (wide)
        Fill<Sample64>(outputs, value);
    else
        Fill<Sample32>(outputs, value);
}

// Ask before the next SetFrames, which writes the guards anew and so wipes out any trace of a
// stray write.
bool ProcessBlock::GuardsIntact() const
{
    return wide ? GuardsHold(samples64) : GuardsHold(samples32);
}

}  // namespace host
