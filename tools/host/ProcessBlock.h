#pragma once

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <vector>

namespace host
{

// One block of process data as a host builds it: the ProcessData record with the audio buffers it
// points to, and the optional parameter changes, event list and process context.
//
// Every channel has guard samples before and after the block, filled with a fixed pattern, so a
// test can check that the plug-in wrote no sample outside the block (GuardsIntact). In-place
// blocks give an output channel the very buffer of the input channel with the same bus and
// channel index, as hosts that process in place do.
//
// The default constructor makes a flush block: no samples, no buses, null bus arrays. A layout
// with nullBuffers makes the other kind of flush some hosts send: buses with channel counts but
// null channel arrays.
//
// The block owns its buffers and its copy of the process context; it does not own the parameter
// changes or the event list it points to. The ProcessData points into the block, so the block
// cannot be copied or moved. The test fills it between calls of process, which reads and writes
// it on the audio thread.
class ProcessBlock
{
public:
    static constexpr Steinberg::int32 kGuardSamples = 16;
    // The room the command-line host gives the event list and the parameter changes of one block.
    static constexpr Steinberg::int32 kEventRoom = 1024;
    static constexpr Steinberg::int32 kQueueRoom = 64;
    static constexpr Steinberg::int32 kPointRoom = 512;

    struct Layout
    {
        // kSample64 gives 64-bit buffers; any other value 32-bit ones, and goes into the
        // ProcessData as it is.
        Steinberg::int32 sampleSize = Steinberg::Vst::kSample32;
        // The sample count of the block, and the most that SetFrames allows later.
        Steinberg::int32 frames = 0;
        // The channel count of each input bus and of each output bus, in bus order.
        std::vector<Steinberg::int32> inputs;
        std::vector<Steinberg::int32> outputs;
        // Output channel c of bus b is input channel c of bus b wherever both exist.
        bool inPlace = false;
        // The buses carry their channel counts but null channel arrays.
        bool nullBuffers = false;
        // Goes into the ProcessData as it is; hosts give the set-up's process mode.
        Steinberg::int32 processMode = Steinberg::Vst::kRealtime;
    };

    // One stereo input bus and one stereo output bus.
    static Layout Stereo(Steinberg::int32 sampleSize, Steinberg::int32 frames, bool inPlace = false);

    ProcessBlock();
    explicit ProcessBlock(const Layout& layout);

    ProcessBlock(const ProcessBlock&) = delete;
    ProcessBlock& operator=(const ProcessBlock&) = delete;

    // The record to hand to process. A test may change its fields to play a bad host.
    Steinberg::Vst::ProcessData& Data() { return data; }
    const Steinberg::Vst::ProcessData& Data() const { return data; }

    void SetParameterChanges(Steinberg::Vst::IParameterChanges* changes);
    void SetEvents(Steinberg::Vst::IEventList* events);
    // The block keeps a copy of the context and points the ProcessData at it.
    void SetContext(const Steinberg::Vst::ProcessContext& context);
    void ClearContext();
    // The block's context, or null when it carries none.
    Steinberg::Vst::ProcessContext* Context() { return data.processContext; }

    // Changes the sample count to frames, at most the layout's frame count: samples that come back
    // into the block are 0, and the guard pattern is laid after the new end. False, with nothing
    // changed, for a count outside 0 .. that.
    bool SetFrames(Steinberg::int32 frames);
    Steinberg::int32 Frames() const { return data.numSamples; }

    // The samples of a channel; null for a bus or channel that does not exist, for the other
    // sample size and for a block without buffers.
    Steinberg::Vst::Sample32* Input32(Steinberg::int32 bus, Steinberg::int32 channel);
    Steinberg::Vst::Sample32* Output32(Steinberg::int32 bus, Steinberg::int32 channel);
    Steinberg::Vst::Sample64* Input64(Steinberg::int32 bus, Steinberg::int32 channel);
    Steinberg::Vst::Sample64* Output64(Steinberg::int32 bus, Steinberg::int32 channel);

    // Sets every sample of the block in every input (or output) channel to value. In an in-place
    // block the two are the same buffers.
    void FillInputs(double value);
    void FillOutputs(double value);

    // True when every guard sample still holds the pattern: nothing was written outside the block.
    bool GuardsIntact() const;

private:
    template <typename Sample>
    void Build(const Layout& layout, std::vector<Sample>& samples, std::vector<Sample*>& pointers);
    // Lays the guards around the block's current frames; samples between oldFrames and a larger
    // current end become 0.
    template <typename Sample>
    void MoveEnd(std::vector<Sample>& samples, Steinberg::int32 oldFrames);
    template <typename Sample>
    bool GuardsHold(const std::vector<Sample>& samples) const;
    template <typename Sample>
    void Fill(std::vector<Steinberg::Vst::AudioBusBuffers>& buses, double value);

    // The block's sample count, kept within the buffers whatever a test wrote into the record.
    size_t UsedFrames() const;

    // Channels the storage holds, and the stride of one channel in it.
    size_t storedChannels = 0;
    size_t stride = 0;
    Steinberg::int32 capacity = 0;
    bool wide = false;

    std::vector<Steinberg::Vst::Sample32> samples32;
    std::vector<Steinberg::Vst::Sample64> samples64;
    std::vector<Steinberg::Vst::Sample32*> pointers32;
    std::vector<Steinberg::Vst::Sample64*> pointers64;
    std::vector<Steinberg::Vst::AudioBusBuffers> inputs;
    std::vector<Steinberg::Vst::AudioBusBuffers> outputs;
    Steinberg::Vst::ProcessContext context{};
    Steinberg::Vst::ProcessData data;
};

}  // namespace host
