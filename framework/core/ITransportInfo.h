#pragma once

#include <cstdint>

// The host's transport at the last block that carried a process context.
struct ITransportInfo
{
    double tempo = 0.0;           // beats per minute
    double samplePosition = 0.0;  // project time in samples
    double quarterNotePosition = 0.0;
    double barPosition = 0.0;  // start of the current bar, in quarter notes
    double cycleStart = 0.0;   // quarter notes
    double cycleEnd = 0.0;     // quarter notes
    int32_t numerator = 0;
    int32_t denominator = 0;
    bool playing = false;
    bool cycleActive = false;
};
