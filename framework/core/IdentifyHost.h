#pragma once

#include "framework/core/HostKind.h"

// Turns the host application's name into its HostKind by looking for known
// words in it, case-insensitively for the letters A to Z. The words are tried
// in a fixed order and the first one found anywhere in the name decides;
// a name without any of them, an empty name and a null pointer give
// kHostOther.
//
// Only the first 255 characters of the name are looked at; the rest of a
// longer name is ignored.
//
// Thread: any. Called by the VST 3 adapter's initialize on the host's UI
// thread. Works on a copy on the stack: keeps no state, takes no lock and
// allocates nothing.
HostKind IdentifyHost(const char* name);
