#pragma once

#include "framework/core/IStateChunk.h"

// One preset: whether it has captured a state yet, its name and the captured parameter values.
struct IPresetSlot
{
    static constexpr int kNameSize = 256;

    bool initialised = false;
    char name[kNameSize] = {};
    IStateChunk chunk;
};
