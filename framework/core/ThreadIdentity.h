#pragma once

#include <cstdint>

// The calling thread's identity, comparable between threads: the system's thread id in the
// Windows build, the thread library's natively. Any thread; takes no lock, allocates nothing and,
// unlike the standard library's thread id in the Windows build, makes the thread library keep
// nothing for a thread that it did not start (a host's threads), which a module that is loaded
// and unloaded again and again would otherwise leave behind.
uint64_t CurrentThreadIdentity();
