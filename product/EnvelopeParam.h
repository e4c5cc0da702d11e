#pragma once

#include <cstdint>

// The product's parameter indices, which are also the host's parameter identifiers.
enum EnvelopeParam : int32_t
{
    kAttackTime = 0,
    kDecayTime = 1,
    kSustainLevel = 2,
    kReleaseTime = 3,
    kVelocity = 4,
    kAttackShape = 5,
    kReleaseShape = 6,
    kBottomLevel = 7,
    kInverse = 8,
    kAftertouch = 9,
    kTrigger = 10,
    kReset = 11,
    kAttackTimeX10 = 12,
    kDecayTimeX10 = 13,
    kReleaseTimeX10 = 14,
    kParamCount = 15
};

// The curve model of "attack shape" (the attack) or "release shape" (decay and release).
enum ShapeModel : int32_t
{
    kAnalog1 = 0,  // "[analog 1]": exponential, strongly curved
    kAnalog2 = 1,  // "[analog 2]": exponential, gently curved
    kDigital = 2   // "[digital]": straight segments
};
