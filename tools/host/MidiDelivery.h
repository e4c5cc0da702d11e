#pragma once

#include "tools/host/MidiFile.h"

#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivstmidicontrollers.h"
#include "pluginterfaces/vst/vsttypes.h"

#include <cstdint>

namespace host
{

// MIDI messages as hosts deliver them to a VST 3 plug-in: notes and poly pressure as events of
// event bus 0, controllers, channel pressure and pitch bend as changes of the parameters that the
// plug-in's IMidiMapping assigns to them. Plain functions without state.

// A note-on (velocity data2 / 127), note-off (a note-on of velocity 0 is one) or poly pressure
// message as an event, without its bus offset. False, with event unchanged, for other messages.
bool AsEvent(const MidiFile::Event& message, Steinberg::Vst::Event& event);

// A control change (0 .. 127), channel pressure (kAfterTouch) or pitch bend (kPitchBend) as the
// controller number and its normalised value (value / 127, pressure / 127, bend / 16383). False,
// with both unchanged, for other messages.
bool AsController(const MidiFile::Event& message, Steinberg::Vst::CtrlNumber& controller,
                  Steinberg::Vst::ParamValue& value);

// The sample at a time: time × rate, rounded. Held to the int64 range, so that a time far past
// the end of the input (or a message of a MIDI file hours long) stays past it instead of
// overflowing into the range of the input.
int64_t SampleAt(double seconds, double sampleRate);

}  // namespace host
