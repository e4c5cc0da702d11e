// The plug-in lock of the Windows build: a Win32 critical section.
#include "framework/core/PluginLock.h"

#include <new>
#include <windows.h>

// The section is built inside the lock's own bytes, so a larger one must stop the build.
static_assert(sizeof(CRITICAL_SECTION) <= PluginLock::kStorageBytes,
              "critical section does not fit the lock's storage");

namespace
{
CRITICAL_SECTION* Section(unsigned char* storage)
{
    // Launder yields a pointer to the object that the constructor placed in these bytes.
    return std::launder(reinterpret_cast<CRITICAL_SECTION*>(storage));
}
}  // namespace

PluginLock::PluginLock()
{
    InitializeCriticalSection(new (storage) CRITICAL_SECTION);
}

PluginLock::~PluginLock()
{
    // No thread may hold or await the lock by now.
    DeleteCriticalSection(Section(storage));
}

void PluginLock::Enter()
{
    EnterCriticalSection(Section(storage));
}

void PluginLock::Leave()
{
    LeaveCriticalSection(Section(storage));
}
