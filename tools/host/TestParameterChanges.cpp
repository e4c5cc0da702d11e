/*
 * Presents a block's parameter changes as a list of places, each pointing to a queue from a pool
 * built at construction or holding null. Clear empties the places and hands the pool out again
 * from its start, so a pointer to a queue from an earlier block may then refer to another
 * parameter's changes.
 */
#include "tools/host/TestParameterChanges.h"

#include "tools/host/SingleInterfaceQuery.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace host
{

TestParameterChanges::TestParameterChanges(int32 queueCapacity, int32 pointCapacity)
{
    FUNKNOWN_CTOR
    const size_t count = queueCapacity > 0 ? static_cast<size_t>(queueCapacity) : 0;
    pool.reserve(count);
    for (size_t i = 0; i < count; ++i) pool.push_back(std::make_unique<TestParamValueQueue>(pointCapacity));
    slots.reserve(count);
}

TestParameterChanges::~TestParameterChanges()
{
    FUNKNOWN_DTOR
}

void TestParameterChanges::Clear()
{
    taken = 0;
    slots.clear();
}

TestParamValueQueue* TestParameterChanges::AddQueue(ParamID id)
{
    if (slots.size() >= pool.size()) return nullptr;
    // Missing places use up slots but no pool queue, so taken never exceeds slots.size() and the
    // check above also bounds this index. With a pool of 2, one missing place and one queue fill
    // the list, though taken is only 1.
    TestParamValueQueue* queue = pool[taken++].get();
    // Clear leaves the queues' old points in place; they are dropped here.
    queue->Reset(id);
    slots.push_back(queue);
    return queue;
}

bool TestParameterChanges::AddMissingQueue()
{
    if (slots.size() >= pool.size()) return false;
    slots.push_back(nullptr);
    return true;
}

bool TestParameterChanges::AddChange(ParamID id, int32 offset, ParamValue value)
{
    int32 index = 0;
    TestParamValueQueue* queue = Find(id, index);
    if (queue == nullptr) queue = AddQueue(id);
    // A full queue makes this false; no second queue is opened for the same id.
    return queue != nullptr && queue->Add(offset, value);
}

TestParamValueQueue* TestParameterChanges::Queue(int32 index) const
{
    if (index < 0 || static_cast<size_t>(index) >= slots.size()) return nullptr;
    return slots[static_cast<size_t>(index)];
}

TestParamValueQueue* TestParameterChanges::Find(ParamID id, int32& index) const
{
    for (size_t i = 0; i < slots.size(); ++i)
    {
        // Missing places are null and must be skipped before the id is read.
        if (slots[i] != nullptr && slots[i]->getParameterId() == id)
        {
            index = static_cast<int32>(i);
            return slots[i];
        }
    }
    return nullptr;
}

int32 PLUGIN_API TestParameterChanges::getParameterCount()
{
    return static_cast<int32>(slots.size());
}

IParamValueQueue* PLUGIN_API TestParameterChanges::getParameterData(int32 index)
{
    // A missing place and an index outside the list both give null.
    return Queue(index);
}

IParamValueQueue* PLUGIN_API TestParameterChanges::addParameterData(const ParamID& id, int32& index)
{
    if (TestParamValueQueue* queue = Find(id, index)) return queue;
    TestParamValueQueue* queue = AddQueue(id);
    if (queue != nullptr) index = getParameterCount() - 1;
    return queue;
}

tresult PLUGIN_API TestParameterChanges::queryInterface(const TUID iid, void** obj)
{
    return QuerySingleInterface<IParameterChanges>(this, iid, obj);
}

IMPLEMENT_REFCOUNT(TestParameterChanges)

}  // namespace host
