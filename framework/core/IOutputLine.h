#pragma once

#include "framework/core/GrowBuffer.h"
#include "framework/core/GrowString.h"

// One output channel of the plug-in. Its slot is its entry in the plug-in base's output pointer
// array, the buffer that ProcessAudioBlock writes for this channel. In the 32-bit path the slot
// points at the scratch buffer and the rendered samples are converted into the host destination.
struct IOutputLine
{
    bool connected = false;
    double** slot = nullptr;
    float* hostDestination = nullptr;
    GrowBuffer scratch{GrowBuffer::kPageGranularity};  // doubles, one block length of them
    GrowString name;

    // The scratch buffer, null while it is empty: it is sized with shrinking allowed only, so an
    // empty one holds no block.
    double* Scratch() const { return static_cast<double*>(scratch.Block()); }
};
