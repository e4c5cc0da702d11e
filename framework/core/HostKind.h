#pragma once

#include <cstdint>

// The code of the host application, as IdentifyHost derives it from the
// host's name: 1 and above for a known host, kHostOther for a name without
// any known word, kHostNotIdentified while no name has been seen.
using HostKind = int32_t;

// No host name seen yet (the plug-in base's value until initialisation
// finds one, and for good when the host offers none).
constexpr HostKind kHostNotIdentified = -1;

// The host gave a name, and it contains none of the known words.
constexpr HostKind kHostOther = 0;
