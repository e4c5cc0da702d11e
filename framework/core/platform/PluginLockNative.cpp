// The plug-in lock of the native build: a recursive mutex.
#include "framework/core/PluginLock.h"

#include <mutex>
#include <new>

static_assert(sizeof(std::recursive_mutex) <= 64, "mutex does not fit the lock's storage");
static_assert(alignof(std::recursive_mutex) <= 16, "mutex needs a stronger alignment");

namespace
{
std::recursive_mutex* Mutex(unsigned char* storage)
{
    return std::launder(reinterpret_cast<std::recursive_mutex*>(storage));
}
}  // namespace

PluginLock::PluginLock()
{
    new (storage) std::recursive_mutex;
}

PluginLock::~PluginLock()
{
    Mutex(storage)->~recursive_mutex();
}

void PluginLock::Enter()
{
    Mutex(storage)->lock();
}

void PluginLock::Leave()
{
    Mutex(storage)->unlock();
}
