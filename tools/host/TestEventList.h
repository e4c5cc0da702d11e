#pragma once

#include "pluginterfaces/vst/ivstevents.h"

#include <vector>

namespace host
{

// The input events of one block, as the host hands them to process, in the order they were
// added. Its room is taken at construction: clearing and refilling it within that room allocates
// nothing, so one list can serve every block.
//
// getEvent answers kInvalidArgument for an index outside the list. To play a bad host, a place can
// be added whose getEvent answers kResultFalse.
//
// The plug-in reads it on the audio thread during process; the test fills it between blocks.
// Reference counted, but normally kept on the stack or in a fixture.
class TestEventList : public Steinberg::Vst::IEventList
{
public:
    static constexpr Steinberg::int32 kDefaultCapacity = 512;

    explicit TestEventList(Steinberg::int32 capacity = kDefaultCapacity);
    virtual ~TestEventList();

    TestEventList(const TestEventList&) = delete;
    TestEventList& operator=(const TestEventList&) = delete;

    // No events; the room stays.
    void Clear();

    // Each appends one event on event bus 0 and answers false, with nothing added, when the list
    // is full. Note identifiers are -1 (none) and tunings 0.
    bool AddNoteOn(Steinberg::int32 offset, Steinberg::int16 channel, Steinberg::int16 pitch, float velocity);
    bool AddNoteOff(Steinberg::int32 offset, Steinberg::int16 channel, Steinberg::int16 pitch, float velocity = 0.0f);
    bool AddPolyPressure(Steinberg::int32 offset, Steinberg::int16 channel, Steinberg::int16 pitch, float pressure);
    // Any event, as given.
    bool Add(const Steinberg::Vst::Event& event);
    // A place whose getEvent answers kResultFalse and leaves the event untouched.
    bool AddUndeliverable();

    Steinberg::int32 Capacity() const { return capacity; }

    // IEventList
    Steinberg::int32 PLUGIN_API getEventCount() override;
    Steinberg::tresult PLUGIN_API getEvent(Steinberg::int32 index, Steinberg::Vst::Event& e) override;
    // Appends (a plug-in that writes output events uses this); kResultFalse when full.
    Steinberg::tresult PLUGIN_API addEvent(Steinberg::Vst::Event& e) override;

    DECLARE_FUNKNOWN_METHODS

private:
    struct Slot
    {
        Steinberg::Vst::Event event;
        bool delivered;
    };

    bool Append(const Steinberg::Vst::Event& event, bool delivered);

    Steinberg::int32 capacity;
    std::vector<Slot> slots;
};

}  // namespace host
