#pragma once

#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <vector>

namespace host
{

// One parameter's queue of changes in a block, as the host hands it to process. The points stay
// in the order they were added (offsets are not sorted or merged), so a test controls exactly
// what the plug-in sees. Its room for points is taken at construction: clearing and refilling it
// within that room allocates nothing, so a test may reuse it block after block.
//
// To play a bad host, the queue can be told to answer every getPoint with kResultFalse.
//
// The plug-in reads it on the audio thread during process; the test fills it between blocks.
// Reference counted, but normally owned by a TestParameterChanges or kept on the stack: the
// plug-in holds no reference beyond process.
class TestParamValueQueue : public Steinberg::Vst::IParamValueQueue
{
public:
    static constexpr Steinberg::int32 kDefaultCapacity = 64;

    struct Point
    {
        Steinberg::int32 offset;
        Steinberg::Vst::ParamValue value;
    };

    explicit TestParamValueQueue(Steinberg::int32 capacity = kDefaultCapacity);
    virtual ~TestParamValueQueue();

    TestParamValueQueue(const TestParamValueQueue&) = delete;
    TestParamValueQueue& operator=(const TestParamValueQueue&) = delete;

    // Empties the queue, gives it the parameter id and a working getPoint again.
    void Reset(Steinberg::Vst::ParamID id);
    // Appends a point; false, with nothing added, when the queue is full.
    bool Add(Steinberg::int32 offset, Steinberg::Vst::ParamValue value);
    // True: getPoint answers kResultFalse for every index and leaves its outputs untouched.
    void SetFailsGetPoint(bool fails) { failsGetPoint = fails; }

    Steinberg::int32 Capacity() const { return capacity; }
    const std::vector<Point>& Points() const { return points; }

    // IParamValueQueue
    Steinberg::Vst::ParamID PLUGIN_API getParameterId() override;
    Steinberg::int32 PLUGIN_API getPointCount() override;
    // kInvalidArgument for an index outside the points.
    Steinberg::tresult PLUGIN_API getPoint(Steinberg::int32 index, Steinberg::int32& sampleOffset,
                                           Steinberg::Vst::ParamValue& value) override;
    // Appends (a plug-in that writes output changes uses this); kResultFalse when full.
    Steinberg::tresult PLUGIN_API addPoint(Steinberg::int32 sampleOffset, Steinberg::Vst::ParamValue value,
                                           Steinberg::int32& index) override;

    DECLARE_FUNKNOWN_METHODS

private:
    Steinberg::Vst::ParamID id = 0;
    Steinberg::int32 capacity;
    bool failsGetPoint = false;
    std::vector<Point> points;
};

}  // namespace host
