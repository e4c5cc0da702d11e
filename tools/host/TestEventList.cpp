/*
 * Serves a block's events to a plug-in from a list of fixed room. The note and pressure helpers
 * fill in an Event and go through Add, while AddUndeliverable marks its place as not delivered;
 * both paths end in Append, which alone enforces the capacity. getEventCount counts the
 * undeliverable places too, so a plug-in meets the failure at a valid index.
 */
#include "tools/host/TestEventList.h"

#include "tools/host/SingleInterfaceQuery.h"

#include <cstring>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace host
{
namespace
{
// An event of the type at the offset on bus 0, every other byte zero.
Event EventAt(int32 offset, Event::EventTypes type)
{
    // Event holds a union and fields that the helpers don't set, so all bytes are cleared first to
    // keep them from carrying stack garbage.
    Event event;
    std::memset(&event, 0, sizeof(event));
    event.busIndex = 0;
    event.sampleOffset = offset;
    event.type = static_cast<uint16>(type);
    return event;
}
}  // namespace

// The clamp matters for the reserve below: a negative capacity cast to size_t would become a huge
// request and throw. The body says this->capacity because the plain name is the unclamped
// parameter.
TestEventList::TestEventList(int32 capacity) : capacity(capacity > 0 ? capacity : 0)
{
    FUNKNOWN_CTOR
    slots.reserve(static_cast<size_t>(this->capacity));
}

TestEventList::~TestEventList()
{
    FUNKNOWN_DTOR
}

void TestEventList::Clear()
{
    slots.clear();
}

bool TestEventList::AddNoteOn(int32 offset, int16 channel, int16 pitch, float velocity)
{
    Event event = EventAt(offset, Event::kNoteOnEvent);
    event.noteOn.channel = channel;
    event.noteOn.pitch = pitch;
    event.noteOn.tuning = 0.0f;
    event.noteOn.velocity = velocity;
    event.noteOn.length = 0;
    // Set explicitly because the cleared value 0 would read as a real note identifier.
    event.noteOn.noteId = -1;
    return Add(event);
}

bool TestEventList::AddNoteOff(int32 offset, int16 channel, int16 pitch, float velocity)
{
    Event event = EventAt(offset, Event::kNoteOffEvent);
    event.noteOff.channel = channel;
    event.noteOff.pitch = pitch;
    event.noteOff.velocity = velocity;
    event.noteOff.noteId = -1;
    event.noteOff.tuning = 0.0f;
    return Add(event);
}

bool TestEventList::AddPolyPressure(int32 offset, int16 channel, int16 pitch, float pressure)
{
    Event event = EventAt(offset, Event::kPolyPressureEvent);
    event.polyPressure.channel = channel;
    event.polyPressure.pitch = pitch;
    event.polyPressure.pressure = pressure;
    event.polyPressure.noteId = -1;
    return Add(event);
}

bool TestEventList::Add(const Event& event)
{
    return Append(event, true);
}

bool TestEventList::AddUndeliverable()
{
    Event event;
    std::memset(&event, 0, sizeof(event));
    return Append(event, false);
}

bool TestEventList::Append(const Event& event, bool delivered)
{
    // Stopping at the capacity keeps the vector within its reserved room, so push_back never
    // reallocates during a block.
    if (static_cast<int32>(slots.size()) >= capacity) return false;
    slots.push_back(Slot{event, delivered});
    return true;
}

int32 PLUGIN_API TestEventList::getEventCount()
{
    return static_cast<int32>(slots.size());
}

tresult PLUGIN_API TestEventList::getEvent(int32 index, Event& e)
{
    if (index < 0 || index >= getEventCount()) return kInvalidArgument;
    const Slot& slot = slots[static_cast<size_t>(index)];
    // The event is written only past both checks, so on either failure the caller's variable keeps
    // what it held.
    if (!slot.delivered) return kResultFalse;
    e = slot.event;
    return kResultOk;
}

tresult PLUGIN_API TestEventList::addEvent(Event& e)
{
    return Add(e) ? kResultOk : kResultFalse;
}

tresult PLUGIN_API TestEventList::queryInterface(const TUID iid, void** obj)
{
    return QuerySingleInterface<IEventList>(this, iid, obj);
}

IMPLEMENT_REFCOUNT(TestEventList)

}  // namespace host
