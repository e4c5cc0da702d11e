/*
 * Translates MIDI file messages into plug-in events or controller values, and times into samples.
 * AsEvent and AsController accept different kinds of message, and each leaves its outputs alone
 * when it answers false.
 */
#include "tools/host/MidiDelivery.h"

#include <cmath>
#include <limits>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace host
{

bool AsEvent(const MidiFile::Event& message, Event& event)
{
    Event made{};
    made.busIndex = 0;
    switch (message.Kind())
    {
    case 0x90:
    case 0x80:
        // In MIDI a note-on with velocity 0 means note-off; it gets release velocity 0.
        if (message.Kind() == 0x90 && message.data2 > 0)
        {
            made.type = Event::kNoteOnEvent;
            made.noteOn = NoteOnEvent{message.Channel(), message.data1, 0.0f, message.data2 / 127.0f, 0, -1};
        }
        else
        {
            made.type = Event::kNoteOffEvent;
            const float velocity = message.Kind() == 0x80 ? message.data2 / 127.0f : 0.0f;
            made.noteOff = NoteOffEvent{message.Channel(), message.data1, velocity, -1, 0.0f};
        }
        break;
    case 0xA0:
        made.type = Event::kPolyPressureEvent;
        made.polyPressure = PolyPressureEvent{message.Channel(), message.data1, message.data2 / 127.0f, -1};
        break;
    default: return false;
    }
    event = made;
    return true;
}

bool AsController(const MidiFile::Event& message, CtrlNumber& controller, ParamValue& value)
{
    switch (message.Kind())
    {
    case 0xB0:
        controller = static_cast<CtrlNumber>(message.data1);
        value = message.data2 / 127.0;
        return true;
    case 0xD0:
        controller = static_cast<CtrlNumber>(kAfterTouch);
        value = message.data1 / 127.0;
        return true;
    case 0xE0:
        controller = static_cast<CtrlNumber>(kPitchBend);
        // Two 7-bit halves, the high one in data2: the centre, 64 and 0, gives 8192 / 16383, just
        // above 0.5.
        value = ((message.data2 << 7) | message.data1) / 16383.0;
        return true;
    default: return false;
    }
}

int64_t SampleAt(double seconds, double sampleRate)
{
    constexpr double kBeyond = 9.2e18;  // just inside the int64 range
    const double sample = std::floor(seconds * sampleRate + 0.5);
    // Written as a negation so that NaN, which fails every comparison, is caught too. Casting a
    // value outside the int64 range would be undefined.
    if (!(sample < kBeyond)) return std::numeric_limits<int64_t>::max();
    if (sample < -kBeyond) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(sample);
}

}  // namespace host
