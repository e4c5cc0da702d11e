#pragma once

#include "tools/host/MidiFile.h"

#include <cstdint>
#include <vector>

namespace host
{

// What the render reports of each note: when it sounds, and the peak gain the plug-in gave the
// input meanwhile. Plain functions without state.

// A note as the MIDI file plays it: from its note-on to its note-off.
struct NoteSpan
{
    uint8_t channel;
    uint8_t pitch;
    uint8_t velocity;
    double onSeconds;
    double offSeconds;
    bool released;
};

// Pairs each note-off (or note-on of velocity 0) with the earliest sounding note of its channel and
// pitch. Notes that are never released sound to the end.
std::vector<NoteSpan> NoteSpans(const MidiFile& midi);

// The peak of |out| / |in| over frames [begin, end), on the channels both sides have, where the
// input is not silent; negative when the input is silent throughout.
double PeakGain(const std::vector<std::vector<double>>& input, const std::vector<std::vector<double>>& output,
                int64_t begin, int64_t end);

}  // namespace host
