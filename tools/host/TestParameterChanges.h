#pragma once

#include "tools/host/TestParamValueQueue.h"

#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <memory>
#include <vector>

namespace host
{

// The parameter changes of one block, as the host hands them to process. All its queues are made
// at construction: clearing and refilling it within that room allocates nothing, so a test (or a
// renderer) may reuse one object for every block.
//
// Besides ordinary queues it can hold a queue without points, a queue whose getPoint fails
// (TestParamValueQueue::SetFailsGetPoint) and a missing queue (getParameterData answers null),
// to play hosts that hand out such things.
//
// The plug-in reads it on the audio thread during process; the test fills it between blocks.
// Reference counted, but normally kept on the stack or in a fixture: the plug-in holds no
// reference beyond process.
class TestParameterChanges : public Steinberg::Vst::IParameterChanges
{
public:
    static constexpr Steinberg::int32 kDefaultQueueCapacity = 64;

    explicit TestParameterChanges(Steinberg::int32 queueCapacity = kDefaultQueueCapacity,
                                  Steinberg::int32 pointCapacity = TestParamValueQueue::kDefaultCapacity);
    virtual ~TestParameterChanges();

    TestParameterChanges(const TestParameterChanges&) = delete;
    TestParameterChanges& operator=(const TestParameterChanges&) = delete;

    // No queues; the room stays.
    void Clear();
    // Appends a new, empty queue for id, also when the list already has one for it; null when
    // the list is full.
    TestParamValueQueue* AddQueue(Steinberg::Vst::ParamID id);
    // Appends a place whose getParameterData answers null; false when the list is full.
    bool AddMissingQueue();
    // Adds a point to the first queue for id, appending that queue when there is none yet, as a
    // host does; false when the list or the queue is full.
    bool AddChange(Steinberg::Vst::ParamID id, Steinberg::int32 offset, Steinberg::Vst::ParamValue value);
    // The queue at index, or null for a missing queue or an index outside the list.
    TestParamValueQueue* Queue(Steinberg::int32 index) const;

    // IParameterChanges
    Steinberg::int32 PLUGIN_API getParameterCount() override;
    // Null for a missing queue and for an index outside the list.
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData(Steinberg::int32 index) override;
    // The first queue for id, or a new one at the end; null when the list is full.
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData(const Steinberg::Vst::ParamID& id,
                                                                  Steinberg::int32& index) override;

    DECLARE_FUNKNOWN_METHODS

private:
    // The queue for id among those in use, with its index; null when there is none.
    TestParamValueQueue* Find(Steinberg::Vst::ParamID id, Steinberg::int32& index) const;

    // Every queue, made at construction; the first `taken` of them are in use.
    std::vector<std::unique_ptr<TestParamValueQueue>> pool;
    size_t taken = 0;
    // The list as the plug-in sees it: queues from the pool, null for a missing one.
    std::vector<TestParamValueQueue*> slots;
};

}  // namespace host
