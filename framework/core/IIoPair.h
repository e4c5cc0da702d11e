#pragma once

#include <cstdint>

// One legal channel configuration: so many input channels with so many output channels.
struct IIoPair
{
    int32_t inputs = 0;
    int32_t outputs = 0;
};
