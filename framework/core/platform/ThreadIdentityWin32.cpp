// The thread identity of the Windows build: the system's thread id.
#include "framework/core/ThreadIdentity.h"

#include <windows.h>

uint64_t CurrentThreadIdentity()
{
    return GetCurrentThreadId();
}
