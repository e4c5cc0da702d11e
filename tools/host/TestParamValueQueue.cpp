/*
 * Holds one parameter's points within a fixed room. Host code and plug-in append through the same
 * Add, so both meet the same limit.
 */
#include "tools/host/TestParamValueQueue.h"

#include "tools/host/SingleInterfaceQuery.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace host
{

// A negative capacity becomes 0, a queue that refuses every point; uncast it would turn into a
// huge reserve.
TestParamValueQueue::TestParamValueQueue(int32 capacity) : capacity(capacity > 0 ? capacity : 0)
{
    FUNKNOWN_CTOR
    points.reserve(static_cast<size_t>(this->capacity));
}

TestParamValueQueue::~TestParamValueQueue()
{
    FUNKNOWN_DTOR
}

// Clearing keeps the reserved room. The failure switch is reset as well, so a queue that is reused
// for another parameter does not inherit it.
void TestParamValueQueue::Reset(ParamID newId)
{
    id = newId;
    failsGetPoint = false;
    points.clear();
}

bool TestParamValueQueue::Add(int32 offset, ParamValue value)
{
    if (static_cast<int32>(points.size()) >= capacity) return false;
    points.push_back(Point{offset, value});
    return true;
}

ParamID PLUGIN_API TestParamValueQueue::getParameterId()
{
    return id;
}

int32 PLUGIN_API TestParamValueQueue::getPointCount()
{
    return static_cast<int32>(points.size());
}

tresult PLUGIN_API TestParamValueQueue::getPoint(int32 index, int32& sampleOffset, ParamValue& value)
{
    // Tested before the index, so a failing queue answers kResultFalse even where kInvalidArgument
    // would otherwise apply.
    if (failsGetPoint) return kResultFalse;
    if (index < 0 || index >= getPointCount()) return kInvalidArgument;
    const Point& point = points[static_cast<size_t>(index)];
    sampleOffset = point.offset;
    value = point.value;
    return kResultOk;
}

tresult PLUGIN_API TestParamValueQueue::addPoint(int32 sampleOffset, ParamValue value, int32& index)
{
    if (!Add(sampleOffset, value)) return kResultFalse;
    // The new point is the last one: the third point added gets index 2.
    index = getPointCount() - 1;
    return kResultOk;
}

tresult PLUGIN_API TestParamValueQueue::queryInterface(const TUID iid, void** obj)
{
    return QuerySingleInterface<IParamValueQueue>(this, iid, obj);
}

IMPLEMENT_REFCOUNT(TestParamValueQueue)

}  // namespace host
