// The plug-in lock of the native build: a plain mutex that counts the takes of its holder.
#include "framework/core/PluginLock.h"

#include "framework/core/ReentrantMutex.h"

#include <new>

static_assert(sizeof(ReentrantMutex) <= PluginLock::kStorageBytes, "mutex does not fit the lock's storage");
static_assert(alignof(ReentrantMutex) <= alignof(PluginLock), "mutex needs a stronger alignment");

namespace
{
ReentrantMutex* Mutex(unsigned char* storage)
{
    return std::launder(reinterpret_cast<ReentrantMutex*>(storage));
}
}  // namespace

PluginLock::PluginLock()
{
    new (storage) ReentrantMutex;
}

PluginLock::~PluginLock()
{
    Mutex(storage)->~ReentrantMutex();
}

void PluginLock::Enter()
{
    Mutex(storage)->Lock();
}

void PluginLock::Leave()
{
    Mutex(storage)->Unlock();
}
