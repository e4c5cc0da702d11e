#pragma once

#include "framework/core/GrowBuffer.h"
#include "framework/core/GrowString.h"

// One input channel of the plug-in. Its slot is its entry in the plug-in base's input pointer
// array, the buffer that ProcessAudioBlock reads for this channel: the line's own scratch buffer,
// or in the 64-bit path the host's channel buffer itself.
struct IInputLine
{
    bool connected = false;
    double** slot = nullptr;
    GrowBuffer scratch{GrowBuffer::kPageGranularity};  // doubles, one block length of them
    GrowString name;

    // The scratch buffer, null while it is empty: it is sized with shrinking allowed only, so an
    // empty one holds no block.
    double* Scratch() const { return static_cast<double*>(scratch.Block()); }
};
